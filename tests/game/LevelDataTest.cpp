#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Path/DrivingPath.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/CleanerRoom.h"
#include "game/Gameplay/Upgrades/ParkingArea.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

using Engine::Vector3;
using HotelTests::HotelWorld;

// Level edits break walks silently (a character stuck on a point off the floor), so every spot
// of the shipped first hotel that someone walks to must be reachable from every spot where a
// guest gets out of a car.
TEST(LevelData, EveryWalkTargetOfTheFirstHotelIsReachableFromEveryCar) {
    TempFolder data("hotel-level");
    HotelWorld world(data.Path(), 1);
    Gameplay::Hotel* hotel = world.Hotel();
    ASSERT_NE(hotel, nullptr);

    std::vector<std::pair<std::string, Vector3>> targets;
    const Gameplay::CharactersQueue* queue = hotel->ReceptionQueue();
    ASSERT_NE(queue, nullptr);
    // Two places of four guests fill the line this far.
    for (int index = 0; index < 8; ++index) {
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

}  // namespace
