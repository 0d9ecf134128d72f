/*
 * Runs the settings panel as a coroutine: Open checks that it can start, HandlePanel holds the map
 * taps, shows the panel, waits for its release and closes it, and a tutorial replay may follow.
 * shown_ keeps a second panel from opening over the first, and replaying_ keeps a second replay
 * from starting. CanReplayTutorial is asked twice, once to offer the replay and again just before
 * it starts, since money, energy or the hotel may have changed in between.
 */
#include "game/Gameplay/SettingsMenu.h"

#include <cstdint>

#include "engine/Services/Log.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay {

void SettingsMenu::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_panel", _panel);
}

void SettingsMenu::VisitMethods(Engine::MethodVisitor& visitor) {
    Component::VisitMethods(visitor);
    visitor("Open", this, &SettingsMenu::Open);
}

void SettingsMenu::Open() {
    if (shown_) {
        return;
    }
    if (!_panel || !Game::Instance()) {
        Engine::Log::Error("SettingsMenu: no settings panel or no game to open it over");
        return;
    }
    HandlePanel();
}

// Open does not wait for this task. The game and panel are held as Refs and tested again after the
// waits, because either can be destroyed while the coroutine is suspended.
Engine::Task<void> SettingsMenu::HandlePanel() {
    shown_ = true;
    const Engine::Ref<Game> game = Game::Instance();
    const Engine::Ref<UI::UISettingsPanel> panel = _panel;
    game->HoldMapTaps(true);
    panel->SetTutorialAvailable(CanReplayTutorial());
    if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
        sounds->PlayRoomClick();
    }
    co_await panel->ShowAsync();
    co_await panel->HandleReleaseAsync();
    if (!panel) {
        co_return;
    }
    if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
        sounds->PlayCloseRoom();
    }
    co_await panel->CloseAsync();
    // Cleared only once the closing has finished, so an Open during it does nothing.
    shown_ = false;
    if (!game) {
        co_return;
    }
    // The taps are released before a replay starts, so the tutorial does not run under this menu's
    // hold.
    game->HoldMapTaps(false);
    if (panel && panel->TakeTutorialRequest()) {
        PlayTutorialAgain();
    }
}

bool SettingsMenu::CanReplayTutorial() const {
    const Game* game = Game::Instance();
    auto* state = ::Core::State::GamePlayState::Instance();
    const Hotel* hotel = game ? game->Hotel() : nullptr;
    if (replaying_ || !state || !hotel || !game->Tutorial() || !hotel->EnergyRoom() ||
        hotel->Rooms().empty()) {
        return false;
    }
    const ::Core::State::UserState& record = state->UserState();
    if (record.Level == 0 && !record.TutorialPassed) {
        return false;  // the first run's tutorial comes, or plays now
    }
    const Upgrades::Rooms::Room* room = hotel->Rooms().front().Get();
    const Upgrades::EnergyRoom* energy = hotel->EnergyRoom();
    if (!room || room->Locked() || energy->Locked() || room->UpgradableItems().empty() ||
        energy->UpgradableItems().empty()) {
        return false;
    }
    const Upgrades::UpgradableItem& item = *room->UpgradableItems().front();
    const Upgrades::UpgradableItem& generator = *energy->UpgradableItems().front();
    constexpr int32_t kMax = Upgrades::UpgradableItem::kMaxLevel;
    // Leaves room for two more levels on the room's item and one on the generator. If kMaxLevel
    // were 10, the item could stand at 1 to 8 and the generator at 9 at most.
    if (item.Level() < 1 || item.Level() > kMax - 2 || generator.Level() > kMax - 1) {
        return false;
    }
    // Widening the first price makes the whole sum 64-bit. Prices of 100 and 150 for the item's
    // next two levels and 80 for the generator need 330 money.
    const int64_t cost = int64_t{item.GetPriceForNextLevel()} +
                         item.GetUpgradePriceForLevel(item.Level() + 1) +
                         generator.GetPriceForNextLevel();
    // The next level's need is counted for both levels: a need of 3 asks for 6 free energy. An
    // item without a need counts as 0.
    const int64_t need = Upgrades::PurchaseRule::EnergyNeedForUpgrade(item).value_or(0);
    return record.Money >= cost && energy->GetFreeEnergy() >= 2 * need;
}

void SettingsMenu::PlayTutorialAgain() {
    if (CanReplayTutorial()) {
        ReplayTutorial();
    }
}

Engine::Task<void> SettingsMenu::ReplayTutorial() {
    Engine::Log::Info("tutorial: played again from the settings");
    replaying_ = true;
    const Engine::Ref<Game> game = Game::Instance();
    // Neither pointer is tested here: PlayTutorialAgain has just had CanReplayTutorial confirm
    // both the game and its tutorial.
    const Engine::Ref<Tutorials::Tutorial> tutorial = game->Tutorial();
    co_await tutorial->PlayTutorialAsync();
    replaying_ = false;
    // The game may have gone while the tutorial played; then nothing is saved.
    if (game) {
        game->SaveGame();
    }
}

}  // namespace Gameplay
