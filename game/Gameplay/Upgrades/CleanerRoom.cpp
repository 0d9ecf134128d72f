#include "game/Gameplay/Upgrades/CleanerRoom.h"

#include "engine/Core/GameObject.h"

namespace Gameplay::Upgrades {

void CleanerRoom::Dispose() {
    for (const Engine::Ref<Character::CleanerCharacter>& cleaner : _cleanerCharacters) {
        if (cleaner) {
            cleaner->GetGameObject().SetActive(false);
        }
    }
}

void CleanerRoom::OnInitialized() {
    for (const Engine::Ref<Character::CleanerCharacter>& cleaner : _cleanerCharacters) {
        if (cleaner) {
            cleaner->Setup(Context());
        }
    }
    // Every cleaner is set up first, so that the one listed first takes the first room.
    for (const Engine::Ref<Character::CleanerCharacter>& cleaner : _cleanerCharacters) {
        if (cleaner) {
            cleaner->OfferDirtyRooms();
        }
    }
}

void CleanerRoom::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableArea::VisitFields(visitor);
    visitor("_cleanerCharacters", _cleanerCharacters);
}

}  // namespace Gameplay::Upgrades
