#pragma once

#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Events/Event.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/Stat.h"
#include "game/Gameplay/Upgrades/UI/UIItemStatInfo.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/SkeletonButton.h"

namespace Gameplay {
class Hotel;
}

namespace Gameplay::Upgrades::UI {

// The upgrade panel's details of the selected item: name, description, icon, level, progress
// inside the current stage, one row per stat and the upgrade button captioned with the price.
class UIUpgradePanelHeader : public Engine::Component {
public:
    // Raised when the upgrade button is clicked.
    Engine::Event<> UpgradeRequested;
    // Raised when the upgrade button refused a press (it is inactive: money or energy short,
    // or the highest level).
    Engine::Event<> UpgradeRefused;

    Utils::SkeletonButton* UpgradeButton() const { return _upgradeButton.Get(); }
    UpgradableItem* Item() const { return _item.Get(); }

    // The display depends on the item only. Rows beyond the item's stats are hidden; a row
    // shows 0 now at level 0.
    void UpdateData(Gameplay::Hotel* hotel, UpgradableItem& item);
    // Captioned with the price of the next level; active exactly when the purchase rule allows
    // it. Short of energy it is inactive with its caption in the alert's colour, as is the
    // energy stat's "what the next level adds"; short of money only, inactive; at the highest
    // level inactive and captioned kHighestLevelCaption. Only UpdateData calls it: money
    // arriving while the panel is open does not wake the button.
    void UpdateUpgradeButton();
    // The purchase rule's answer for the item shown, in the hotel of the last UpdateData.
    PurchaseRule::Verdict Verdict() const;
    static constexpr const char* kHighestLevelCaption = "Max";
    void OnUpgradeClicked();
    void OnUpgradeRefused();
    // What a refused purchase misses, for the refused button to say: "Need 12 more
    // <sprite=0>" (money, the coin), "Need 3 more <sprite=1>" (energy), or both; the empty text
    // when nothing is missing.
    static std::string ShortfallText(const PurchaseRule::Verdict& verdict);
    const Engine::AssetRef& GetIconForStat(const Stat* stat) const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Listens to the upgrade button's clicks.
    void Awake() override;

private:
    Engine::Ref<Engine::RichTextLabel> _descriptionLabel;
    Engine::Ref<Utils::SkeletonButton> _upgradeButton;
    Engine::Ref<Engine::CanvasImage> _icon;
    Engine::Ref<Engine::RichTextLabel> _nameLabel;
    Engine::Ref<Engine::RichTextLabel> _levelLabel;
    Engine::Ref<Engine::CanvasImage> _progressBarFilled;
    std::vector<Engine::Ref<UIItemStatInfo>> _selectedItemsStat;
    Engine::AssetRef _energyIcon{Engine::AssetKind::Image};
    Engine::AssetRef _rewardIcon{Engine::AssetKind::Image};
    Engine::AssetRef _speedIcon{Engine::AssetKind::Image};
    Engine::Ref<UpgradableItem> _item;
    Engine::Ref<Gameplay::Hotel> _hotel;
};

}  // namespace Gameplay::Upgrades::UI
