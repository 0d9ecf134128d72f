/*
 * Checks how upgradable items turn a level into prices, stats, icons and visible objects. A
 * parameterized suite runs each row of figures through the static growth rule and through a Stat,
 * which must agree. The item tests then build real components in a bare runtime: MakeItem fills
 * their fields from JSON, with ids resolved against objects the fixture made beforehand, and
 * UpdateData moves them to a level. Those objects are shared by the items of one test, so the
 * checks also show what an item leaves untouched. The last test looks the kinds up by name in the
 * type registry.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/AssetError.h"
#include "engine/Scene/Json.h"
#include "engine/Scene/JsonFieldReader.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/CleanerUpgradableItem.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/EnergyUpgradableItem.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradableItem.h"
#include "game/Gameplay/Upgrades/RewardStat.h"
#include "game/Gameplay/Upgrades/RewardUpgradableItem.h"
#include "game/Gameplay/Upgrades/SpeedStat.h"
#include "game/Gameplay/Upgrades/Stat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"

namespace {

using Gameplay::Character::CleanerCharacter;
using namespace Gameplay::Upgrades;

// --- Growth rule ----------------------------------------------------------------------------

struct GrowthCase {
    const char* name;
    int32_t value;
    // Growth is value x coefficient^(level - 1), rounded up. A coefficient within about a
    // millionth of one counts as exactly one and switches to value x level, so 1.0000005 gives 300
    // at level 3, while 1.01 still compounds: 100 x 1.0201 = 102.01, which rounds up to 103.
    float coefficient;
    int32_t level;
    // The larger of the rounded-up product and the floor value + level - 1. For 10, 1.05 and level
    // 10 the product is about 15.5, so 16, but the floor is 10 + 10 - 1 = 19 and wins.
    int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup when it reports a failing parameter, so it
// has to stay in the same namespace as GrowthCase.
void PrintTo(const GrowthCase& c, std::ostream* out) {
    *out << "value " << c.value << ", coefficient " << c.coefficient << ", level " << c.level;
}

// Needs no setup because the rule is a pure function of its three inputs; the class only ties the
// parameter type to the suite.
class UpgradableGrowthRule : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(UpgradableGrowthRule, GivesTheFigureForTheLevel) {
    const GrowthCase& c = GetParam();
    EXPECT_EQ(UpgradableItem::CalculateCoefficient(c.value, c.coefficient, c.level), c.expected);

    // The same figures go through a Stat object, so the two entry points cannot drift apart
    // without a failing row.
    Stat stat;
    stat.Value = c.value;
    stat.Coefficient = c.coefficient;
    EXPECT_EQ(stat.CalculateCoefficient(c.level), c.expected) << "a stat uses the same rule";
}

// GoogleTest puts this name into the test's full name, so a case name may hold only letters,
// digits and underscores and must be unique within its instantiation. That is why 1.5 is spelled
// 1p5.
std::string CaseName(const ::testing::TestParamInfo<GrowthCase>& info) {
    return info.param.name;
}

// The first group is the rule's own worked examples. The second was computed independently
// with exact rational arithmetic in Python, rounding by hand to the nearest single-precision
// value after the power and after the product, then taking the ceiling and the floor term
// (the power is rounded once, from its exact value).
INSTANTIATE_TEST_SUITE_P(
    UpgradableWorkedValues, UpgradableGrowthRule,
    ::testing::Values(GrowthCase{"Grows1p5Level0", 100, 1.5f, 0, 99},
                      GrowthCase{"Grows1p5Level1", 100, 1.5f, 1, 100},
                      GrowthCase{"Grows1p5Level2", 100, 1.5f, 2, 150},
                      GrowthCase{"Grows1p5Level3", 100, 1.5f, 3, 225},
                      GrowthCase{"Grows1p5Level4RoundsUp", 100, 1.5f, 4, 338},
                      GrowthCase{"LinearLevel0", 100, 1.0f, 0, 99},
                      GrowthCase{"LinearLevel1", 100, 1.0f, 1, 100},
                      GrowthCase{"LinearLevel2", 100, 1.0f, 2, 200},
                      GrowthCase{"LinearLevel3", 100, 1.0f, 3, 300},
                      GrowthCase{"LinearLevel4", 100, 1.0f, 4, 400},
                      GrowthCase{"FloorBeatsSmallGrowth", 10, 1.05f, 10, 19},
                      GrowthCase{"Level0DividesByCoefficientAboveOne", 100, 2.0f, 0, 99},
                      GrowthCase{"Level0DividesByCoefficientBelowOne", 100, 0.5f, 0, 200},
                      GrowthCase{"JustAboveOneCountsAsOne", 100, 1.0000005f, 3, 300},
                      GrowthCase{"JustBelowOneCountsAsOne", 100, 0.9999995f, 3, 300},
                      GrowthCase{"OnePercentIsGrowth", 100, 1.01f, 3, 103}),
    CaseName);

// Rows where the two terms compete: 50 x 0.9^4 is about 32.8, so 33, and the floor 54 wins; 3 x
// 1.1^19 is about 18.3, so 19, and the floor 22 wins. For 16777217 at level 1 the float product
// drops to 16777216 and the integer floor restores the exact value, while at level 2 the product
// 33554432 is far above the floor.
INSTANTIATE_TEST_SUITE_P(
    UpgradableComputedValues, UpgradableGrowthRule,
    ::testing::Values(GrowthCase{"Value7Coefficient1p3Level9", 7, 1.3f, 9, 58},
                      GrowthCase{"Value30Coefficient1p12Level15", 30, 1.12f, 15, 147},
                      GrowthCase{"Value40Coefficient1p25Level30", 40, 1.25f, 30, 25850},
                      GrowthCase{"ShrinkingCoefficientKeepsTheFloor", 50, 0.9f, 5, 54},
                      GrowthCase{"FloorBeatsCeilingAtLevel20", 3, 1.1f, 20, 22},
                      // 2^24 + 1 is not a float: the product is taken in single precision.
                      GrowthCase{"SinglePrecisionProductLevel1", 16777217, 1.0f, 1, 16777217},
                      GrowthCase{"SinglePrecisionProductLevel2", 16777217, 1.0f, 2, 33554432},
                      // 1.63^28 is 873479.81... and rounds to 873479.8125; powf gives the float
                      // above it, and the ceiling of the product one more.
                      GrowthCase{"PowerRoundedOnceValue5", 5, 1.63f, 29, 4367399},
                      GrowthCase{"PowerRoundedOnceValue10", 10, 1.63f, 29, 8734798},
                      GrowthCase{"PowerRoundedOnceValue20", 20, 1.63f, 29, 17469596}),
    CaseName);

// Figures the designer's data never reaches: converting an out-of-range float to an integer,
// or overflowing value + level - 1, would be undefined; they clamp to the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    UpgradableBeyondIntRange, UpgradableGrowthRule,
    ::testing::Values(GrowthCase{"HugeProductClampsToMax", 1000000, 10.0f, 10, INT32_MAX},
                      GrowthCase{"InfiniteProductClampsToMax", 100, 2.0f, 200, INT32_MAX},
                      GrowthCase{"OverflowingFloorClampsToMax", INT32_MAX, 1.0f, 2, INT32_MAX},
                      GrowthCase{"HugeNegativeProductLeavesTheFloor", -1000000, 10.0f, 10, -999991},
                      GrowthCase{"LowestLevelKeepsTheExactFloor", 100, 1.0f, INT32_MIN,
                                 INT32_MIN + 99},
                      GrowthCase{"UnderflowingFloorClampsToMin", INT32_MIN, 1.0f, 0, 0},
                      // 0 x infinity is not a number: the floor decides.
                      GrowthCase{"NotANumberLeavesTheFloor", 0, 2.0f, 200, 199}),
    CaseName);

// --- Items ----------------------------------------------------------------------------------

// A runtime with the objects an item refers to; items get their designer fields from JSON,
// read exactly as a scene file's component fields are.
class UpgradableItemTest : public ::testing::Test {
protected:
    // Builds everything the JSON can refer to before any item exists, because MakeItem resolves
    // ids while it reads. The arrow hangs under a marker placed away from the origin, so its world
    // position (1, 6, 3) differs from its local one (0, 4, 0) and a mix-up would show.
    UpgradableItemTest() {
        Engine::GameObject& marker = runtime_.CreateObject("ArrowParent");
        marker.GetTransform().SetPosition(Engine::Vector3(1.0f, 2.0f, 3.0f));
        Engine::GameObject& arrow = runtime_.CreateObject("Arrow", &marker);
        arrow.GetTransform().SetLocalPosition(Engine::Vector3(0.0f, 4.0f, 0.0f));
        // Starts hidden so that ShowArrow has a visible effect to check.
        arrow.SetActive(false);
        ids_["arrow"] = &arrow;
        // The order matters: a stage's place in stages_ plus one is the number ActiveStages
        // reports.
        for (const char* id : {"stage1", "stage2", "stage3"}) {
            Engine::GameObject& stage = runtime_.CreateObject(id);
            stages_.push_back(&stage);
            ids_[id] = &stage;
        }
        ids_["lock"] = &runtime_.CreateObject("Lock");
        Engine::GameObject& cleaner = runtime_.CreateObject("Cleaner");
        // The id leads to the game object while cleaner_ keeps the component, so the hiring test
        // can watch both the object's active flag and the working speed.
        cleaner_ = &cleaner.AddComponent<CleanerCharacter>();
        ids_["cleaner"] = &cleaner;
    }

    // Adds a T to a new object and fills it through the JSON reader, without calling UpdateData,
    // so the item comes back in its designer state. Each call makes another object, which lets one
    // test hold several items at once.
    template <class T>
    T& MakeItem(std::string_view fields) {
        T& item = runtime_.CreateObject("Item").AddComponent<T>();
        Engine::JsonFieldReader::Links links;
        links.findId = [this](std::string_view id) -> Engine::Object* {
            auto found = ids_.find(std::string(id));
            return found == ids_.end() ? nullptr : found->second;
        };
        // Accepts any asset path, so image names such as images/bed.png need not exist on disk.
        links.assetExists = [](const std::string&) { return true; };
        const Engine::Json json = Engine::Json::parse(fields);  // the reader keeps a reference
        std::vector<Engine::AssetError> errors;
        Engine::JsonFieldReader reader(json, Engine::AssetError{}, links, errors);
        reader.ReadInto(item);
        // A field that fails to read is reported as a non-fatal failure: the test is marked failed
        // but still gets its item and runs on.
        for (const Engine::AssetError& error : errors) {
            ADD_FAILURE() << error.ToString();
        }
        return item;
    }

    // "1" for stage 1 active alone, "" for none, "1,3" when several are.
    std::string ActiveStages() const {
        // Reads each object's own active flag and numbers the stages from one, so stages 1 and 3
        // on give "1,3".
        std::string active;
        for (std::size_t i = 0; i < stages_.size(); ++i) {
            if (stages_[i]->ActiveSelf()) {
                active += (active.empty() ? "" : ",") + std::to_string(i + 1);
            }
        }
        return active;
    }

    // Five levels per stage, three stage objects but only two stage icons. The uneven counts let
    // level 11 reach the third object while the icon is already capped at the second.
    static constexpr std::string_view stagedFields_ = R"({
        "_arrowAnimation": {"ref": "arrow"},
        "_icon": "images/bed.png",
        "_unlockPrice": 40, "_upgradePrice": 100, "_upgradeCoefficient": 1.5,
        "_levelStep": 5,
        "_levels": [{"ref": "stage1"}, {"ref": "stage2"}, {"ref": "stage3"}],
        "_icons": ["images/bed_1.png", "images/bed_2.png"],
        "_rewardStat": {"Value": 5, "Coefficient": 1.2},
        "_energyStat": {"Value": 2, "Coefficient": 1}
    })";

    Engine::Runtime runtime_;
    // Holds plain pointers to objects created in runtime_ and owns none of them. The values are
    // base Object pointers, hence the casts back to GameObject in the tests.
    std::map<std::string, Engine::Object*> ids_;
    std::vector<Engine::GameObject*> stages_;
    CleanerCharacter* cleaner_ = nullptr;
};

// Stat kinds and values in GetStats order: "Reward 5/1.2, Energy 2/1".
std::string Describe(const std::vector<const Stat*>& stats) {
    // The dynamic casts pick the label from the object's real type, since the list holds only Stat
    // pointers. %g drops trailing zeros, so a coefficient of 1.0f prints as 1 and 1.2f as 1.2.
    std::string text;
    for (const Stat* stat : stats) {
        const char* kind = dynamic_cast<const RewardStat*>(stat)   ? "Reward"
                           : dynamic_cast<const EnergyStat*>(stat) ? "Energy"
                           : dynamic_cast<const SpeedStat*>(stat)  ? "Speed"
                                                                   : "Stat";
        char figures[64];
        std::snprintf(figures, sizeof figures, " %d/%g", stat->Value,
                      static_cast<double>(stat->Coefficient));
        text += (text.empty() ? "" : ", ") + std::string(kind) + figures;
    }
    return text;
}

// The price asked at a level is the growth rule applied to the level before it: level 5 costs 100
// x 1.5^3 = 337.5, so 338. Level 1 uses rule level 0, where the floor 100 + 0 - 1 gives 99. Level
// 0 is priced at 0 rather than by the rule, since the unlock price covers that purchase.
TEST_F(UpgradableItemTest, PricesFollowTheGrowthRuleOneLevelBehind) {
    auto& item = MakeItem<RewardUpgradableItem>(stagedFields_);
    EXPECT_EQ(item.UnlockPrice(), 40);
    const int32_t expected[] = {0, 99, 100, 150, 225, 338};
    for (int32_t level = 0; level < 6; ++level) {
        EXPECT_EQ(item.GetUpgradePriceForLevel(level), expected[level]) << "level " << level;
    }

    // With no coefficient in the JSON the default of 1 applies, so level 4 costs 30 x 3 = 90.
    auto& linear = MakeItem<EnergyUpgradableItem>(R"({"_upgradePrice": 30})");
    EXPECT_EQ(linear.GetUpgradePriceForLevel(4), 90) << "coefficient 1 grows linearly";
}

// The stage is the level divided by the step, rounded up: level 5 gives 1, level 6 gives 2, level
// 16 gives 4. The number itself is not capped, but the object shown is, so level 40 reports stage
// 8 and still shows the third object.
TEST_F(UpgradableItemTest, UpdateDataShowsTheStageObjectOfTheLevel) {
    auto& item = MakeItem<RewardUpgradableItem>(stagedFields_);
    ASSERT_EQ(ActiveStages(), "1,2,3") << "the designer left every stage on";

    struct Step {
        int32_t level;
        int32_t stage;
        const char* shown;
    };
    // The levels climb and then fall back to 0 and up to 7, which shows that UpdateData sets the
    // stages from the level alone and does not depend on the previous one.
    const Step steps[] = {{0, 0, ""},   {1, 1, "1"},  {5, 1, "1"},  {6, 2, "2"},
                          {10, 2, "2"}, {11, 3, "3"}, {15, 3, "3"}, {16, 4, "3"},
                          {40, 8, "3"}, {0, 0, ""},   {7, 2, "2"}};
    for (const Step& step : steps) {
        item.UpdateData(step.level);
        EXPECT_EQ(item.Level(), step.level);
        EXPECT_EQ(item.GetLevelByStep(), step.stage) << "level " << step.level;
        EXPECT_EQ(ActiveStages(), step.shown) << "level " << step.level;
    }
    EXPECT_EQ(item.LevelsObjects().size(), 3u);
}

// The fixture's three stages stay on because this item lists none of them; an item switches only
// the objects in its own _levels.
TEST_F(UpgradableItemTest, ItemWithoutStageObjectsOnlyTakesTheLevel) {
    auto& item = MakeItem<EnergyUpgradableItem>(R"({"_level": 2, "_levelStep": 1})");
    EXPECT_EQ(item.Level(), 2) << "the designer level stands until UpdateData";
    item.UpdateData(3);
    EXPECT_EQ(item.Level(), 3);
    EXPECT_EQ(item.GetLevelByStep(), 3);
    EXPECT_EQ(ActiveStages(), "1,2,3") << "stage objects of other items are untouched";
}

// Icons follow the same stage number as the objects. Level 11 is stage 3, past the two icons, so
// the second stays; level 0 has no stage and returns to the base icon.
TEST_F(UpgradableItemTest, IconIsTheStageIconCappedAtTheLastAndTheBaseAtLevelZero) {
    auto& item = MakeItem<RewardUpgradableItem>(stagedFields_);
    EXPECT_EQ(item.Icon().kind, Engine::AssetKind::Image);
    EXPECT_EQ(item.GetIconForLevel(item.Level()).path, "images/bed.png");
    const std::pair<int32_t, const char*> expected[] = {{1, "images/bed_1.png"},
                                                        {5, "images/bed_1.png"},
                                                        {6, "images/bed_2.png"},
                                                        {11, "images/bed_2.png"},
                                                        {0, "images/bed.png"}};
    for (const auto& [level, path] : expected) {
        item.UpdateData(level);
        EXPECT_EQ(item.GetIconForLevel(level).path, path) << "level " << level;
    }

    // With no stage icons at all, the base icon serves every level, here level 4.
    auto& plain = MakeItem<EnergyUpgradableItem>(R"({"_icon": "images/generator.png"})");
    plain.UpdateData(4);
    EXPECT_EQ(plain.GetIconForLevel(4).path, "images/generator.png");
}

TEST_F(UpgradableItemTest, ArrowShowsAndHidesAndMarksTheLookPivot) {
    auto& item = MakeItem<RewardUpgradableItem>(stagedFields_);
    Engine::GameObject& arrow = *static_cast<Engine::GameObject*>(ids_["arrow"]);
    item.ShowArrow();
    EXPECT_TRUE(arrow.ActiveSelf());
    item.HideArrow();
    EXPECT_FALSE(arrow.ActiveSelf());

    // The marker's y of 2 plus the arrow's local 4 gives 6. The arrow is hidden at this point, so
    // the pivot does not depend on it being shown.
    const Engine::Vector3 pivot = item.LookPivot();
    EXPECT_FLOAT_EQ(pivot.x, 1.0f);
    EXPECT_FLOAT_EQ(pivot.y, 6.0f) << "the world position, not the local one";
    EXPECT_FLOAT_EQ(pivot.z, 3.0f);
}

// The order is part of the contract, because callers pick stats by index: reward or speed comes
// first and energy second.
TEST_F(UpgradableItemTest, EachKindHandsOutItsOwnStatsInPanelOrder) {
    auto& reward = MakeItem<RewardUpgradableItem>(stagedFields_);
    EXPECT_EQ(Describe(reward.GetStats()), "Reward 5/1.2, Energy 2/1");
    EXPECT_EQ(reward.GetStats()[0], &reward.RewardStat()) << "the records, not copies";
    EXPECT_EQ(reward.GetStats()[1], &reward.EnergyStat());

    auto& restaurant = MakeItem<RestaurantUpgradableItem>(stagedFields_);
    EXPECT_EQ(Describe(restaurant.GetStats()), "Reward 5/1.2, Energy 2/1");
    // The floor at level 3 is 5 + 3 - 1 = 7, so the rounded-up product, 8, decides.
    restaurant.UpdateData(3);
    EXPECT_EQ(restaurant.GetReward(), 8) << "ceil(5 x 1.2^2) = ceil(7.2)";

    auto& energy = MakeItem<EnergyUpgradableItem>(R"({"_energyStat": {"Value": 12}})");
    EXPECT_EQ(Describe(energy.GetStats()), "Energy 12/1");

    auto& cleaner = MakeItem<CleanerUpgradableItem>(R"({
        "_speedStat": {"Value": 1, "Coefficient": 1},
        "_energyStat": {"Value": 3, "Coefficient": 1.1},
        "_cleaner": {"ref": "cleaner"}})");
    EXPECT_EQ(Describe(cleaner.GetStats()), "Speed 1/1, Energy 3/1.1");

    auto& car = MakeItem<CarUpgradableItem>(R"({
        "_rewardStat": {"Value": 4, "Coefficient": 1.3},
        "_energyStat": {"Value": 1},
        "_lock": {"ref": "lock"}})");
    EXPECT_EQ(Describe(car.GetStats()), "Reward 4/1.3, Energy 1/1");

    // The vectors hold pointers, so this equality compares addresses, not figures: two calls must
    // give the very same Stat objects.
    const std::vector<const Stat*> first = car.GetStats();
    EXPECT_EQ(car.GetStats(), first) << "every call hands out the same records";
}

// Level 0 switches the cleaner's object off and sets its speed to 0; any bought level switches it
// on, with the level as its speed.
TEST_F(UpgradableItemTest, CleanerItemHiresTheCleanerAtItsLevel) {
    auto& item = MakeItem<CleanerUpgradableItem>(R"({
        "_levelStep": 1,
        "_levels": [{"ref": "stage1"}, {"ref": "stage2"}],
        "_speedStat": {"Value": 1, "Coefficient": 1},
        "_cleaner": {"ref": "cleaner"}})");
    Engine::GameObject& cleaner = cleaner_->GetGameObject();

    item.UpdateData(0);
    EXPECT_FALSE(cleaner.ActiveSelf()) << "an unhired cleaner is not in the scene";
    EXPECT_EQ(cleaner_->WorkingSpeed(), 0.0f);
    EXPECT_EQ(ActiveStages(), "3") << "the item's own stages are hidden, others untouched";

    item.UpdateData(3);
    EXPECT_TRUE(cleaner.ActiveSelf());
    EXPECT_EQ(cleaner_->WorkingSpeed(), 3.0f);
    EXPECT_EQ(item.Level(), 3);
    // Level 3 at a step of 1 is stage 3, but the item lists two objects, so stage2 is shown.
    // stage3 is on only because it never belonged to this item.
    EXPECT_EQ(ActiveStages(), "2,3") << "stage 3 of 1-level stages caps at the item's last";
    EXPECT_EQ(item.GetStats()[0]->CalculateCoefficient(item.Level()), 3)
        << "a 1/1 speed stat shows the level";
}

TEST_F(UpgradableItemTest, CarItemShowsItsLockOnlyUntilBought) {
    auto& item = MakeItem<CarUpgradableItem>(R"({
        "_levelStep": 2,
        "_levels": [{"ref": "stage1"}, {"ref": "stage2"}],
        "_lock": {"ref": "lock"}})");
    Engine::GameObject& lock = *static_cast<Engine::GameObject*>(ids_["lock"]);

    // Switched off first, so the next check proves that UpdateData(0) turns the lock on instead of
    // finding it on already.
    lock.SetActive(false);
    item.UpdateData(0);
    EXPECT_TRUE(lock.ActiveSelf());
    EXPECT_EQ(ActiveStages(), "3");

    item.UpdateData(3);
    EXPECT_FALSE(lock.ActiveSelf());
    // Level 3 at a step of 2 is 1.5 stages, rounded up to 2.
    EXPECT_EQ(item.GetLevelByStep(), 2);
    EXPECT_EQ(ActiveStages(), "2,3");
}

// Registration has to come before the lookups. The ASSERT on the pointer stops the test before a
// missing type would be dereferenced, and a truthy create means the type can be built from its
// name.
TEST(UpgradableItemTypes, SceneFilesCanMakeEveryItemKindByName) {
    RegisterGameTypes();
    for (const char* name :
         {"Gameplay::Upgrades::RewardUpgradableItem",
          "Gameplay::Upgrades::RestaurantUpgradableItem",
          "Gameplay::Upgrades::EnergyUpgradableItem", "Gameplay::Upgrades::CleanerUpgradableItem",
          "Gameplay::Upgrades::CarUpgradableItem", "Gameplay::Character::CleanerCharacter"}) {
        const Engine::ComponentType* type = Engine::TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create) << name;
    }
    // The base can be found by name but has no create function, so a scene cannot make a bare
    // UpgradableItem.
    const Engine::ComponentType* base =
        Engine::TypeRegistry::Find("Gameplay::Upgrades::UpgradableItem");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->create) << "the base is abstract";
}

}  // namespace
