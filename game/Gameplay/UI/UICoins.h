#pragma once

#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/UI/UserStateDisplay.h"

namespace Gameplay::UI {

// The money counter of the heads-up display: the record's Money while enabled.
class UICoins : public UserStateDisplay {
public:
    // _label = Money as a plain integer.
    void UpdateData(const ::Core::State::UserState& userState) override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::RichTextLabel> _label;
};

}  // namespace Gameplay::UI
