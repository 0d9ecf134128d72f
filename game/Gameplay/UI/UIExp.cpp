/*
 * Shows experience as a bar, a level number and a text such as "30/120". Setup stores the maximum
 * and redraws at once if a GamePlayState exists; UpdateData reuses that maximum on later calls and
 * skips each view that is not set.
 */
#include "game/Gameplay/UI/UIExp.h"

#include <string>

#include "game/Core/State/GamePlayState.h"

namespace Gameplay::UI {

using ::Core::State::GamePlayState;

void UIExp::Setup(int32_t maxExp) {
    _maxExp = maxExp;
    if (GamePlayState* state = GamePlayState::Instance()) {
        UpdateData(state->UserState());
    }
}

void UIExp::UpdateData(const ::Core::State::UserState& userState) {
    // With 30 of 120 the fill is 0.25; the casts keep the division from being cut to a whole
    // number.
    if (_filledImage) {
        // A maximum of 0 would divide by zero: the bar stays empty until Setup.
        const float fill =
            _maxExp == 0 ? 0.0f : static_cast<float>(userState.Exp) / static_cast<float>(_maxExp);
        _filledImage->SetFillAmount(fill);
    }
    if (_levelLabel) {
        // A stored level of 0 is shown as 1. The value is widened before the addition, so adding 1
        // cannot overflow 32 bits.
        _levelLabel->SetText(std::to_string(static_cast<int64_t>(userState.Level) + 1));
    }
    if (_label) {
        _label->SetText(std::to_string(userState.Exp) + "/" + std::to_string(_maxExp));
    }
}

void UIExp::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_label", _label);
    visitor("_levelLabel", _levelLabel);
    visitor("_filledImage", _filledImage);
}

}  // namespace Gameplay::UI
