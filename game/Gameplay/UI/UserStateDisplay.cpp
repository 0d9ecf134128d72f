/*
 * Registers the pure virtual UpdateData through a member pointer, so the derived display's
 * override receives both the first push on enable and the later changes.
 */
#include "game/Gameplay/UI/UserStateDisplay.h"

#include "game/Core/State/GamePlayState.h"

namespace Gameplay::UI {

using ::Core::State::GamePlayState;

void UserStateDisplay::OnEnable() {
    if (GamePlayState* state = GamePlayState::Instance()) {
        state->UserStateChanged.Add(this, &UserStateDisplay::UpdateData);
        UpdateData(state->UserState());
    }
}

void UserStateDisplay::OnDisable() {
    if (GamePlayState* state = GamePlayState::Instance()) {
        state->UserStateChanged.Remove(this, &UserStateDisplay::UpdateData);
    }
}

}  // namespace Gameplay::UI
