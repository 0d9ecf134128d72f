/*
 * Shows what a locked area costs and carries out its unlock. ShowAsync binds the area and fills
 * the labels, and while the panel is enabled each UserStateChanged refreshes them through
 * UpdateUpgradeButton. The button's look and the answer to a refused press both come from Verdict,
 * so they follow the same rule; Unlock instead relies on the verdict that comes back with the
 * purchase. A successful unlock force-closes the panel, and ShowAsync, waiting for the release,
 * then has to tell that ending from a close by the player.
 */
#include "game/Gameplay/Upgrades/UI/UIUnlockPanel.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/UI/UICelebration.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanelHeader.h"
#include "game/Utils/EnergyAlert.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay::Upgrades::UI {

// Each Add here has its matching Remove in OnDisable, so a disabled panel hears neither money
// changes nor refused presses.
void UIUnlockPanel::OnEnable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Add(this, &UIUnlockPanel::UpdateUpgradeButton);
    }
    if (_upgradeSkeletonButton) {
        _upgradeSkeletonButton->Refused.Add(this, &UIUnlockPanel::OnUnlockRefused);
    }
}

void UIUnlockPanel::OnDisable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Remove(this, &UIUnlockPanel::UpdateUpgradeButton);
    }
    if (_upgradeSkeletonButton) {
        _upgradeSkeletonButton->Refused.Remove(this, &UIUnlockPanel::OnUnlockRefused);
    }
}

Engine::Task<void> UIUnlockPanel::ShowAsync(UpgradableArea* upgradableArea) {
    if (_titleLabel) {
        _titleLabel->SetText(upgradableArea->AreaName());
    }
    // Must be bound before the refresh below, since UpdateUpgradeButton returns at once while no
    // area is set.
    _upgradableArea = upgradableArea;
    if (_iconImage) {
        _iconImage->SetImage(upgradableArea->Icon().path);
    }
    // Refreshed by hand so that the price and the button are right before the fade-in, without
    // waiting for the next UserStateChanged.
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        UpdateUpgradeButton(state->UserState());
    }
    co_await PopupBase::ShowAsync();
    co_await HandleReleaseAsync();
    // After an unlock ForceClose has already hidden the object, so an object that is still active
    // means the player closed the panel.
    if (GetGameObject().ActiveSelf()) {
        if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
            sounds->PlayCloseRoom();
        }
        Close();
    }
}

// Needs a bound area, which it dereferences unchecked; both callers here test _upgradableArea
// first.
PurchaseRule::Verdict UIUnlockPanel::Verdict(int64_t money) const {
    const UpgradableArea& area = *_upgradableArea;
    const Gameplay::Hotel* hotel = area.Context();
    if (hotel && hotel->EnergyRoom()) {
        return PurchaseRule::ForUnlock(*hotel, area, money);
    }
    // Outside a hotel only the money can be told.
    return PurchaseRule::JudgeUnlock(area.Locked(), area.UnlockPrice(), 0, money, 0);
}

void UIUnlockPanel::UpdateUpgradeButton(::Core::State::UserState& userState) {
    if (!_upgradableArea) {
        return;
    }
    const PurchaseRule::Verdict verdict = Verdict(userState.Money);
    const bool energyShort = verdict.refusal == PurchaseRule::Refusal::Energy;
    if (_descriptionLabel) {
        // The number of the energy it needs turns to the alert's colour while it is short.
        const std::string color =
            energyShort ? Utils::EnergyAlert::ShortfallColor().ToHex().substr(0, 7) : "#16161C";
        // The cut to 7 characters keeps '#' and six digits, the same form as "#16161C", and drops
        // whatever ToHex adds after them. With a need of 12 and enough energy the tag reads
        // "<color=#16161C>12</color>".
        _descriptionLabel->SetText("You will need   <sprite=0> <color=" + color + ">" +
                                   std::to_string(_upgradableArea->UnlockEnergy()) +
                                   "</color> to build the room");
    }
    if (_upgradeSkeletonButton) {
        if (verdict.Allowed()) {
            _upgradeSkeletonButton->SetButtonActive();
        } else {
            _upgradeSkeletonButton->SetButtonInactive();
        }
        // Coloured after the active or inactive call, so that this colour has the last word on the
        // caption.
        if (energyShort) {
            _upgradeSkeletonButton->SetCaptionColor(Utils::EnergyAlert::ShortfallColor());
        }
    }
    if (_priceLabel) {
        _priceLabel->SetText(std::to_string(_upgradableArea->UnlockPrice()));
    }
}

// Does nothing unless the game state, the area, its hotel and that hotel's energy room all exist.
// The verdict checked afterwards is the one returned by the purchase, not the one last drawn on
// the button. Refusals other than energy end silently here.
void UIUnlockPanel::Unlock() {
    auto* state = ::Core::State::GamePlayState::Instance();
    UpgradableArea* area = _upgradableArea.Get();
    Gameplay::Hotel* hotel = area ? area->Context() : nullptr;
    if (!state || !hotel || !hotel->EnergyRoom()) {
        return;
    }
    const PurchaseRule::Outcome outcome = PurchaseRule::Unlock(*hotel, *area, *state);
    if (outcome.verdict.refusal == PurchaseRule::Refusal::Energy) {
        if (auto* alert = Utils::EnergyAlert::Instance()) {
            alert->Show();
        }
    }
    if (outcome.verdict.Allowed()) {
        if (auto* celebration = Gameplay::UI::UICelebration::Instance()) {
            celebration->PlayBuilt(area->GetTransform());
        }
        ForceClose();
    }
}

// Judges again with the money of this moment, as the press carries no reason with it. The wording
// comes from the upgrade panel's header, so both panels name a shortfall alike.
void UIUnlockPanel::OnUnlockRefused() {
    auto* state = ::Core::State::GamePlayState::Instance();
    if (!_upgradableArea || !_upgradeSkeletonButton || !state) {
        return;
    }
    const PurchaseRule::Verdict verdict = Verdict(state->UserState().Money);
    if (verdict.refusal == PurchaseRule::Refusal::Energy) {
        if (auto* alert = Utils::EnergyAlert::Instance()) {
            alert->Show();
        }
    }
    _upgradeSkeletonButton->Refuse(UIUpgradePanelHeader::ShortfallText(verdict));
}

// _upgradableArea is left out because ShowAsync sets it on each showing.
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
