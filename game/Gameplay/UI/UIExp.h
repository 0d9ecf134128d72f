#pragma once

#include <cstdint>

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/UI/UserStateDisplay.h"

namespace Gameplay::UI {

// The experience bar of the heads-up display, with the hotel level beside it, showing the
// record while enabled. The maximum is not level design: the game hands it the current hotel's
// experience target through Setup; until then it is 0.
class UIExp : public UserStateDisplay {
public:
    // _maxExp = maxExp, then UpdateData with the live record (when a GamePlayState is loaded).
    void Setup(int32_t maxExp);
    int32_t MaxExp() const { return _maxExp; }

    // Bar fill = Exp / _maxExp as a float (above 1 draws a full bar; empty while the maximum is
    // 0); _levelLabel = Level + 1; _label = "Exp/max". Unset fields are skipped.
    void UpdateData(const ::Core::State::UserState& userState) override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::RichTextLabel> _label;
    Engine::Ref<Engine::RichTextLabel> _levelLabel;
    Engine::Ref<Engine::CanvasImage> _filledImage;
    int32_t _maxExp = 0;
};

}  // namespace Gameplay::UI
