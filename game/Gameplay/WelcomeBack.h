#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Tasks/Task.h"
#include "game/Gameplay/AwayEarnings.h"
#include "game/Gameplay/UI/UIWelcomeBack.h"

namespace Gameplay {

// Offers what the hotel earned while the game was away (AwayEarnings, from the record's
// SaveTime) in the welcome-back popup: once the game scene is up, and each time the game comes
// back from the background. Nothing is offered on a first run (the tutorial comes first), for
// nothing earned, or while the popup is already shown. Map taps wait while it is shown.
//
// The popup's release (its button or the back key) collects: the money is added, the counter
// counts up, coins fly to it, the coins sound plays, and the game saves. An offer not yet
// collected when the game quits or goes to the background is paid before that save, so it is
// never lost, and never paid twice.
class WelcomeBack : public Engine::Component {
public:
    // [money] offered and not yet paid.
    int32_t Pending() const { return pending_; }
    // [s] how long the money counter counts up.
    static constexpr float kCountUpSeconds = 1.0f;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Waits a frame, so that the game has set its hotel up, then offers.
    Engine::Task<void> OfferAfterStart();
    void Offer();
    Engine::Task<void> ShowAsync(int32_t amount, double seconds);
    // Adds the pending money; true when there was some.
    bool Pay();
    void OnApplicationPaused(bool paused);
    void OnApplicationQuitting();

    Engine::Ref<AwayEarnings> _awayEarnings;
    Engine::Ref<UI::UIWelcomeBack> _popup;
    int32_t pending_ = 0;
    bool shown_ = false;
};

}  // namespace Gameplay
