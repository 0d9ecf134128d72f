#pragma once

#include "engine/Core/Component.h"
#include "game/Core/State/UserState.h"

namespace Gameplay::UI {

// A display of the player record on the heads-up display. While enabled it listens to
// GamePlayState::UserStateChanged (added and refreshed on enable, removed on disable), so it
// shows the record from the moment it is enabled. Without a GamePlayState loaded it shows
// nothing and listens to nothing.
class UserStateDisplay : public Engine::Component {
public:
    // Shows the record.
    virtual void UpdateData(const ::Core::State::UserState& userState) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Gameplay::UI
