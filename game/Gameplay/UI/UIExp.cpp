/*
 * Draws the experience bar, the level and the figures from the record, and runs the hint plate
 * that a tap opens and closes. Setup supplies the maximum that the bar, the figures and the hint
 * all count against. ShowHint writes the hint's text and starts both of its fades at once; from
 * then on UpdateData rewrites the text while the plate is active. The plate's own active flag is
 * the state of the hint, so the end of the fade-out and HideHint both clear it.
 */
#include "game/Gameplay/UI/UIExp.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/Core/GameObject.h"
#include "engine/Tween/Tweens.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"

namespace Gameplay::UI {
namespace {

constexpr float kHintFadeIn = 0.15f;  // [s]
constexpr float kHintFadeOut = 0.3f;  // [s]
constexpr std::string_view kLeftMark = "{0}";

}  // namespace

using ::Core::State::GamePlayState;

void UIExp::Setup(int32_t maxExp) {
    _maxExp = maxExp;
    if (GamePlayState* state = GamePlayState::Instance()) {
        UpdateData(state->UserState());
    }
}

void UIExp::UpdateData(const ::Core::State::UserState& userState) {
    if (_filledImage) {
        // A maximum of 0 would divide by zero: the bar stays empty until Setup.
        const float fill =
            _maxExp == 0 ? 0.0f : static_cast<float>(userState.Exp) / static_cast<float>(_maxExp);
        _filledImage->SetFillAmount(fill);
    }
    if (_levelLabel) {
        // The record's level counts from 0, so a stored 0 reads as 1. Widening comes before the
        // addition, so a 32-bit level at its largest cannot overflow.
        _levelLabel->SetText(std::to_string(static_cast<int64_t>(userState.Level) + 1));
    }
    if (_label) {
        _label->SetText(std::to_string(userState.Exp) + "/" + std::to_string(_maxExp));
    }
    if (_hintLabel && HintShown()) {
        _hintLabel->SetText(HintText(userState));
    }
}

std::string UIExp::HintText(const ::Core::State::UserState& userState) const {
    // With a maximum of 100 and an Exp of 130 the difference is -30, which becomes 0.
    const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(_maxExp) - userState.Exp);
    const bool next = Upgrades::PurchaseRule::LeadsToNextHotel(userState.Level);
    // An empty _hotelDoneText falls through to _lastHotelText, which then shows 0 left.
    if (left == 0 && !next && !_hotelDoneText.empty()) {
        return _hotelDoneText;
    }
    std::string text = next ? _nextHotelText : _lastHotelText;
    // The first mark alone is replaced; a text without one is shown as written.
    if (const std::size_t at = text.find(kLeftMark); at != std::string::npos) {
        text.replace(at, kLeftMark.size(), std::to_string(left));
    }
    return text;
}

bool UIExp::HintShown() const {
    return _hint && _hint->GetGameObject().ActiveSelf();
}

void UIExp::ShowHint() {
    GamePlayState* state = GamePlayState::Instance();
    if (!_hint || !state || _maxExp <= 0) {
        return;
    }
    if (HintShown()) {
        HideHint();
        return;
    }
    if (_hintLabel) {
        _hintLabel->SetText(HintText(state->UserState()));
    }
    Engine::CanvasGroup& group = *_hint;
    Engine::Tweens::KillTweensOf(group);
    group.SetAlpha(0.0f);
    group.GetGameObject().SetActive(true);
    Engine::Tweens::Fade(group, 1.0f, kHintFadeIn);
    const Engine::Ref<Engine::CanvasGroup> hint = _hint;
    // The delay runs from the tap, so the fade-out ends at _hintSeconds: with 3 s it waits 2.7 s
    // and fades for 0.3 s. A very short _hintSeconds still waits out the fade-in of 0.15 s, so the
    // two fades do not overlap.
    Engine::Tweens::Fade(group, 0.0f, kHintFadeOut)
        .SetDelay(std::max(_hintSeconds - kHintFadeOut, kHintFadeIn))
        .OnComplete([hint] {
            if (hint) {
                hint->GetGameObject().SetActive(false);
            }
        });
}

void UIExp::HideHint() {
    if (!_hint) {
        return;
    }
    Engine::Tweens::KillTweensOf(*_hint);
    _hint->GetGameObject().SetActive(false);
}

void UIExp::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_label", _label);
    visitor("_levelLabel", _levelLabel);
    visitor("_filledImage", _filledImage);
    visitor("_hint", _hint);
    visitor("_hintLabel", _hintLabel);
    visitor("_nextHotelText", _nextHotelText);
    visitor("_lastHotelText", _lastHotelText);
    visitor("_hotelDoneText", _hotelDoneText);
    visitor("_hintSeconds", _hintSeconds);
}

void UIExp::VisitMethods(Engine::MethodVisitor& visitor) {
    Engine::Component::VisitMethods(visitor);
    visitor("ShowHint", this, &UIExp::ShowHint);
}

}  // namespace Gameplay::UI
