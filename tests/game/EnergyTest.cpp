#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Object/Object.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/RewardableArea.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "tests/game/AreaScene.h"

namespace {

using Gameplay::Upgrades::EnergyRoom;
using Gameplay::Upgrades::RewardableArea;
using Gameplay::Upgrades::UpgradableArea;

// The energy section's example (templates/energy-example.json), with levels to vary: a generator
// (10, x1.5) in the energy room; an unlocked room with a bed (energy 4) and a lamp (energy 9); a
// locked room whose heater (energy 50) holds a level.
struct BudgetCase {
    const char* name;
    int generator;
    int bed;
    int lamp;
    int heater;
    int32_t generated;
    int32_t free;
};

void PrintTo(const BudgetCase& c, std::ostream* out) {
    *out << c.name;
}

class EnergyFixture {
protected:
    void LoadHotel(const BudgetCase& c) {
        const char* generator = "Gameplay::Upgrades::EnergyUpgradableItem";
        const char* item = "Gameplay::Upgrades::RewardUpgradableItem";
        scene_.LoadInstance("templates/energy-example.json",
                            {{"Generator", generator, {{"_level", c.generator}}},
                             {"Bed", item, {{"_level", c.bed}}},
                             {"Lamp", item, {{"_level", c.lamp}}},
                             {"Heater", item, {{"_level", c.heater}}}});
        energy_ = &scene_.Get<EnergyRoom>("Generators");
        for (const char* name : {"Generators", "Suite", "Attic"}) {
            scene_.Get<UpgradableArea>(name).Setup(nullptr, std::nullopt);
        }
        energy_->Setup(
            {&scene_.Get<RewardableArea>("Suite"), &scene_.Get<RewardableArea>("Attic")});
    }

    AreaScene scene_;
    EnergyRoom* energy_ = nullptr;
};

class EnergyBudget : public EnergyFixture, public ::testing::TestWithParam<BudgetCase> {};

TEST_P(EnergyBudget, IsProductionMinusWhatUnlockedAreasConsume) {
    const BudgetCase& c = GetParam();
    LoadHotel(c);
    EXPECT_EQ(energy_->GetGeneratedEnergy(), c.generated);
    EXPECT_EQ(energy_->GetFreeEnergy(), c.free);
}

INSTANTIATE_TEST_SUITE_P(
    EnergyExamples, EnergyBudget,
    ::testing::Values(
        // 15 produced, the bed takes 4, the unbought lamp and the locked heater nothing.
        BudgetCase{"WorkedExample", 2, 1, 0, 3, 15, 11},
        BudgetCase{"NoGeneratorRunning", 0, 1, 0, 3, 0, -4},
        BudgetCase{"ConsumptionAboveProduction", 1, 2, 1, 0, 10, 10 - 8 - 9},
        BudgetCase{"NothingBoughtConsumesNothing", 3, 0, 0, 4, 23, 23}),
    [](const auto& param) { return std::string(param.param.name); });

class EnergyRoomTest : public EnergyFixture, public ::testing::Test {};

// Unlocking adds what the area's items already hold at once: nothing is cached.
TEST_F(EnergyRoomTest, UnlockingAnAreaAddsItsConsumptionAtOnce) {
    LoadHotel({"", 2, 1, 0, 3, 15, 11});
    scene_.Get<RewardableArea>("Attic").Unlock();
    EXPECT_EQ(energy_->GetFreeEnergy(), 15 - 4 - 150);
}

TEST_F(EnergyRoomTest, UpgradesAreSeenOnTheNextQuestion) {
    LoadHotel({"", 2, 1, 0, 3, 15, 11});
    scene_.Get<Gameplay::Upgrades::UpgradableItem>("Generator").UpdateData(3);
    scene_.Get<Gameplay::Upgrades::UpgradableItem>("Lamp").UpdateData(1);
    // ceil(10 x 1.5^2) = 23 produced; bed 4 and lamp 9 consumed.
    EXPECT_EQ(energy_->GetGeneratedEnergy(), 23);
    EXPECT_EQ(energy_->GetFreeEnergy(), 23 - 4 - 9);
}

// A locked energy room still produces, and its own generators are never consumers.
TEST_F(EnergyRoomTest, OwnLockIsNotConsulted) {
    // A small generator (5, x2) at 1 and a big one (8, x2) at 2.
    scene_.LoadFile("scenes/locked-generators.json");
    EnergyRoom& energy = scene_.Get<EnergyRoom>("Generators");
    energy.Setup(nullptr, std::nullopt);
    energy.Setup(std::vector<Engine::Ref<UpgradableArea>>{});
    ASSERT_TRUE(energy.Locked());
    EXPECT_EQ(energy.GetGeneratedEnergy(), 5 + 16);
    EXPECT_EQ(energy.GetFreeEnergy(), 5 + 16);
}

}  // namespace
