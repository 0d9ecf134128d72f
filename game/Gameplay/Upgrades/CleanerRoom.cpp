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
}

void CleanerRoom::VisitFields(Engine::FieldVisitor& visitor) {
    UpgradableArea::VisitFields(visitor);
    visitor("_cleanerCharacters", _cleanerCharacters);
}

}  // namespace Gameplay::Upgrades
