/*
 * Offers the money earned while away and pays it out. Start (one frame later) and each return from
 * the background lead to Offer, which works out the amount and hands it to ShowAsync. From then on
 * pending_ holds the debt. Both the popup's release and the pause or quit handler settle it
 * through Pay, which clears it, so whichever comes first pays.
 */
#include "game/Gameplay/WelcomeBack.h"

#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "engine/Services/WallClock.h"
#include "engine/Tasks/Waits.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/UI/UICoins.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay {

void WelcomeBack::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_awayEarnings", _awayEarnings);
    visitor("_popup", _popup);
}

void WelcomeBack::Start() {
    OfferAfterStart();
}

void WelcomeBack::OnEnable() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.ApplicationPaused.Add(this, &WelcomeBack::OnApplicationPaused);
    runtime.ApplicationQuitting.Add(this, &WelcomeBack::OnApplicationQuitting);
}

void WelcomeBack::OnDisable() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.ApplicationPaused.Remove(this, &WelcomeBack::OnApplicationPaused);
    runtime.ApplicationQuitting.Remove(this, &WelcomeBack::OnApplicationQuitting);
}

Engine::Task<void> WelcomeBack::OfferAfterStart() {
    co_await Engine::NextFrame();
    Offer();
}

void WelcomeBack::Offer() {
    auto* state = ::Core::State::GamePlayState::Instance();
    Game* game = Game::Instance();
    if (shown_ || !state || !game || !game->Hotel() || !_awayEarnings || !_popup) {
        return;
    }
    const ::Core::State::UserState& record = state->UserState();
    // Only the two together mean a first run: a player at level 0 who has passed the tutorial
    // still gets an offer.
    if (record.Level == 0 && !record.TutorialPassed) {
        return;
    }
    // Without a clock reading the time away is unknown. shown_ is still false here, so the next
    // return to the game tries again.
    const std::optional<Engine::DateTime> now = Engine::WallClock::Now();
    if (!now) {
        return;
    }
    const double seconds = AwayEarnings::CountedSeconds(record.SaveTime, *now);
    const int32_t amount = _awayEarnings->EarnedFor(seconds, *game->Hotel());
    if (amount <= 0) {
        return;
    }
    Engine::Log::Info("welcome back: " + std::to_string(amount) + " money for " +
                      std::to_string(static_cast<long>(seconds)) + " s away");
    ShowAsync(amount, seconds);
}

Engine::Task<void> WelcomeBack::ShowAsync(int32_t amount, double seconds) {
    // Both are set ahead of the first wait: a pause while the popup is opening already finds the
    // amount to pay, and a return finds the offer shown.
    shown_ = true;
    pending_ = amount;
    const Engine::Ref<Game> game = Game::Instance();
    const Engine::Ref<UI::UIWelcomeBack> popup = _popup;
    game->HoldMapTaps(true);
    co_await popup->ShowAsync(amount, seconds);
    co_await popup->HandleReleaseAsync();
    if (!popup) {
        co_return;
    }
    auto* state = ::Core::State::GamePlayState::Instance();
    // Read before Pay, so that the counter starts from the old sum: with 500 money and 120 offered
    // it starts at 500 while the record already holds 620.
    const int32_t before = state ? state->UserState().Money : 0;
    // False when a pause has already paid the amount; the popup then closes without coins or
    // sound.
    if (Pay()) {
        popup->FlyCoins();
        if (auto* coins = Engine::Runtime::Current().FindFirstObjectOfType<UI::UICoins>()) {
            coins->CountUp(before, kCountUpSeconds);
        }
        if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
            sounds->PlayCoins();
        }
    }
    co_await popup->CloseAsync();
    shown_ = false;
    if (game) {
        game->HoldMapTaps(false);
        game->SaveGame();
    }
}

// Without a game state the amount stays pending, so a later call can still pay it.
bool WelcomeBack::Pay() {
    auto* state = ::Core::State::GamePlayState::Instance();
    if (pending_ <= 0 || !state) {
        return false;
    }
    state->AddMoney(pending_);
    pending_ = 0;
    return true;
}

void WelcomeBack::OnApplicationPaused(bool paused) {
    if (paused) {
        OnApplicationQuitting();
    } else {
        Offer();
    }
}

void WelcomeBack::OnApplicationQuitting() {
    Game* game = Game::Instance();
    // Pay stands first, so the money is added even when there is no hotel to save; when nothing
    // was pending, no save is made.
    if (Pay() && game && game->Hotel()) {
        game->SaveGame();
    }
}

}  // namespace Gameplay
