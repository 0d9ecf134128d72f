/*
 * Runs one car's visit: Setup stores the item, guest skins and hotel, SpawnGuests puts the guests
 * out, and EnterCar takes them back one at a time. _aliveCharacters holds the guests still out,
 * and when it runs empty the item's LeaseParking is called. Setup has to come first with a real
 * item, since SpawnGuests and EnterCar dereference _item without a test. Dispose removes the
 * remaining guests without calling LeaseParking.
 */
#include "game/Gameplay/Car.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/Core/ObjectTemplate.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/AssetError.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/TemplateLibrary.h"
#include "engine/Services/Log.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"

namespace Gameplay {

void Car::Setup(Upgrades::CarUpgradableItem* item, std::vector<std::string> guestsSkins,
                Gameplay::Hotel* hotel) {
    _item = item;
    _guestsSkins = std::move(guestsSkins);
    _hotel = hotel;
    // Without skins, last would be -1 and std::clamp would get an upper bound below its lower one,
    // which is undefined behavior.
    if (_skins.empty()) {
        return;
    }
    const int last = static_cast<int>(_skins.size()) - 1;
    // Levels count from 1 and skins from 0. With three skins, level 2 shows skin 1, level 5 is
    // clamped to skin 2, and level 0 or a null item shows skin 0.
    const int tier = static_cast<int>(
        std::clamp<int64_t>(item ? int64_t{item->GetLevelByStep()} - 1 : 0, 0, last));
    for (int i = 0; i <= last; ++i) {
        _skins[static_cast<std::size_t>(i)]->SetActive(i == tier);
    }
}

void Car::SpawnGuests(int32_t tips) {
    _aliveCharacters.clear();
    tips_ = tips;
    // Each guest needs both a point and a skin: four points and three skins give three guests, and
    // the fourth point stays unused.
    const std::size_t count = std::min(_item->SpawnPoints().size(), _guestsSkins.size());
    if (count == 0) {
        return;
    }
    const Engine::ObjectTemplate* guestTemplate =
        Engine::TemplateLibrary::ForSpawning<Character::GuestCharacter>(
            _guestTemplate, "Car '" + GetGameObject().Name() + "'");
    if (!guestTemplate) {
        return;
    }

    // While this is set, EnterCar does not call LeaseParking. Otherwise a first guest that returns
    // inside its Setup would empty the list and release the place before the second is spawned.
    spawning_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        Engine::GameObject& object = Engine::Runtime::Current().Instantiate(
            guestTemplate->Root(), _item->SpawnPoints()[i]->GetTransform().Position(),
            Engine::Quaternion::Identity);
        auto* guest = object.GetComponent<Character::GuestCharacter>();
        // Listed before its set-up: a guest with nothing to do comes back inside Setup.
        _aliveCharacters.emplace_back(guest);
        guest->Setup(_guestsSkins[i], _hotel.Get(), tips, this);
    }
    spawning_ = false;
    // Covers the case where every guest came back during the loop; if some are still out, the last
    // EnterCar makes this call instead.
    if (_aliveCharacters.empty()) {
        _item->LeaseParking();
    }
}

void Car::EnterCar(Character::GuestCharacter* character) {
    const auto found = std::find(_aliveCharacters.begin(), _aliveCharacters.end(), character);
    if (character == nullptr || found == _aliveCharacters.end()) {
        return;  // not one of this car's guests out, or already back
    }
    // Removed from the list before being destroyed, so a repeated call for the same guest finds
    // nothing and guestsLeft counts it once.
    _aliveCharacters.erase(found);
    Engine::Destroy(character->GetGameObject());
    ++HotelStats::Current().guestsLeft;
    if (_aliveCharacters.empty() && !spawning_) {
        _item->LeaseParking();
    }
}

void Car::Dispose() {
    for (const Engine::Ref<Character::GuestCharacter>& guest : _aliveCharacters) {
        // A guest may have been destroyed elsewhere in the meantime, and such an entry is skipped.
        if (guest) {
            Engine::Destroy(guest->GetGameObject());
        }
    }
    _aliveCharacters.clear();
}

Upgrades::CarUpgradableItem* Car::Item() const {
    return _item.Get();
}

void Car::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_guestTemplate", _guestTemplate);
    visitor("_skins", _skins);
}

}  // namespace Gameplay
