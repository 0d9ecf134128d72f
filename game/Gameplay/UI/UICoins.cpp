/*
 * Writes the Money of a given user record into a text label, and does nothing while no label is
 * set.
 */
#include "game/Gameplay/UI/UICoins.h"

#include <string>

namespace Gameplay::UI {

void UICoins::UpdateData(const ::Core::State::UserState& userState) {
    if (_label) {
        _label->SetText(std::to_string(userState.Money));
    }
}

void UICoins::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_label", _label);
}

}  // namespace Gameplay::UI
