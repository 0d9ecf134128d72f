#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Path/DrivingPath.h"
#include "engine/Render/SpriteRenderer.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/CleanerRoom.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/ParkingArea.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/Stat.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

using Engine::Vector3;
using HotelTests::HotelWorld;

// A world on the shipped hotel of the record's `level`.
class ShippedHotel {
public:
    explicit ShippedHotel(int32_t level) {
        Core::State::UserState record;
        record.ApplyVersion();
        record.Level = level;
        record.TutorialPassed = true;
        HotelWorld::WriteSave(data_.Path(), record);
        world_.emplace(data_.Path(), 1);
    }
    Gameplay::Hotel& Hotel() const { return *world_->Hotel(); }

private:
    TempFolder data_{"hotel-level"};
    std::optional<HotelWorld> world_;
};

class LevelData : public ::testing::TestWithParam<int32_t> {};

// Level edits break walks silently (a character stuck on a point off the floor), so every spot
// of a shipped hotel that someone walks to must be reachable from every spot where a guest gets
// out of a car, on that hotel's floor alone.
TEST_P(LevelData, EveryWalkTargetIsReachableFromEveryCar) {
    ShippedHotel shipped(GetParam());
    Gameplay::Hotel* hotel = &shipped.Hotel();

    std::vector<std::pair<std::string, Vector3>> targets;
    const Gameplay::CharactersQueue* queue = hotel->ReceptionQueue();
    ASSERT_NE(queue, nullptr);
    std::size_t places = 0;
    for (const auto& area : hotel->UpgradableAreas()) {
        if (auto* parking = dynamic_cast<Gameplay::Upgrades::ParkingArea*>(area.Get())) {
            places += parking->CarUpgradableItems().size();
        }
    }
    // Every place's four guests fill the line this far.
    for (int index = 0; index < static_cast<int>(4 * places); ++index) {
        targets.emplace_back("line place " + std::to_string(index),
                             queue->GetPositionForIndex(index));
    }
    for (const auto& room : hotel->Rooms()) {
        targets.emplace_back(room->AreaName(), room->Point());
    }
    std::vector<Vector3> spawns;
    for (const auto& area : hotel->UpgradableAreas()) {
        if (auto* restaurant =
                dynamic_cast<Gameplay::Upgrades::RestaurantUpgradable*>(area.Get())) {
            const Engine::GameObject& object = restaurant->GetGameObject();
            for (std::size_t i = 0; i < object.ChildCount(); ++i) {
                const Engine::GameObject& child = object.Child(i);
                if (child.Name().rfind("Seat", 0) == 0) {
                    targets.emplace_back(child.Name(), child.GetTransform().Position());
                }
            }
        } else if (auto* cleaners = dynamic_cast<Gameplay::Upgrades::CleanerRoom*>(area.Get())) {
            ASSERT_GE(cleaners->CleanerCharacters().size(), 2u);
            for (const auto& cleaner : cleaners->CleanerCharacters()) {
                targets.emplace_back(cleaner->GetGameObject().Name(),
                                     cleaner->GetTransform().Position());
            }
        } else if (auto* parking = dynamic_cast<Gameplay::Upgrades::ParkingArea*>(area.Get())) {
            ASSERT_GE(parking->CarUpgradableItems().size(), 2u);
            for (const auto& place : parking->CarUpgradableItems()) {
                ASSERT_GE(place->SpawnPoints().size(), 2u) << place->ItemName();
                for (const auto& spawn : place->SpawnPoints()) {
                    spawns.push_back(spawn->GetTransform().Position());
                    targets.emplace_back(place->ItemName() + " spawn",
                                         spawn->GetTransform().Position());
                }
            }
        }
    }
    ASSERT_FALSE(spawns.empty());
    ASSERT_GE(targets.size(), 20u);

    for (const Vector3& from : spawns) {
        for (const auto& [name, to] : targets) {
            const Engine::NavPath path = Engine::Navigation::CalculatePath(from, to);
            ASSERT_TRUE(path.Success()) << name << " from a spawn point";
            ASSERT_FALSE(path.Corners().empty()) << name;
            EXPECT_LT(Vector3::Distance(path.Corners().back(), to), 0.1f) << name;
        }
    }
}

// An upgrade must show on the map and in the panel, so every item of a shipped hotel has a
// drawing of its own for each visual stage, and an icon of its own to go with it: walking an
// item through its stages shows a different picture on the map and in the panel each time.
TEST_P(LevelData, EveryItemShowsADifferentPictureAndIconAtEachStage) {
    ShippedHotel shipped(GetParam());
    std::vector<Gameplay::Upgrades::UpgradableItem*> items;
    for (const auto& area : shipped.Hotel().UpgradableAreas()) {
        for (const auto& item : area->UpgradableItems()) {
            items.push_back(item.Get());
        }
    }
    ASSERT_GE(items.size(), 10u);
    for (Gameplay::Upgrades::UpgradableItem* item : items) {
        const std::string name = item->GetGameObject().Name() + " (" + item->ItemName() + ")";
        const auto& stages = item->LevelsObjects();
        ASSERT_GE(stages.size(), 2u) << name;
        std::set<std::string> pictures;
        std::set<std::string> icons;
        for (std::size_t stage = 1; stage <= stages.size(); ++stage) {
            item->UpdateData(static_cast<int32_t>(stage) * item->LevelStep());
            std::string shown;
            for (const auto& object : stages) {
                if (!object->ActiveSelf()) {
                    continue;
                }
                const auto* sprite = object->GetComponent<Engine::SpriteRenderer>();
                ASSERT_NE(sprite, nullptr) << name << " stage " << stage;
                shown = sprite->Sprite().path;
            }
            ASSERT_FALSE(shown.empty()) << name << " shows nothing at stage " << stage;
            EXPECT_TRUE(pictures.insert(shown).second)
                << name << " stage " << stage << " shows " << shown << " again";
            const std::string icon = item->GetIconForLevel(item->Level()).path;
            EXPECT_TRUE(icons.insert(icon).second)
                << name << " stage " << stage << " has the icon " << icon << " again";
        }
    }
}

// The unlock panel's "You will need ..." is what the player reads: it must cover what the area
// takes from the budget as soon as it is built (the levels its items hold), or building it
// leaves the budget short at once.
TEST_P(LevelData, ALockedAreasUnlockEnergyCoversWhatItTakesOnceBuilt) {
    ShippedHotel shipped(GetParam());
    const Gameplay::Hotel& hotel = shipped.Hotel();
    int locked = 0;
    for (const auto& area : hotel.UpgradableAreas()) {
        if (!area->Locked() || area.Get() == hotel.EnergyRoom()) {
            continue;
        }
        ++locked;
        int64_t takes = 0;
        for (const auto& item : area->UpgradableItems()) {
            const Gameplay::Upgrades::Stat* energy = item->FirstEnergyStat();
            if (energy && item->Level() > 0) {
                takes += energy->CalculateCoefficient(item->Level());
            }
        }
        EXPECT_GE(area->UnlockEnergy(), takes) << area->AreaName();
    }
    EXPECT_GT(locked, 0) << "the hotel has locked areas to check";
}

// A price that more than doubles from one level to the next is a wall: the player who could
// just afford the last level waits twice as long for this one. Over an item's first ten levels
// each price, from its own unlock price on, is at most twice the one before (an area's build
// price is its own decision and stands apart).
TEST_P(LevelData, NoItemsPriceMoreThanDoublesOverItsFirstTenLevels) {
    ShippedHotel shipped(GetParam());
    constexpr int32_t kLevels = 10;
    int items = 0;
    for (const auto& area : shipped.Hotel().UpgradableAreas()) {
        for (const auto& item : area->UpgradableItems()) {
            ++items;
            // What the panel charges for level 1 (the unlock price) up to level 10.
            std::vector<int64_t> prices{item->UnlockPrice()};
            for (int32_t level = 1; level < kLevels; ++level) {
                prices.push_back(item->GetUpgradePriceForLevel(level));
            }
            for (std::size_t level = 1; level < prices.size(); ++level) {
                EXPECT_LE(prices[level], 2 * prices[level - 1])
                    << area->AreaName() << ", " << item->ItemName() << ": level " << level + 1
                    << " costs " << prices[level] << " after " << prices[level - 1];
            }
        }
    }
    EXPECT_GE(items, 10);
}

INSTANTIATE_TEST_SUITE_P(Hotels, LevelData, ::testing::Values(0, 1),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

struct HotelShape {
    std::set<std::string> areas;
    std::size_t rooms = 0, seats = 0, parkingPlaces = 0, generators = 0;
};

HotelShape ShapeOf(const Gameplay::Hotel& hotel) {
    HotelShape shape;
    shape.rooms = hotel.Rooms().size();
    shape.generators = hotel.EnergyRoom()->UpgradableItems().size();
    for (const auto& area : hotel.UpgradableAreas()) {
        shape.areas.insert(area->AreaName());
        if (auto* restaurant =
                dynamic_cast<Gameplay::Upgrades::RestaurantUpgradable*>(area.Get())) {
            shape.seats += restaurant->Points().size();
        } else if (auto* parking = dynamic_cast<Gameplay::Upgrades::ParkingArea*>(area.Get())) {
            shape.parkingPlaces += parking->CarUpgradableItems().size();
        }
    }
    return shape;
}

// The level-up hands the second hotel the first one's records, matched by area name: it starts
// from its own designer values only while no name is shared.
TEST(LevelData, TheSecondHotelIsLargerAndSharesNoAreaNameWithTheFirst) {
    const HotelShape first = ShapeOf(ShippedHotel(0).Hotel());
    const HotelShape second = ShapeOf(ShippedHotel(1).Hotel());
    for (const std::string& name : second.areas) {
        EXPECT_EQ(first.areas.count(name), 0u) << name;
    }
    EXPECT_GT(second.rooms, first.rooms);
    EXPECT_GT(second.seats, first.seats);
    EXPECT_EQ(second.parkingPlaces, 3u);
    EXPECT_GT(second.generators, first.generators);
}

}  // namespace
