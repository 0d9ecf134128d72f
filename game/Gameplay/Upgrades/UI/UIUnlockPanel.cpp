/*
 * Runs the unlock panel from showing an area to buying it or closing. ShowAsync binds the area and
 * then waits, while Unlock, called by name through the visited methods, may run during that wait.
 * Money changes reach the price button through an event that is subscribed to only while the panel
 * is enabled. Both ways of closing end the same wait, and the panel's active flag tells them
 * apart.
 */
#include "game/Gameplay/Upgrades/UI/UIUnlockPanel.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Utils/EnergyAlert.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay::Upgrades::UI {

void UIUnlockPanel::OnEnable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Add(this, &UIUnlockPanel::UpdateUpgradeButton);
    }
}

// Mirrors OnEnable with the same object and method, so repeated showings do not pile up
// subscriptions.
void UIUnlockPanel::OnDisable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Remove(this, &UIUnlockPanel::UpdateUpgradeButton);
    }
}

Engine::Task<void> UIUnlockPanel::ShowAsync(UpgradableArea* upgradableArea) {
    if (_titleLabel) {
        _titleLabel->SetText(upgradableArea->AreaName());
    }
    if (_descriptionLabel) {
        _descriptionLabel->SetText("You will need   <sprite=0> <color=#16161C>" +
                                   std::to_string(upgradableArea->UnlockEnergy()) +
                                   "</color> to build the room");
    }
    // Must be bound before the button update below, which returns early without an area.
    _upgradableArea = upgradableArea;
    if (_iconImage) {
        _iconImage->SetImage(upgradableArea->Icon().path);
    }
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        // The event reports later changes only, so the button and price are set once by hand for
        // the new area.
        UpdateUpgradeButton(state->UserState());
    }
    co_await PopupBase::ShowAsync();
    co_await HandleReleaseAsync();
    // An unlock has already hidden the panel by this point, so the closing sound and fade are for
    // the player's own close.
    if (GetGameObject().ActiveSelf()) {
        if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
            sounds->PlayCloseRoom();
        }
        Close();
    }
}

void UIUnlockPanel::UpdateUpgradeButton(::Core::State::UserState& userState) {
    if (!_upgradableArea) {
        return;
    }
    const int32_t price = _upgradableArea->UnlockPrice();
    if (_upgradeSkeletonButton) {
        // Having exactly the price is enough: at a price of 500, 499 leaves the button inactive
        // and 500 activates it.
        if (userState.Money < price) {
            _upgradeSkeletonButton->SetButtonInactive();
        } else {
            _upgradeSkeletonButton->SetButtonActive();
        }
    }
    if (_priceLabel) {
        _priceLabel->SetText(std::to_string(price));
    }
}

void UIUnlockPanel::Unlock() {
    Game* game = Game::Instance();
    auto* state = ::Core::State::GamePlayState::Instance();
    UpgradableArea* area = _upgradableArea.Get();
    // Everything needed is checked before any money moves, so a missing piece leaves the player's
    // state untouched.
    if (!game || !game->Hotel() || !game->Hotel()->EnergyRoom() || !state || !area) {
        return;
    }
    const int32_t free = game->Hotel()->EnergyRoom()->GetFreeEnergy();
    // Energy is tested before payment, so a shortage costs nothing. Free energy equal to the need
    // passes.
    if (free < area->UnlockEnergy()) {
        if (auto* alert = Utils::EnergyAlert::Instance()) {
            alert->Show();
        }
        return;
    }
    // The payment itself decides, whatever the button shows; when it is refused the area stays
    // locked and the panel open.
    if (!state->RemoveMoney(area->UnlockPrice())) {
        return;
    }
    area->Unlock();
    game->UpdateEnergyLabel();
    ForceClose();
}

// The bound area is left out, as ShowAsync supplies it at run time.
void UIUnlockPanel::VisitFields(Engine::FieldVisitor& visitor) {
    PopupBase::VisitFields(visitor);
    visitor("_titleLabel", _titleLabel);
    visitor("_descriptionLabel", _descriptionLabel);
    visitor("_iconImage", _iconImage);
    visitor("_priceLabel", _priceLabel);
    visitor("_upgradeSkeletonButton", _upgradeSkeletonButton);
}

void UIUnlockPanel::VisitMethods(Engine::MethodVisitor& visitor) {
    PopupBase::VisitMethods(visitor);
    visitor("Unlock", this, &UIUnlockPanel::Unlock);
}

}  // namespace Gameplay::Upgrades::UI
