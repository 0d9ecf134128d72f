#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Object/Object.h"
#include "game/Utils/IDisposable.h"

namespace Gameplay {
class Hotel;
namespace Character {
class GuestCharacter;
}
namespace Upgrades {
class CarUpgradableItem;
}

// A guest car: made by the parking area for one parking place, it lets its guests out at the
// parking spot and takes them back one by one; when the last one is in, its place drives it
// away. Its body shows the place's tier.
class Car : public Engine::Component, public Utils::IDisposable {
public:
    // Stores the three and shows the body of the place's tier (its level by step - 1, clamped
    // to the bodies there are).
    void Setup(Upgrades::CarUpgradableItem* item, std::vector<std::string> guestsSkins,
               Gameplay::Hotel* hotel);
    // One guest per spawn point of the place while there is a skin name for it, made from
    // _guestTemplate and set up with its skin, the hotel, `tips` and this car. A missing or
    // broken template logs one error and spawns nothing.
    void SpawnGuests(int32_t tips);
    // The guest is removed for good; after the last one the place drives the car away. A guest
    // that is not out of this car (one already back) is ignored.
    void EnterCar(Character::GuestCharacter* character);
    // Removes every guest still out.
    void Dispose() override;

    Upgrades::CarUpgradableItem* Item() const;
    // One skin name per guest to come, from Setup.
    const std::vector<std::string>& GuestsSkins() const { return _guestsSkins; }
    // The tips every guest of this car was set up with; 0 before the guests got out.
    int32_t Tips() const { return tips_; }
    const std::vector<Engine::Ref<Character::GuestCharacter>>& AliveCharacters() const {
        return _aliveCharacters;
    }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::AssetRef _guestTemplate{Engine::AssetKind::Data};  // a template file
    std::vector<Engine::Ref<Engine::GameObject>> _skins;
    std::vector<Engine::Ref<Character::GuestCharacter>> _aliveCharacters;
    Engine::Ref<Upgrades::CarUpgradableItem> _item;
    std::vector<std::string> _guestsSkins;
    Engine::Ref<Gameplay::Hotel> _hotel;
    int32_t tips_ = 0;
    bool spawning_ = false;  // a guest that is back at once must not send the car off mid-way
};

}  // namespace Gameplay
