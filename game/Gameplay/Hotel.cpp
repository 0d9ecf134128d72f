/*
 * Sorts a hotel's areas into roles by their dynamic type, hands them their saved levels and later
 * gathers them back into records. Setup has to come first: until it has run, the room list is
 * empty and TryGetFreeRoom finds nothing. Room events and the purchase calls are passed on through
 * the hotel's own events, so a listener can attach to the hotel alone.
 */
#include "game/Gameplay/Hotel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/Gameplay/Upgrades/Rooms/Room.h"

namespace Gameplay {

using Upgrades::UpgradableArea;
using Upgrades::UpgradableData;
using Upgrades::Rooms::Room;

namespace {

// List order decides between several matches, and an area of a class derived from T counts as
// well.
template <class T>
T* FirstOfKind(const std::vector<Engine::Ref<UpgradableArea>>& areas) {
    for (const Engine::Ref<UpgradableArea>& area : areas) {
        if (auto* match = dynamic_cast<T*>(area.Get())) {
            return match;
        }
    }
    return nullptr;
}

}  // namespace

void Hotel::Setup(const std::optional<std::vector<UpgradableData>>& upgradableDatas) {
    // Without this a second Setup would list each room twice.
    _rooms.clear();
    for (const Engine::Ref<UpgradableArea>& area : _upgradableAreas) {
        if (auto* room = dynamic_cast<Room*>(area.Get())) {
            _rooms.emplace_back(room);
        }
    }
    _restaurant = FirstOfKind<Upgrades::RestaurantUpgradable>(_upgradableAreas);
    _energyRoom = FirstOfKind<Upgrades::EnergyRoom>(_upgradableAreas);

    // The energy room gets its consumers before the loop below runs any area's own Setup, and it
    // is not among them itself.
    if (_energyRoom) {
        std::vector<Engine::Ref<UpgradableArea>> consumers;
        for (const Engine::Ref<UpgradableArea>& area : _upgradableAreas) {
            if (dynamic_cast<Upgrades::EnergyRoom*>(area.Get()) == nullptr) {
                consumers.push_back(area);
            }
        }
        _energyRoom->Setup(std::move(consumers));
    }

    for (const Engine::Ref<UpgradableArea>& area : _upgradableAreas) {
        std::optional<std::vector<int32_t>> parts;
        if (upgradableDatas) {
            // Each area searches the whole list, so the records may come in any order; a record
            // whose ID matches no area is passed over.
            const auto saved = std::find_if(
                upgradableDatas->begin(), upgradableDatas->end(),
                [&](const UpgradableData& data) { return data.ID == area->AreaName(); });
            if (saved != upgradableDatas->end()) {
                parts = saved->Parts;
            }
        }
        area->Setup(this, parts);
    }

    for (const Engine::Ref<Room>& room : _rooms) {
        room->Opened.Add(this, &Hotel::OnRoomOpened);
        room->Unlocked.Add(this, &Hotel::OnRoomOpened);
    }
}

bool Hotel::TryGetFreeRoom(Room*& freeRoom) const {
    for (const Engine::Ref<Room>& room : _rooms) {
        // The room is offered, not reserved: until it changes state, for instance by taking a
        // ticket, the next call returns the same one.
        if (!room->Locked() && !room->GuestTicket().IsValid() && room->HasClean()) {
            freeRoom = room.Get();
            return true;
        }
    }
    freeRoom = nullptr;
    return false;
}

std::vector<UpgradableData> Hotel::GetUpgradableData() const {
    std::vector<UpgradableData> datas;
    datas.reserve(_upgradableAreas.size());
    for (const Engine::Ref<UpgradableArea>& area : _upgradableAreas) {
        datas.push_back(area->GetData());
    }
    return datas;
}

void Hotel::Dispose() {
    for (const Engine::Ref<UpgradableArea>& area : _upgradableAreas) {
        if (auto* disposable = dynamic_cast<Utils::IDisposable*>(area.Get())) {
            disposable->Dispose();
        }
    }
}

void Hotel::OnRoomOpened() {
    RoomOpened.Invoke();
}

void Hotel::OnPurchased() {
    Purchased.Invoke();
}

void Hotel::OnCompleted() {
    Completed.Invoke();
}

std::optional<Engine::Rect> Hotel::WorldLimit() const {
    // One bad side voids the whole limit: a width of 12 with a height of 0 gives nullopt.
    if (_worldLimit.width <= 0.0f || _worldLimit.height <= 0.0f) {
        return std::nullopt;
    }
    return _worldLimit;
}

// The rooms, restaurant and energy room are left out because Setup derives them from
// _upgradableAreas.
void Hotel::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_receptionQueue", _receptionQueue);
    visitor("_passedExp", _passedExp);
    visitor("_upgradableAreas", _upgradableAreas);
    visitor("_worldLimit", _worldLimit);
    visitor("_cameraStart", _cameraStart);
}

}  // namespace Gameplay
