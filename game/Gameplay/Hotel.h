#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Events/Event.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableData.h"
#include "game/Utils/IDisposable.h"

namespace Gameplay::Upgrades::Rooms {
class Room;
}

namespace Gameplay {

// One hotel level: its upgradable areas, its reception queue and the experience that completes
// it. Setup sorts the areas into the roles the simulation asks for and hands each its saved
// levels; afterwards the hotel answers the guests' questions and turns its areas back into
// save records. _upgradableAreas must hold no empty entry. Main thread only.
class Hotel : public Engine::Component, public Utils::IDisposable {
public:
    // Raised whenever a room of the hotel is opened (cleaned and free again) or unlocked; once
    // per Setup call that attached the hotel to the room.
    Engine::Event<> RoomOpened;
    // Raised by the purchase rule after it has charged for an item's level or an area of this
    // hotel and raised or unlocked it: the energy budget may have changed.
    Engine::Event<> Purchased;
    // Raised by the purchase rule when a stage's experience point brings the record to this
    // hotel's PassedExp on the first level: the game moves on to the next hotel.
    Engine::Event<> Completed;

    Gameplay::CharactersQueue* ReceptionQueue() const { return _receptionQueue.Get(); }
    int32_t PassedExp() const { return _passedExp; }  // [experience] completes the level
    // The area the map camera's view keeps inside while this hotel is current, in the camera's
    // travel coordinates, and where the camera starts; nullopt (a limit of zero size in the
    // scene): the camera keeps its own.
    std::optional<Engine::Rect> WorldLimit() const;
    Engine::Vector2 CameraStart() const { return _cameraStart; }  // [travel x, y]
    // The roles Setup found; empty or nullptr before the first Setup and when the hotel has
    // no area of that kind.
    Upgrades::EnergyRoom* EnergyRoom() const { return _energyRoom.Get(); }
    const std::vector<Engine::Ref<Upgrades::Rooms::Room>>& Rooms() const { return _rooms; }
    Upgrades::RestaurantUpgradable* Restaurant() const { return _restaurant.Get(); }
    // In save-record order, which is also the order rooms are offered to guests.
    const std::vector<Engine::Ref<Upgrades::UpgradableArea>>& UpgradableAreas() const {
        return _upgradableAreas;
    }

    // Fills the roles (every room; the first restaurant and energy room), gives the energy room
    // a fresh list of every other area, sets each area up from the first record whose ID equals
    // its AreaName (nothing saved when there is none, or the list is missing or empty), and
    // attaches OnRoomOpened to every room's Opened and Unlocked events. A second call attaches
    // them again without removing the first.
    void Setup(const std::optional<std::vector<Upgrades::UpgradableData>>& upgradableDatas);
    // The first room in area order that is unlocked, holds no valid guest ticket and is clean;
    // false (and freeRoom nullptr) when there is none.
    bool TryGetFreeRoom(Upgrades::Rooms::Room*& freeRoom) const;
    // One record per area, in area order, locked areas and the energy room included.
    std::vector<Upgrades::UpgradableData> GetUpgradableData() const;
    // Disposes every area that is itself disposable; the listeners Setup attached stay.
    void Dispose() override;
    // Raises RoomOpened.
    void OnRoomOpened();
    // Raise Purchased and Completed.
    void OnPurchased();
    void OnCompleted();

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Gameplay::CharactersQueue> _receptionQueue;
    int32_t _passedExp = 0;
    Engine::Rect _worldLimit;
    Engine::Vector2 _cameraStart;
    std::vector<Engine::Ref<Upgrades::UpgradableArea>> _upgradableAreas;
    Engine::Ref<Upgrades::EnergyRoom> _energyRoom;
    std::vector<Engine::Ref<Upgrades::Rooms::Room>> _rooms;
    Engine::Ref<Upgrades::RestaurantUpgradable> _restaurant;
};

}  // namespace Gameplay
