#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/UI/UserStateDisplay.h"

namespace Gameplay::UI {

// The experience bar of the heads-up display, with the hotel level beside it, showing the
// record while enabled. The maximum is not level design: the game hands it the current hotel's
// experience target through Setup; until then it is 0.
//
// A tap on the bar (a Button on it, bound to ShowHint) says what it leads to: the hint plate
// under it shows how much experience is left to the next hotel (or, in the last hotel, to its
// target) for _hintSeconds, and follows the record while it shows.
class UIExp : public UserStateDisplay {
public:
    // _maxExp = maxExp, then UpdateData with the live record (when a GamePlayState is loaded).
    void Setup(int32_t maxExp);
    int32_t MaxExp() const { return _maxExp; }

    // Bar fill = Exp / _maxExp as a float (above 1 draws a full bar; empty while the maximum is
    // 0); _levelLabel = Level + 1; _label = "Exp/max". Unset fields are skipped. The hint's text
    // follows too.
    void UpdateData(const ::Core::State::UserState& userState) override;

    // Shows the hint, fading in over 0.15 s, and hides it _hintSeconds later; a tap while it
    // shows hides it. Nothing without _hint or before Setup (no target to count down to).
    void ShowHint();
    bool HintShown() const;
    // What the hint says for this record: _nextHotelText or _lastHotelText with "{0}" the
    // experience left (never below 0), or _hotelDoneText once the last hotel's target is met.
    std::string HintText(const ::Core::State::UserState& userState) const;

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

private:
    void HideHint();

    Engine::Ref<Engine::RichTextLabel> _label;
    Engine::Ref<Engine::RichTextLabel> _levelLabel;
    Engine::Ref<Engine::CanvasImage> _filledImage;
    Engine::Ref<Engine::CanvasGroup> _hint;
    Engine::Ref<Engine::RichTextLabel> _hintLabel;
    std::string _nextHotelText = "{0} to the next hotel";
    std::string _lastHotelText = "{0} to this hotel's target";
    std::string _hotelDoneText;
    float _hintSeconds = 3.0f;  // [s] how long a tap shows the hint
    int32_t _maxExp = 0;
};

}  // namespace Gameplay::UI
