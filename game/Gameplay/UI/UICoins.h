#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Core/State/UserState.h"

namespace Gameplay::UI {

// The money counter of the heads-up display. While enabled it listens to
// GamePlayState::UserStateChanged (added and refreshed on enable, removed on disable), so it
// shows the record's Money from the moment it is enabled.
class UICoins : public Engine::Component {
public:
    // _label = Money as a plain integer.
    void UpdateData(const ::Core::State::UserState& userState);

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::RichTextLabel> _label;
};

}  // namespace Gameplay::UI
