#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavMeshSurface.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/SkeletonAnimation.h"
#include "engine/Skeleton/SkeletonData.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Character/State/WalkingState.h"
#include "game/Gameplay/Character/State/WalkingStateQueue.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Core/StateMachine/CharacterBehaviourBase.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"
#include "game/Gameplay/Core/WaypointMover.h"
#include "game/Utils/Extensions.h"
#include "tests/TestWorld.h"
#include "tests/engine/MathAssertions.h"

namespace MovementTestStates {

using namespace Gameplay::Core::StateMachine;
using Engine::Vector3;

// Counts how often the walker came back to decide.
class Arrived : public EntryStateBase {
public:
    using EntryStateBase::EntryStateBase;
    void Enter() override { ++entries; }
    void Exit() override {}
    int entries = 0;
};

// A character with an entry state and the two walking states, as guests have.
class Walker : public CharacterBehaviourBase {
public:
    void Build(Gameplay::Character::CharacterAnimation* animation, float speed) {
        States.push_back(std::make_unique<Arrived>(*this));
        States.push_back(std::make_unique<Gameplay::Character::State::WalkingState>(
            *this, GetTransform(), animation));
        States.push_back(std::make_unique<Gameplay::Character::State::WalkingStateQueue>(
            *this, GetTransform(), animation, speed));
        SwitchState<EntryStateBase>();
    }
    Arrived& Entry() const { return static_cast<Arrived&>(*States.front()); }
    const BaseState* Current() const { return State; }
};

}  // namespace MovementTestStates

namespace {

using Engine::Vector3;
using Gameplay::Character::CharacterAnimation;
using Gameplay::Character::State::WalkingState;
using Gameplay::Character::State::WalkingStateQueue;
using Gameplay::Core::WaypointMover;
using MovementTestStates::Walker;

const std::filesystem::path kAssets = HOTEL_SOURCE_DIR "/assets";

// --- The mover's geometry ---------------------------------------------------------------------

struct MoverCase {
    const char* name;
    std::vector<Vector3> points;
    float duration;
    std::vector<float> steps;  // deltaTime of each update
    float progress;            // after the last update
    Vector3 position;
    float distanceTraveled;  // over the completed segments
};

class MoverGeometry : public ::testing::TestWithParam<MoverCase> {};

TEST_P(MoverGeometry, PlacesTheTargetWhereTheElapsedTimeSays) {
    const MoverCase& c = GetParam();
    Engine::Runtime runtime;
    Engine::Transform& target = runtime.CreateObject("target").GetTransform();
    target.SetPosition({7, 7, 7});
    WaypointMover mover(target, c.points, c.duration);
    float progress = -1.0f;
    for (float step : c.steps) {
        progress = mover.ManualUpdate(step);
    }
    EXPECT_FLOAT_EQ(progress, c.progress);
    EXPECT_TRUE(Near(target.Position(), c.position));
    EXPECT_NEAR(mover.DistanceTraveled(), c.distanceTraveled, 1e-4f);
}

// An L: 4 units along x, then 6 along z; 10 in all.
const std::vector<Vector3> kL = {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MoverGeometry,
    ::testing::Values(
        // One corner: done at once, the target stays where it was.
        MoverCase{"OneCorner", {{1, 0, 1}}, 2.0f, {0.016f}, 1.0f, {7, 7, 7}, 0.0f},
        MoverCase{"NoCorners", {}, 2.0f, {0.5f}, 0.0f, {7, 7, 7}, 0.0f},
        MoverCase{"NoDuration", kL, 0.0f, {0.5f}, 0.0f, {7, 7, 7}, 0.0f},
        // 5 of 10 units after 1 of 2 s: 1 unit into the second segment.
        MoverCase{"HalfwayInTwoSteps", kL, 2.0f, {0.5f, 0.5f}, 0.5f, {4, 0, 1}, 4.0f},
        // One large step crosses two corners and ends on the third segment.
        MoverCase{"LargeStep",
                  {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {4, 0, 2}},
                  6.0f,
                  {5.0f},
                  5.0f / 6.0f,
                  {3, 0, 2},
                  4.0f},
        // A repeated corner that the target stands on counts as passed, not as 0 / 0.
        MoverCase{"ZeroLengthSegment",
                  {{1, 0, 0}, {1, 0, 0}, {5, 0, 0}},
                  2.0f,
                  {0.0f},
                  0.0f,
                  {1, 0, 0},
                  0.0f}),
    [](const ::testing::TestParamInfo<MoverCase>& param) { return std::string(param.param.name); });

TEST(WaypointMover, FacesTheEndOfTheSegmentItEndsOn) {
    Engine::Runtime runtime;
    Engine::Transform& target = runtime.CreateObject("target").GetTransform();
    WaypointMover mover(target, kL, 2.0f);
    mover.ManualUpdate(1.0f);  // on the second segment, which runs along +z
    EXPECT_TRUE(Near(target.Forward(), Vector3{0, 0, 1}));
    EXPECT_EQ(mover.CurrentWaypointIndex(), 1);
}

TEST(Extensions, CalculateLengthSumsTheSegments) {
    EXPECT_FLOAT_EQ(Utils::Extensions::CalculateLength(kL), 10.0f);
    EXPECT_FLOAT_EQ(Utils::Extensions::CalculateLength(std::vector<Vector3>{{3, 0, 0}}), 0.0f);
    EXPECT_FLOAT_EQ(Utils::Extensions::CalculateLength(Engine::NavPath()), 0.0f);
}

// --- The walking states -----------------------------------------------------------------------

// A runtime with a 20 x 4 floor from x = -10 to 10 and z = 0 to 4, and one walker on it.
class WalkingTest : public ::testing::Test {
protected:
    WalkingTest() {
        Engine::GameObject& floor = runtime_.CreateObject("Floor");
        floor.AddComponent<Engine::NavMeshSurface>().Rectangles() = {{-10, 0, 20, 4}};
        Engine::Navigation::Rebuild();
    }

    Walker& MakeWalker(const Vector3& position, bool withFigure) {
        Engine::GameObject& object = runtime_.CreateObject("Walker");
        object.GetTransform().SetPosition(position);
        CharacterAnimation* animation = nullptr;
        if (withFigure) {
            Engine::GameObject& figure = runtime_.CreateObject("Figure", &object);
            auto& skeleton = figure.AddComponent<Engine::SkeletonAnimation>();
            skeleton.SetSkeletonData(Engine::SkeletonData::Load(kAssets, "skeletons/guest.json"));
            animation = &figure.AddComponent<CharacterAnimation>();
        }
        Walker& walker = object.AddComponent<Walker>();
        walker.Build(animation, 2.0f);
        animation_ = animation;
        return walker;
    }

    float ScaleX() const { return animation_->SkeletonAnimation()->GetSkeleton()->ScaleX(); }

    HotelTests::TestWorld world_;
    Engine::Runtime& runtime_ = world_.Runtime();
    Engine::LogCapture& log_ = world_.Log();
    CharacterAnimation* animation_ = nullptr;
};

TEST_F(WalkingTest, AWalkPlannedOnTheFloorArrivesAtItsSpeedAndDecidesAgain) {
    Walker& walker = MakeWalker({-8, 0, 2}, false);
    const WalkingState::DefaultData walk = WalkingState::Plan({-8, 0, 2}, {-2, 0, 2}, 2.0f);
    EXPECT_NEAR(walk.Duration, 3.0f, 1e-3f);
    walker.SwitchStateWithData<WalkingState>(walk);
    world_.Step(150);  // 2.5 s
    EXPECT_EQ(walker.Entry().entries, 1);
    world_.Step(40);
    EXPECT_EQ(walker.Entry().entries, 2);
    EXPECT_TRUE(Near(walker.GetTransform().Position(), Vector3{-2, 0, 2}, 1e-3f));
}

TEST_F(WalkingTest, AWalkThatCouldNeverFinishEndsOnItsFirstTick) {
    Walker& walker = MakeWalker({-8, 0, 2}, false);
    // Already there: zero length, zero duration.
    walker.SwitchStateWithData<WalkingState>(WalkingState::Plan({-8, 0, 2}, {-8, 0, 2}, 2.0f));
    world_.Step(1);
    EXPECT_EQ(walker.Entry().entries, 2);
    // No route at all: one warning, and the walker decides again where it stands.
    walker.SwitchStateWithData<WalkingState>(WalkingState::DefaultData{{}, 3.0f});
    world_.Step(1);
    EXPECT_EQ(walker.Entry().entries, 3);
    EXPECT_EQ(log_.Texts(Engine::LogLevel::Warning).size(), 1u);
}

TEST_F(WalkingTest, AnUnroutableDestinationLandsOnTheNearestFloor) {
    Walker& walker = MakeWalker({-8, 0, 2}, false);
    Engine::NavPath path;
    const WalkingState::DefaultData walk = WalkingState::Plan({-8, 0, 2}, {0, 0, 9}, 2.0f, &path);
    EXPECT_EQ(path.Status(), Engine::NavPathStatus::Invalid);
    EXPECT_EQ(log_.Texts(Engine::LogLevel::Warning).size(), 1u);
    walker.SwitchStateWithData<WalkingState>(walk);
    world_.Step(1);
    EXPECT_EQ(walker.Entry().entries, 2);
    const Vector3 at = walker.GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 0.05f);
    EXPECT_NEAR(at.z, 4.0f, 0.35f);  // the floor's edge, less the agent's clearance
}

// The figure shows +1 while its x decreases, -1 while it increases or stands still.
TEST_F(WalkingTest, TheFigureFacesTheDirectionOfTravel) {
    Walker& walker = MakeWalker({0, 0, 2}, true);
    walker.SwitchStateWithData<WalkingState>(WalkingState::Plan({0, 0, 2}, {-8, 0, 2}, 2.0f));
    world_.Step(12);  // past the first sample at 0.1 s
    EXPECT_EQ(ScaleX(), 1.0f);
    walker.SwitchStateWithData<WalkingState>(
        WalkingState::Plan(walker.GetTransform().Position(), {8, 0, 2}, 2.0f));
    world_.Step(14);  // samples come every 0.1 s of frame time, whichever walk runs
    EXPECT_EQ(ScaleX(), -1.0f);
    // Standing still between two samples counts as "not decreasing".
    walker.SwitchStateWithData<WalkingState>(
        WalkingState::Plan(walker.GetTransform().Position(),
                           walker.GetTransform().Position() - Vector3{1, 0, 0}, 2.0f));
    world_.Step(40);
    ASSERT_EQ(ScaleX(), 1.0f);
    const Vector3 here = walker.GetTransform().Position();
    walker.SwitchStateWithData<WalkingState>(WalkingState::DefaultData{{here, here}, 1.0f});
    world_.Step(20);
    EXPECT_EQ(ScaleX(), -1.0f);
}

TEST(CharacterAnimation, SetScaleCountsZeroAsNegativeAndIdleStandsUp) {
    Engine::Runtime runtime;
    Engine::GameObject& figure = runtime.CreateObject("Figure");
    auto& skeleton = figure.AddComponent<Engine::SkeletonAnimation>();
    skeleton.SetSkeletonData(Engine::SkeletonData::Load(kAssets, "skeletons/guest.json"));
    auto& animation = figure.AddComponent<CharacterAnimation>();
    animation.SetScale(0, 0);
    EXPECT_EQ(skeleton.GetSkeleton()->ScaleX(), -1.0f);
    EXPECT_EQ(skeleton.GetSkeleton()->ScaleY(), -1.0f);
    animation.PlayIdleAnimation();
    EXPECT_EQ(skeleton.GetSkeleton()->ScaleX(), -1.0f);
    EXPECT_EQ(skeleton.GetSkeleton()->ScaleY(), 1.0f);
    animation.UpdateSkin("guest2");
    EXPECT_EQ(animation.GetSkinName(), "guest2");
    animation.Hide();
    EXPECT_TRUE(skeleton.IsHidden());
    animation.Show();
    EXPECT_FALSE(skeleton.IsHidden());
}

TEST_F(WalkingTest, AWalkToTheLineEndsAtTheSlotFreeOnArrival) {
    // The desk at (8, 0, 2), places 2 units apart along -x.
    world_.LoadScene("scenes/walking-line.json");
    auto* queue = &world_.First<Gameplay::CharactersQueue>();
    auto& first =
        runtime_.CreateObject("First").AddComponent<Gameplay::Character::GuestCharacter>();
    auto& second =
        runtime_.CreateObject("Second").AddComponent<Gameplay::Character::GuestCharacter>();
    const auto firstTicket = queue->GetNewTicket(&first);
    queue->GetNewTicket(&second);
    // Places 0 and 1 (x = 6 and 4) are taken; the free slot is x = 2.
    Walker& walker = MakeWalker({-9, 0, 2}, false);
    walker.SwitchStateWithData<WalkingStateQueue>(WalkingStateQueue::DefaultData{queue});
    world_.Step(120);           // 2 s, 4 of 11 units
    queue->Leave(firstTicket);  // the line moves up: the free slot is now x = 4
    world_.Step(600);
    EXPECT_EQ(walker.Entry().entries, 2);
    EXPECT_TRUE(Near(walker.GetTransform().Position(), queue->GetPositionForIndex(1), 1e-2f));
}

}  // namespace
