/*
 * Fires one animator trigger, its name hashed once into a static id, and skips an unset animator.
 */
#include "game/Utils/EnergyAlert.h"

namespace Utils {

const int EnergyAlert::Play = Engine::Animator::StringToHash("Show");

void EnergyAlert::Show() {
    if (_animator) {
        _animator->SetTrigger(Play);
    }
}

void EnergyAlert::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_animator", _animator);
}

}  // namespace Utils
