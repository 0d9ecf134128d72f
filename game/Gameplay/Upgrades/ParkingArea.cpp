#include "game/Gameplay/Upgrades/ParkingArea.h"

namespace Gameplay::Upgrades {

void ParkingArea::GuestData::Fields(Engine::FieldVisitor& visitor) {
    visitor("Tips", Tips);
    visitor("SkinNames", SkinNames);
}

const std::vector<Engine::Ref<CarUpgradableItem>>& ParkingArea::CarUpgradableItems() {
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

void ParkingArea::Dispose() {
    for (const Engine::Ref<CarUpgradableItem>& place : CarUpgradableItems()) {
        if (auto* disposable = dynamic_cast<Utils::IDisposable*>(place.Get())) {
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
