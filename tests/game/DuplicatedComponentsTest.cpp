/*
 * Tests which of several competing components stays enabled, and how asset identifiers are
 * generated, read and checked. The solver tests load camera candidates into an AreaScene, run a
 * frame, and compare the cameras' enabled flags with the groups held by the solver, reached
 * through its static Instance(). Loads into one scene add up, so candidates of a second load
 * compete with those of the first, and Fresh gives a table's case a scene of its own. The
 * identifier tests load no scene: they read JSON fields or check a fixture folder and inspect the
 * errors collected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Scene/JsonFieldReader.h"
#include "engine/Scene/SceneCheck.h"
#include "game/Core/DataAssets/Attribute/GUIDAttribute.h"
#include "game/Core/DataAssets/UniqueID.h"
#include "game/Core/DublicatedComponentsSolver/DuplicatedComponentsSolver.h"
#include "game/Core/DublicatedComponentsSolver/Register/DuplicatedComponentRegister.h"
#include "game/GameTypes.h"
#include "tests/InstanceScene.h"
#include "tests/game/AreaScene.h"

namespace {

using Core::DataAssets::UniqueID;
using Core::DataAssets::Attribute::GUIDAttribute;
using Core::DublicatedComponentsSolver::DuplicatedComponentsSolver;
using Core::DublicatedComponentsSolver::Register::DuplicatedComponentRegister;

bool IsOn(const Engine::Component& component) {
    return component.Enabled();
}

// The solver's object (templates/duplicates-solver.json).
const HotelTests::Instance kSolver{"templates/duplicates-solver.json", "", {}};

// An object with a camera and the register that enters it into the cameras' group
// (templates/camera-candidate.json).
HotelTests::Instance Candidate(const std::string& name, int priority) {
    // The entry with an empty component name sets the object's own name, by which the tests later
    // find its camera and its register. The other entry sets the priority on the register.
    return {"templates/camera-candidate.json",
            "",
            {{".", "", {{"name", name}}},
             {".",
              "Core::DublicatedComponentsSolver::Register::DuplicatedComponentRegister",
              {{"_prioprity", priority}}}}};
}

// Loads a scene of these objects and runs one frame of 1/60 s.
void Load(AreaScene& scene, const std::vector<HotelTests::Instance>& objects) {
    scene.LoadSceneText(HotelTests::SceneOf("Candidates", objects));
    scene.StepFrame(1.0 / 60.0);
}

class DuplicatedComponentsTest : public ::testing::Test {
protected:
    // Member initialisers run first, so scene_ already exists here. The registration still comes
    // before a test loads a scene with cameras in it.
    DuplicatedComponentsTest() { Engine::RegisterRenderComponents(); }

    // A new runtime and assets folder, for each case of a table.
    AreaScene& Fresh() {
        // The old scene is destroyed before the next is built; assigning alone would construct the
        // new one while the old still lives, and both would share the static solver access.
        // References taken from the old scene dangle afterwards.
        scene_.reset();
        scene_ = std::make_unique<AreaScene>();
        return *scene_;
    }
    bool On(const std::string& name) { return IsOn(scene_->Get<Engine::Camera>(name)); }
    // Gives 0 both for a missing group and for an empty one, so a test that must tell them apart
    // asks Components() itself. A solver must be present, since the result of Instance() is
    // dereferenced.
    std::size_t Listed() {
        const auto& groups = DuplicatedComponentsSolver::Instance()->Components();
        auto found = groups.find(Engine::TypeOf<Engine::Camera>());
        return found == groups.end() ? 0 : found->second.size();
    }

    std::unique_ptr<AreaScene> scene_ = std::make_unique<AreaScene>();
};

struct OrderCase {
    int first;   // registered first
    int second;  // registered later, from a scene loaded after
    bool secondWins;
};

// Priorities compare as signed numbers: after -2, a candidate with -7 loses and the first camera
// stays on. With 3 and 3 the second takes over.
TEST_F(DuplicatedComponentsTest, TheHighestPriorityWinsAndTheLaterOneAmongEquals) {
    for (const OrderCase& c : {OrderCase{1, 5, true}, OrderCase{5, 1, false}, OrderCase{3, 3, true},
                               OrderCase{-2, -7, false}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        AreaScene& scene = Fresh();
        Load(scene, {kSolver, Candidate("First", c.first)});
        EXPECT_TRUE(IsOn(scene.Get<Engine::Camera>("First")));
        // This load brings no solver; the one from the first load takes the registration.
        Load(scene, {Candidate("Second", c.second)});
        EXPECT_EQ(IsOn(scene.Get<Engine::Camera>("First")), !c.secondWins);
        EXPECT_EQ(IsOn(scene.Get<Engine::Camera>("Second")), c.secondWins);
        // The consumer sees the winner alone.
        EXPECT_EQ(Engine::Camera::Main(),
                  &scene.Get<Engine::Camera>(c.secondWins ? "Second" : "First"));
    }
}

TEST_F(DuplicatedComponentsTest, RegisteringAListedCandidateAgainOnlySolvesTheGroupAgain) {
    Load(*scene_, {kSolver, Candidate("Low", 1), Candidate("High", 5)});
    ASSERT_EQ(Listed(), 2u);
    // Low lost to High and is off. Switching it on by hand upsets the solved state, so the check
    // below that it is off again proves that a new solve ran.
    scene_->Get<Engine::Camera>("Low").SetEnabled(true);
    DuplicatedComponentsSolver::Instance()->RegisterComponent(
        scene_->Get<DuplicatedComponentRegister>("High"));
    EXPECT_EQ(Listed(), 2u);
    EXPECT_FALSE(On("Low"));
    EXPECT_TRUE(On("High"));
}

// With High (5) gone, Middle (3) must beat Low (1), and Low must stay off.
TEST_F(DuplicatedComponentsTest, WhenTheWinnerLeavesTheNextInPriorityIsSwitchedOn) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "winner destroyed" : "winner's register disabled");
        AreaScene& scene = Fresh();
        Load(scene, {kSolver, Candidate("Low", 1), Candidate("High", 5), Candidate("Middle", 3)});
        ASSERT_TRUE(IsOn(scene.Get<Engine::Camera>("High")));
        ASSERT_FALSE(IsOn(scene.Get<Engine::Camera>("Middle")));
        if (destroyed) {
            Engine::Destroy(scene.Object("High"));
        } else {
            scene.Get<DuplicatedComponentRegister>("High").SetEnabled(false);
            // The solver leaves the leaving candidate's component as it was.
            EXPECT_TRUE(IsOn(scene.Get<Engine::Camera>("High")));
        }
        // Both ways of leaving are checked after a frame, so the test does not claim that the
        // successor is switched on at once.
        scene.Runtime().RunFrame(1.0 / 60.0);
        EXPECT_TRUE(IsOn(scene.Get<Engine::Camera>("Middle")));
        EXPECT_FALSE(IsOn(scene.Get<Engine::Camera>("Low")));
        const auto& groups = DuplicatedComponentsSolver::Instance()->Components();
        // Low and Middle remain. A group that had been removed would make at() throw.
        EXPECT_EQ(groups.at(Engine::TypeOf<Engine::Camera>()).size(), 2u);
    }
}

TEST_F(DuplicatedComponentsTest, TheGroupStaysWhenItsLastCandidateLeaves) {
    Load(*scene_, {kSolver, Candidate("Only", 1)});
    scene_->Get<DuplicatedComponentRegister>("Only").SetEnabled(false);
    // Asks for the key itself, because Listed would also give 0 if the group were gone.
    EXPECT_EQ(DuplicatedComponentsSolver::Instance()->Components().count(
                  Engine::TypeOf<Engine::Camera>()),
              1u);
    EXPECT_EQ(Listed(), 0u);
    EXPECT_TRUE(On("Only"));
}

TEST_F(DuplicatedComponentsTest, ARegisterEnabledWithoutASolverStaysUnregistered) {
    Load(*scene_, {Candidate("Low", 1), Candidate("High", 5)});
    EXPECT_TRUE(On("Low"));
    EXPECT_TRUE(On("High"));
    // A solver arriving later does not gather them.
    Load(*scene_, {kSolver});
    EXPECT_EQ(Listed(), 0u);
    EXPECT_TRUE(On("Low"));
    // Until a register is enabled again.
    scene_->Get<DuplicatedComponentRegister>("Low").SetEnabled(false);
    scene_->Get<DuplicatedComponentRegister>("Low").SetEnabled(true);
    // Only Low was switched off and on, so the group holds one candidate and High remains outside
    // it.
    EXPECT_EQ(Listed(), 1u);
}

// --- Identifiers ----------------------------------------------------------------------------

TEST(UniqueIDTest, GeneratedIdentifiersDifferAndAreThirtyTwoLowerCaseHexDigits) {
    UniqueID first;
    UniqueID second;
    first.GenerateGUID();
    second.GenerateGUID();
    // regex_match must cover the whole text, so a longer identifier fails as well as a shorter
    // one.
    const std::regex form("[0-9a-f]{32}");
    EXPECT_TRUE(std::regex_match(first.ID(), form)) << first.ID();
    EXPECT_TRUE(std::regex_match(second.ID(), form)) << second.ID();
    EXPECT_NE(first.ID(), second.ID());
    EXPECT_TRUE(GUIDAttribute::Accepts(first.ID()));
}

struct FieldCase {
    const char* fields;
    const char* error;  // start of the message, or "" for none
};

TEST(UniqueIDTest, ReadingTheMarkedFieldRefusesAnyOtherText) {
    // The refused texts include capitals, hyphens, 31 digits instead of 32, and a letter beyond f.
    const std::vector<FieldCase> cases = {
        {R"({"_guid": "e8de57f1e12f4a18805a71bff0bcdbcf"})", ""},
        {R"({"_guid": "E8DE57F1E12F4A18805A71BFF0BCDBCF"})", "expected 32"},
        {R"({"_guid": "e8de57f1-e12f-4a18-805a-71bff0bcdbcf"})", "expected 32"},
        {R"({"_guid": "e8de57f1e12f4a18805a71bff0bcdbc"})", "expected 32"},
        {R"({"_guid": "g8de57f1e12f4a18805a71bff0bcdbcf"})", "expected 32"},
        {R"({"_guid": ""})", "expected 32"},
        {R"({})", "expected 32"},                 // an asset must hold one
        {R"({"_guid": 12})", "expected a text"},  // reported once, as mistyped
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.fields);
        UniqueID id;
        std::vector<Engine::AssetError> errors;
        Engine::JsonFieldReader::Links links;
        const Engine::Json fields = Engine::Json::parse(c.fields);
        Engine::JsonFieldReader reader(fields, {}, links, errors);
        reader.ReadInto(id);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(id.ID(), "e8de57f1e12f4a18805a71bff0bcdbcf");
            continue;
        }
        // Stops the test before errors[0] is read from an empty list, and shows that a mistyped
        // value does not also get the format message.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].field, "_guid");
        // Searching backwards from position 0 can match only at the start, so this compares the
        // beginning of the message and leaves its remaining words free.
        EXPECT_EQ(errors[0].message.rfind(c.error, 0), 0u) << errors[0].message;
    }
}

TEST(UniqueIDTest, TheCheckRefusesASecondAssetWithOneIdentifierNamingBoth) {
    RegisterGameTypes();
    const std::vector<Engine::AssetError> errors = Engine::SceneCheck::CheckAll(
        std::filesystem::path(HOTEL_SOURCE_DIR) / "tests/fixtures/scenes/twin-ids");
    ASSERT_EQ(errors.size(), 1u);  // data/other.json holds an identifier of its own
    // The error is filed against the second asset, while its message names the first as the
    // holder.
    EXPECT_EQ(errors[0].file, "data/second.json");
    EXPECT_EQ(errors[0].component, "Core::DataAssets::UniqueID");
    EXPECT_EQ(errors[0].field, "_guid");
    EXPECT_EQ(errors[0].message,
              "\"e8de57f1e12f4a18805a71bff0bcdbcf\" is already the _guid of data/first.json: "
              "each must be unique");
}

}  // namespace
