/*
 * Keeps the money label on the record's amount, and lets CountUp take the label over for a while:
 * UpdateData writes nothing until Update has brought the count to its end.
 */
#include "game/Gameplay/UI/UICoins.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Core/State/GamePlayState.h"

namespace Gameplay::UI {

void UICoins::UpdateData(const ::Core::State::UserState& userState) {
    if (!counting_) {
        Show(userState.Money);
    }
}

void UICoins::CountUp(int32_t from, float seconds) {
    counting_ = true;
    countFrom_ = from;
    countSeconds_ = std::max(seconds, 0.0f);
    counted_ = 0.0f;
    Show(from);
}

void UICoins::Update(float deltaTime) {
    if (!counting_) {
        return;
    }
    auto* state = ::Core::State::GamePlayState::Instance();
    // Read afresh each frame, so money that changes during the count moves its end. Without a
    // state the target equals countFrom_ and the count stops at once.
    const int32_t target = state ? state->UserState().Money : countFrom_;
    counted_ += deltaTime;
    // Also keeps a countSeconds_ of 0 away from the division below.
    if (counted_ >= countSeconds_ || target <= countFrom_) {
        counting_ = false;
        Show(target);
        return;
    }
    // Eased out, so the last coins arrive slowly.
    const double t = counted_ / countSeconds_;
    // Halfway, t = 0.5 gives 0.75: from 100 to 200 the label reads 175.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    Show(countFrom_ + static_cast<int64_t>(
                          std::floor(eased * static_cast<double>(int64_t{target} - countFrom_))));
}

void UICoins::Show(int64_t money) {
    if (_label) {
        _label->SetText(std::to_string(money));
    }
}

void UICoins::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_label", _label);
}

}  // namespace Gameplay::UI
