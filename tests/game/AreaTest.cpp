/*
 * Checks how an upgradable area turns a saved list of item levels into its lock state, levels and
 * shown stages, how it gives that list back, and how a restaurant computes its reward and picks a
 * point. The suite tests load a three-item area through a shared fixture and then call Setup
 * themselves, so each one decides what was saved. An area subclass records what it sees inside its
 * initialization hook, which lets the tests check the order of steps within Setup and not just its
 * outcome. The restaurant tests use scene files of their own and need no hotel.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Math/Vector3.h"
#include "engine/Services/Log.h"
#include "engine/Services/Random.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/RewardableArea.h"
#include "game/Gameplay/Upgrades/UpgradableData.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "tests/game/AreaScene.h"

namespace AreaTest {

// An area that records what its set-up looked like when OnInitialized ran.
class CountingArea : public Gameplay::Upgrades::RewardableArea {
public:
    // Goes up with each call and is never reset, so a second initialization of the same area shows
    // as 2.
    int initialized = 0;
    bool lockedWhenInitialized = false;
    std::vector<int> stagesWhenInitialized;
    Gameplay::Hotel* contextWhenInitialized = nullptr;

protected:
    void OnInitialized() override {
        // The state is copied here, during the hook, because a check made after Setup returns
        // could not tell whether the lock, the context and the stages were settled before the hook
        // ran or after it.
        ++initialized;
        lockedWhenInitialized = Locked();
        contextWhenInitialized = Context();
        stagesWhenInitialized.clear();
        for (const auto& item : UpgradableItems()) {
            stagesWhenInitialized.push_back(AreaScene::ShownStage(*item));
        }
    }
};

}  // namespace AreaTest

namespace {

using AreaTest::CountingArea;
using Gameplay::Upgrades::RestaurantUpgradable;
using Gameplay::Upgrades::UpgradableData;
using Gameplay::Upgrades::UpgradableItem;
using Parts = std::optional<std::vector<int32_t>>;

// The component that the override in LoadSuite addresses, spelled with its namespace.
constexpr const char* kCountingArea = "AreaTest::CountingArea";

// Item levels in the area's order. A locked area still reports them, even while it shows no stage.
std::vector<int> Levels(const Gameplay::Upgrades::UpgradableArea& area) {
    std::vector<int> levels;
    for (const auto& item : area.UpgradableItems()) {
        levels.push_back(item->Level());
    }
    return levels;
}

// Shown stages in the same order as Levels: 0 for an item with no active stage, -1 for one with
// several. The two lists part when an area is locked or a level lies past the last stage.
std::vector<int> Stages(const Gameplay::Upgrades::UpgradableArea& area) {
    std::vector<int> stages;
    for (const auto& item : area.UpgradableItems()) {
        stages.push_back(AreaScene::ShownStage(*item));
    }
    return stages;
}

// A three-item area ("Suite": a bed at 1, a lamp at 2, a desk at 3, each with three stages;
// templates/counting-suite.json) whose designer lock flag is `locked`, and the hotel that sets
// it up.
class AreaSetupFixture {
protected:
    // Also fills hotel_, so a test must call this before it passes hotel_ to Setup. The area comes
    // back loaded but not yet set up with that hotel.
    CountingArea& LoadSuite(bool locked) {
        // Comes before the load, because the template text names this class and the loader has to
        // know it by then. It runs again for each test in the process.
        Engine::TypeRegistry::Register<CountingArea>();
        scene_.LoadInstance("templates/counting-suite.json",
                            {{".", kCountingArea, {{"_locked", locked}}}});
        // Created after the load has run its one frame, and no frame follows here, so the hotel
        // has had no update when the test calls Setup.
        hotel_ = &scene_.Runtime().CreateObject("Hotel").AddComponent<Gameplay::Hotel>();
        return scene_.Get<CountingArea>("Suite");
    }

    AreaScene scene_;
    // Null until LoadSuite runs. The hotel belongs to the object in the scene's runtime, not to
    // the fixture.
    Gameplay::Hotel* hotel_ = nullptr;
};

// --- Setup from saved parts -----------------------------------------------------------------

struct SetupCase {
    const char* name;
    // The lock flag set in the template, which decides the outcome only when parts is empty of a
    // value.
    bool designerLocked;
    // Three different inputs: nullopt means nothing was saved and keeps the design, an empty list
    // means saved as locked, and a list with levels means saved as unlocked.
    Parts parts;
    // From here on, the expected state after Setup.
    bool locked;
    std::vector<int> levels;
    std::vector<int> stages;  // shown stage per item, 0 for none
};

// GoogleTest calls this to describe a parameter, so a failure shows the case name instead of raw
// bytes.
void PrintTo(const SetupCase& c, std::ostream* out) {
    *out << c.name;
}

class AreaSetup : public AreaSetupFixture, public ::testing::TestWithParam<SetupCase> {};

TEST_P(AreaSetup, AppliesTheSavedPartsOrTheDesignerState) {
    const SetupCase& c = GetParam();
    CountingArea& area = LoadSuite(c.designerLocked);

    // The only Setup call in this test, so the count of one checked below belongs to it.
    area.Setup(hotel_, c.parts);

    EXPECT_EQ(area.Locked(), c.locked);
    EXPECT_EQ(Levels(area), c.levels);
    EXPECT_EQ(Stages(area), c.stages);
    EXPECT_EQ(scene_.Object("Suite-lock").ActiveSelf(), c.locked) << "the overlay";

    EXPECT_EQ(area.initialized, 1) << "OnInitialized runs once, locked or not";
    EXPECT_EQ(area.lockedWhenInitialized, c.locked) << "and only after the lock is decided";
    EXPECT_EQ(area.stagesWhenInitialized, c.stages) << "and after the stages are shown";
    EXPECT_EQ(area.contextWhenInitialized, hotel_);
}

// The template's levels are 1, 2, 3. A saved {2} replaces just the first and gives 2, 2, 3; in {3,
// 1, 0, 5} the 5 has no item and is dropped. Level 7 stays 7 as a level but shows stage 3, the
// last of three. Level 0 shows no stage even in an unlocked area. Case names become test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AreaParts, AreaSetup,
    ::testing::Values(
        SetupCase{"NothingSavedUnlocked", false, std::nullopt, false, {1, 2, 3}, {1, 2, 3}},
        SetupCase{"NothingSavedLocked", true, std::nullopt, true, {1, 2, 3}, {0, 0, 0}},
        SetupCase{"EmptyLocksEvenAnUnlockedDesign",
                  false,
                  std::vector<int32_t>{},
                  true,
                  {1, 2, 3},
                  {0, 0, 0}},
        SetupCase{"MatchingUnlocksALockedDesign",
                  true,
                  std::vector<int32_t>{3, 0, 2},
                  false,
                  {3, 0, 2},
                  {3, 0, 2}},
        SetupCase{"ShortKeepsTheRest", false, std::vector<int32_t>{2}, false, {2, 2, 3}, {2, 2, 3}},
        SetupCase{"LongIgnoresTheExtra",
                  false,
                  std::vector<int32_t>{3, 1, 0, 5},
                  false,
                  {3, 1, 0},
                  {3, 1, 0}},
        SetupCase{"BeyondTheLastStageShowsTheLast",
                  false,
                  std::vector<int32_t>{7, 1, 1},
                  false,
                  {7, 1, 1},
                  {3, 1, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Saved record and unlocking ----------------------------------------------------------------

class AreaRecord : public AreaSetupFixture, public ::testing::Test {};

// The empty list locks an area designed as unlocked. Its record then holds no list at all, rather
// than the empty one it was given.
TEST_F(AreaRecord, LockedAreaSavesNoParts) {
    CountingArea& area = LoadSuite(false);
    area.Setup(hotel_, std::vector<int32_t>{});
    EXPECT_EQ(area.GetData(), (UpgradableData{"Suite", std::nullopt}));
}

// Level 4 lies past the third and last stage, yet it is saved as 4: the record is made from
// levels, not from what is shown.
TEST_F(AreaRecord, UnlockedAreaSavesEveryLevelInItemOrder) {
    CountingArea& area = LoadSuite(true);
    area.Setup(hotel_, std::vector<int32_t>{0, 4, 2});
    EXPECT_EQ(area.GetData(), (UpgradableData{"Suite", std::vector<int32_t>{0, 4, 2}}));

    // What was saved comes back as it was.
    area.Setup(hotel_, area.GetData().Parts);
    EXPECT_EQ(Levels(area), (std::vector<int>{0, 4, 2}));
    EXPECT_FALSE(area.Locked());
}

// A saved level is the player's to edit: one past what the growth rule can step over, or below
// 0, is kept within range, with one warning for the area.
TEST_F(AreaRecord, SavedLevelsOutOfRangeAreKeptWithinWithOneWarning) {
    CountingArea& area = LoadSuite(false);
    Engine::LogCapture log;
    area.Setup(hotel_, std::vector<int32_t>{INT32_MAX, INT32_MIN, -1});
    // The upper bound is one below INT32_MAX, so level + 1 still fits in 32 bits. Both negative
    // levels become 0, which shows no stage.
    EXPECT_EQ(Levels(area), (std::vector<int>{UpgradableItem::kMaxLevel, 0, 0}));
    EXPECT_EQ(Stages(area), (std::vector<int>{3, 0, 0}));
    // Comparing with a list of one text checks the count too: three corrected items share a single
    // warning, which names them in item order.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning),
              std::vector<std::string>{
                  "area 'Suite': saved item levels outside 0 to 2147483646 were kept within it: "
                  "Bed 2147483647 -> 2147483646, Lamp -2147483648 -> 0, Desk -1 -> 0"});

    // The rule and its callers are defined at both ends of the range.
    const UpgradableItem& bed = *area.UpgradableItems()[0];
    EXPECT_EQ(bed.GetPriceForNextLevel(), 2147483644) << "the floor term of a base price of 0";
    EXPECT_EQ(Gameplay::Upgrades::PurchaseRule::EnergyNeedForUpgrade(bed), std::nullopt)
        << "no next level to need energy";
    // The reward ends at the largest 32-bit value instead of wrapping to a negative one.
    EXPECT_EQ(area.CalculateReward(), INT32_MAX);
}

// An unlocked area without items saves an empty list, which reads back as locked.
TEST_F(AreaRecord, UnlockedAreaWithoutItemsComesBackLocked) {
    Engine::TypeRegistry::Register<CountingArea>();
    scene_.LoadFile("scenes/counting-closet.json");
    CountingArea& area = scene_.Get<CountingArea>("Closet");
    // Setup takes a null hotel here, since this test looks only at the lock and the record.
    area.Setup(nullptr, std::nullopt);
    const UpgradableData saved = area.GetData();
    // Having a value is what marks the area as unlocked; the list inside is empty because there
    // are no items.
    ASSERT_TRUE(saved.Parts.has_value());
    EXPECT_TRUE(saved.Parts->empty());

    area.Setup(nullptr, saved.Parts);
    EXPECT_TRUE(area.Locked());
}

TEST_F(AreaRecord, UnlockShowsTheKeptLevelsAndRaisesOncePerCall) {
    CountingArea& area = LoadSuite(true);
    // With nothing saved the designer's lock stays, so the levels 1, 2, 3 are kept while their
    // stages are hidden.
    area.Setup(hotel_, std::nullopt);
    int raised = 0;
    std::vector<int> stagesWhenRaised;
    // Reads the stages inside the handler, because reading them after Unlock returns would not
    // show whether they were back before the event.
    area.Unlocked.Add([&] {
        ++raised;
        stagesWhenRaised = Stages(area);
    });

    area.Unlock();

    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(area.Locked());
    EXPECT_FALSE(scene_.Object("Suite-lock").ActiveSelf());
    EXPECT_EQ(stagesWhenRaised, (std::vector<int>{1, 2, 3})) << "stages are back before the raise";
    EXPECT_EQ(area.GetData().Parts, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(area.initialized, 1) << "Unlock does not initialize again";

    // Unlocking an area that is already open raises the event again, so a handler has to bear
    // repeated calls.
    area.Unlock();
    EXPECT_EQ(raised, 2);
}

// --- Rewards and the restaurant ----------------------------------------------------------------

class AreaRestaurant : public ::testing::Test {
protected:
    AreaScene scene_;
};

TEST_F(AreaRestaurant, RewardAddsTheReachedItemsWithARewardStat) {
    // An unbought table (1000, growing by 2), a table at 1 (10, by 2), a bar at 2 (7, by 1.5)
    // and a generator at 3, in a locked restaurant.
    scene_.LoadFile("scenes/restaurant-tables.json");
    auto& restaurant = scene_.Get<RestaurantUpgradable>("Restaurant");

    // 10 at level 1, ceil(1.5 x 7) at level 2; the unbought table and the energy item add
    // nothing; the lock state is not asked.
    EXPECT_EQ(restaurant.CalculateReward(), 10 + 11);
}

TEST_F(AreaRestaurant, PointIsOneOfThePlacesAndRepeatsForASeed) {
    // The seats of scenes/restaurant-wing.json. They sit with the restaurant under a wing moved
    // by (10, 0, 0), so their world positions are what counts.
    const std::vector<Engine::Vector3> places = {{1, 0, 0}, {0, 0, 2}, {3, 0, 3}};
    scene_.LoadFile("scenes/restaurant-wing.json");
    const auto& restaurant = scene_.Get<RestaurantUpgradable>("Restaurant");

    auto draw = [&] {
        std::vector<int> picks;
        for (int i = 0; i < 300; ++i) {
            const Engine::Vector3 point = restaurant.Point();
            // Stays -1 for a point that matches no place, which then makes the set comparison
            // below fail.
            int pick = -1;
            for (std::size_t k = 0; k < places.size(); ++k) {
                // Places are local to the moved wing, so the seat at (1, 0, 0) is expected at (11,
                // 0, 0). The small tolerance allows for float rounding in the transforms.
                if (Engine::Vector3::Distance(point, places[k] + Engine::Vector3{10, 0, 0}) <
                    1e-4f) {
                    pick = static_cast<int>(k);
                }
            }
            picks.push_back(pick);
        }
        return picks;
    };
    Engine::Random::Seed(20261222);
    const std::vector<int> first = draw();
    // The generator is shared, so without seeding it again the second draw would carry on from
    // where the first 300 picks left it.
    Engine::Random::Seed(20261222);
    EXPECT_EQ(draw(), first) << "a seeded run repeats its choices";

    const std::set<int> chosen(first.begin(), first.end());
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}))
        << "every draw is a place, and every place is drawn";
}

// With no place to choose from, Point throws instead of returning a made-up position.
TEST_F(AreaRestaurant, PointWithoutPlacesIsRefused) {
    scene_.LoadFile("scenes/restaurant-without-seats.json");
    EXPECT_THROW(scene_.Get<RestaurantUpgradable>("Restaurant").Point(), std::logic_error);
}

}  // namespace
