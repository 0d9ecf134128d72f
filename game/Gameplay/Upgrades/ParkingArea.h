#pragma once

#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Utils/IDisposable.h"

namespace Gameplay::Upgrades {

// The car park: the area whose items are the parking places, each bought and raised like any
// item. Its _carTemplate and _guests are what the cars it calls are made from.
class ParkingArea : public UpgradableArea, public Utils::IDisposable {
public:
    // The group of guests a car brings, chosen by its parking place's level.
    struct GuestData {
        int Tips = 0;                        // shown to designers only; the game never reads it
        std::vector<std::string> SkinNames;  // one guest per name, in order

        void Fields(Engine::FieldVisitor& visitor);
    };

    // The area's items that are parking places, in item order; gathered on first use.
    const std::vector<Engine::Ref<CarUpgradableItem>>& CarUpgradableItems();
    const Engine::AssetRef& CarTemplate() const { return _carTemplate; }
    // Indexed by parking-place level.
    const std::vector<GuestData>& Guests() const { return _guests; }

    // Sends a car to every bought parking place (level above 0) that has none: the car is made
    // from _carTemplate at the place's CarSpawnPoint, attached, and set up with the first
    // guests of the group for the place's level (_guests[min(Level, entries - 1)]): 1-2 at
    // level 1, 2-3 at level 2, 2-4 above, at random. An unusable template logs one error and
    // sends no car. Runs at the end of the set-up, whenever a place's car has left, and for a
    // place that has just been bought (that place alone, at once).
    void CheckFreeParking();

    // Disposes every parking place that is itself disposable (a place releases its car), when
    // the hotel level is put away.
    void Dispose() override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // A place whose car has left calls the next one; a place just bought calls its first.
    void Start() override;
    void OnInitialized() override;

private:
    // Sends a car to `place` when it is bought and has none. False when the car template is
    // unusable (the error is logged).
    bool CallCar(CarUpgradableItem& place);
    void OnPlaceBought(CarUpgradableItem& place);

    Engine::AssetRef _carTemplate{Engine::AssetKind::Data};  // a template file
    std::vector<GuestData> _guests;
    std::vector<Engine::Ref<CarUpgradableItem>> _carUpgradableItems;
    bool carItemsGathered_ = false;
};

}  // namespace Gameplay::Upgrades
