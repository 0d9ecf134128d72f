#include "game/Gameplay/Upgrades/UI/UIUnlockPanel.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Utils/EnergyAlert.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay::Upgrades::UI {

void UIUnlockPanel::OnEnable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Add(this, &UIUnlockPanel::UpdateUpgradeButton);
    }
}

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
    _upgradableArea = upgradableArea;
    if (_iconImage) {
        _iconImage->SetImage(upgradableArea->Icon().path);
    }
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        UpdateUpgradeButton(state->UserState());
    }
    co_await PopupBase::ShowAsync();
    co_await HandleReleaseAsync();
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
        // The button follows the money alone: a press short of energy is answered by the alert.
        if (PurchaseRule::JudgeUnlock(true, price, 0, userState.Money, 0).moneyShort > 0) {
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
        ForceClose();
    }
}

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
