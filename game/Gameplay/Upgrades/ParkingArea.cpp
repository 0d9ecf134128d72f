/*
 * Keeps the bought parking places supplied with cars. CallCar is reached in three ways: when the
 * area is initialized, when a place is bought and when a car has left, the first and last checking
 * all places. It spawns a car at the place's marker, attaches it, which starts the drive in, and
 * then gives it the skins of its guests. Start must have connected the events for the last two to
 * work.
 */
#include "game/Gameplay/Upgrades/ParkingArea.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/Core/ObjectTemplate.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/AssetError.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/TemplateLibrary.h"
#include "engine/Services/Log.h"
#include "engine/Services/Random.h"
#include "game/Gameplay/Car.h"

namespace Gameplay::Upgrades {

namespace {

// How many guests a car of a place at `level` (above 0) brings, before the group's size caps it.
int GuestCount(int32_t level) {
    if (level <= 1) {
        return Engine::Random::Range(1, 3);
    }
    if (level == 2) {
        return Engine::Random::Range(2, 4);
    }
    return Engine::Random::Range(2, 5);
}

}  // namespace

void ParkingArea::GuestData::Fields(Engine::FieldVisitor& visitor) {
    visitor("Tips", Tips);
    visitor("SkinNames", SkinNames);
}

const std::vector<Engine::Ref<CarUpgradableItem>>& ParkingArea::CarUpgradableItems() {
    // The flag, not an empty list, marks the search as done, so an area without parking places is
    // not searched again. Items added after the first call are not picked up.
    if (!carItemsGathered_) {
        carItemsGathered_ = true;
        for (const Engine::Ref<UpgradableItem>& item : UpgradableItems()) {
            if (auto* place = dynamic_cast<CarUpgradableItem*>(item.Get())) {
                _carUpgradableItems.emplace_back(place);
            }
        }
    }
    return _carUpgradableItems;
}

void ParkingArea::Start() {
    for (const Engine::Ref<CarUpgradableItem>& place : CarUpgradableItems()) {
        // Removing before adding keeps a single registration per place if the handlers are already
        // connected.
        place->Opened.Remove(this, &ParkingArea::CheckFreeParking);
        place->Opened.Add(this, &ParkingArea::CheckFreeParking);
        place->Bought.Remove(this, &ParkingArea::OnPlaceBought);
        place->Bought.Add(this, &ParkingArea::OnPlaceBought);
    }
}

void ParkingArea::OnPlaceBought(CarUpgradableItem& place) {
    CallCar(place);
}

void ParkingArea::OnInitialized() {
    CheckFreeParking();
}

void ParkingArea::CheckFreeParking() {
    for (const Engine::Ref<CarUpgradableItem>& place : CarUpgradableItems()) {
        // A place that needs no car returns true and the loop goes on; false means the car
        // template is missing, which would stop the remaining places as well.
        if (!CallCar(*place)) {
            return;
        }
    }
}

bool ParkingArea::CallCar(CarUpgradableItem& place) {
    const int32_t level = place.Level();
    if (level == 0 || place.HasCar()) {
        return true;
    }
    const Engine::ObjectTemplate* carTemplate = Engine::TemplateLibrary::ForSpawning<Gameplay::Car>(
        _carTemplate, "ParkingArea '" + AreaName() + "'");
    if (!carTemplate) {
        return false;
    }
    Engine::GameObject& object = Engine::Runtime::Current().Instantiate(
        carTemplate->Root(), place.CarSpawnPoint(), Engine::Quaternion::Identity);
    auto* car = object.GetComponent<Gameplay::Car>();
    // Attaching comes before Setup, yet the guests still get their skins: the drive waits at least
    // one frame before it spawns them, and Setup runs in this same call.
    place.Attach(car);

    std::vector<std::string> skins;
    if (!_guests.empty()) {
        const std::size_t last = _guests.size() - 1;
        // The level is used directly as the index and capped at the last group: with three groups,
        // level 1 takes index 1 and level 5 takes index 2. Index 0 is used only when it is the
        // sole group.
        const GuestData& group = _guests[std::min(static_cast<std::size_t>(level), last)];
        const std::size_t count = static_cast<std::size_t>(GuestCount(level));
        // Takes names from the front of the group: a count of 3 with two names listed gives both
        // names and so two skins.
        skins.assign(group.SkinNames.begin(),
                     group.SkinNames.begin() +
                         static_cast<std::ptrdiff_t>(std::min(count, group.SkinNames.size())));
    }
    car->Setup(&place, std::move(skins), Context());
    return true;
}

void ParkingArea::Dispose() {
    for (const Engine::Ref<CarUpgradableItem>& place : CarUpgradableItems()) {
        if (auto* disposable = dynamic_cast<Utils::IDisposable*>(place.Get())) {
            // Disposing a place does not raise Opened, so no replacement car is called while the
            // area is being emptied.
            disposable->Dispose();
        }
    }
}

void ParkingArea::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableArea::VisitFields(visitor);
    visitor("_carTemplate", _carTemplate);
    visitor("_guests", _guests);
}

}  // namespace Gameplay::Upgrades
