#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Utils/EnergyAlert.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

using HotelTests::HotelWorld;

struct ChipCase {
    const char* name;
    std::vector<int32_t> room2;  // Room 2's bed and lamp
    const char* text;
    bool shortfall;
};

// The shipped first hotel without money: one generator makes 14, Room 1's bed takes 4.
TEST(EnergyChip, AShortfallReadsAsOneAndPointsToTheEnergyRoom) {
    const ChipCase cases[] = {
        {"energy to spare", {0, 0}, "10", false},
        {"nearly all of it taken", {2, 0}, "2", false},
        {"more taken than made", {3, 0}, "-2", true},
    };
    for (const ChipCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data{"hotel-energy-chip"};
        Core::State::UserState record;
        record.ApplyVersion();
        record.TutorialPassed = true;
        record.UpgradableDatas =
            std::vector<Gameplay::Upgrades::UpgradableData>{{"Room 2", c.room2}};
        HotelWorld::WriteSave(data.Path(), record);
        HotelWorld world(data.Path(), 1);
        world.Step();

        const auto& label =
            *world.Object("Energy").Find("Label")->GetComponent<Engine::RichTextLabel>();
        EXPECT_EQ(label.Text(), c.text);
        EXPECT_EQ(label.GetColor() == Utils::EnergyAlert::ShortfallColor(), c.shortfall);
        // No generator is affordable with no money: the arrow shows only as the hint.
        EXPECT_EQ(world.Hotel()->EnergyRoom()->ArrowAnimation()->ActiveInHierarchy(), c.shortfall);
    }
}

}  // namespace
