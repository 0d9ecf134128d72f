#pragma once

#include <vector>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Utils/IDisposable.h"

namespace Gameplay::Upgrades {

// The staff room: the area whose items hire and train the hotel's cleaners. An entry of
// _cleanerCharacters that is unset or destroyed is passed over.
class CleanerRoom : public UpgradableArea, public Utils::IDisposable {
public:
    const std::vector<Engine::Ref<Character::CleanerCharacter>>& CleanerCharacters() const {
        return _cleanerCharacters;
    }

    // Takes every cleaner out of the scene (deactivates its object) when the hotel level is
    // put away. Setting the area up again brings back the hired ones through their items.
    void Dispose() override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Sets every cleaner up for the area's hotel, hired or not, once the items have applied
    // their levels.
    void OnInitialized() override;

private:
    // The cleaners placed in the scene for this hotel.
    std::vector<Engine::Ref<Character::CleanerCharacter>> _cleanerCharacters;
};

}  // namespace Gameplay::Upgrades
