#include "game/Gameplay/UI/UICoins.h"

#include <string>

#include "game/Core/State/GamePlayState.h"

namespace Gameplay::UI {

using ::Core::State::GamePlayState;

void UICoins::UpdateData(const ::Core::State::UserState& userState) {
    if (_label) {
        _label->SetText(std::to_string(userState.Money));
    }
}

void UICoins::OnEnable() {
    if (GamePlayState* state = GamePlayState::Instance()) {
        state->UserStateChanged.Add(this, &UICoins::UpdateData);
        UpdateData(state->UserState());
    }
}

void UICoins::OnDisable() {
    if (GamePlayState* state = GamePlayState::Instance()) {
        state->UserStateChanged.Remove(this, &UICoins::UpdateData);
    }
}

void UICoins::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_label", _label);
}

}  // namespace Gameplay::UI
