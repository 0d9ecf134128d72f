#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Tasks/Task.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Utils/PopupBase.h"
#include "game/Utils/SkeletonButton.h"

namespace Gameplay::Upgrades::UI {

// The panel of a locked area: its name, picture, the free energy building it needs and its
// price, with one button that unlocks it. While shown, the button follows every change of the
// player's money. An unlock makes the panel vanish at once, without the closing sound.
class UIUnlockPanel : public Utils::PopupBase {
public:
    UpgradableArea* Area() const { return _upgradableArea.Get(); }

    // Binds the area, fades in and waits for the release or the forced close of an unlock;
    // a close by the player plays the closing sound and starts the fade-out.
    Engine::Task<void> ShowAsync(UpgradableArea* upgradableArea);
    // The energy requirement, the price and the button, before the first showing nothing: the
    // button is active exactly when the purchase rule allows the unlock; short of energy it is
    // inactive with its caption, and the requirement's number, in the alert's colour.
    void UpdateUpgradeButton(::Core::State::UserState& userState);
    // The purchase rule's unlock of the area, in the hotel that set it up: when the free energy
    // covers its need (else the energy alert) and the money its price (else nothing), charged
    // and unlocked; then the panel closes at once.
    void Unlock();

    // The purchase rule's answer for the bound area and `money`.
    PurchaseRule::Verdict Verdict(int64_t money) const;

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void VisitMethods(Engine::MethodVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A press the button refused: short of energy, the energy alert; in any case the button
    // shakes and says what is missing.
    void OnUnlockRefused();

    Engine::Ref<Engine::RichTextLabel> _titleLabel;
    Engine::Ref<Engine::RichTextLabel> _descriptionLabel;
    Engine::Ref<Engine::CanvasImage> _iconImage;
    Engine::Ref<Engine::RichTextLabel> _priceLabel;
    Engine::Ref<Utils::SkeletonButton> _upgradeSkeletonButton;
    Engine::Ref<UpgradableArea> _upgradableArea;
};

}  // namespace Gameplay::Upgrades::UI
