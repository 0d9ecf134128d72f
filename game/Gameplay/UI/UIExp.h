#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Core/State/UserState.h"

namespace Gameplay::UI {

// The experience bar of the heads-up display, with the hotel level beside it. It listens to
// GamePlayState::UserStateChanged like UICoins (added and refreshed on enable, removed on
// disable). The maximum is not level design: the game hands it the current hotel's experience
// target through Setup; until then it is 0.
class UIExp : public Engine::Component {
public:
    // _maxExp = maxExp, then UpdateData with the live record (when a GamePlayState is loaded).
    void Setup(int32_t maxExp);
    int32_t MaxExp() const { return _maxExp; }

    // Bar fill = Exp / _maxExp as a float (above 1 draws a full bar; empty while the maximum is
    // 0); _levelLabel = Level + 1; _label = "Exp/max". Unset fields are skipped.
    void UpdateData(const ::Core::State::UserState& userState);

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::RichTextLabel> _label;
    Engine::Ref<Engine::RichTextLabel> _levelLabel;
    Engine::Ref<Engine::CanvasImage> _filledImage;
    int32_t _maxExp = 0;
};

}  // namespace Gameplay::UI
