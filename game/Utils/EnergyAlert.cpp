/*
 * Pulls one animator trigger to show the warning, and gives out the warning colour through a
 * static call that works with or without an alert in the scene.
 */
#include "game/Utils/EnergyAlert.h"

namespace Utils {

const int EnergyAlert::Play = Engine::Animator::StringToHash("Show");

void EnergyAlert::Show() {
    if (_animator) {
        _animator->SetTrigger(Play);
    }
}

Engine::Color EnergyAlert::ShortfallColor() {
    const EnergyAlert* alert = Instance();
    return alert ? alert->_alertColor : kAlertColor;
}

void EnergyAlert::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_animator", _animator);
    visitor("_alertColor", _alertColor);
}

}  // namespace Utils
