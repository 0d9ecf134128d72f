/*
 * Displays one item's details and reports clicks on the upgrade button. UpdateData copies the
 * item's current figures into the widgets, remembers the item and then has UpdateUpgradeButton set
 * the price and the button's state. A click only raises UpgradeRequested; the listener carries out
 * the purchase and must call UpdateData again, since nothing here follows the item's level or the
 * player's money.
 */
#include "game/Gameplay/Upgrades/UI/UIUpgradePanelHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Core/GameObject.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/RewardStat.h"

namespace Gameplay::Upgrades::UI {

void UIUpgradePanelHeader::Awake() {
    if (_upgradeButton) {
        _upgradeButton->Clicked.Add(this, &UIUpgradePanelHeader::OnUpgradeClicked);
    }
}

void UIUpgradePanelHeader::UpdateData(Gameplay::Hotel*, UpgradableItem& item) {
    const int32_t level = item.Level();
    if (_descriptionLabel) {
        _descriptionLabel->SetText(item.Description());
    }
    if (_icon) {
        _icon->SetImage(item.GetIconForLevel(level).path);
    }
    if (_nameLabel) {
        _nameLabel->SetText(item.ItemName());
    }
    if (_levelLabel) {
        _levelLabel->SetText("Level " + std::to_string(level));
    }
    if (_progressBarFilled) {
        // With a step of 5, level 7 fills 2/5 of the bar and level 5 empties it again. A step
        // below 1 counts as 1, where the remainder is 0 at any level and the bar stays empty.
        const int32_t step = item.LevelStep() < 1 ? 1 : item.LevelStep();
        _progressBarFilled->SetFillAmount(static_cast<float>(level % step) /
                                          static_cast<float>(step));
    }
    const std::vector<const Stat*> stats = item.GetStats();
    for (std::size_t i = 0; i < _selectedItemsStat.size(); ++i) {
        UIItemStatInfo* row = _selectedItemsStat[i].Get();
        if (!row) {
            continue;
        }
        if (i < stats.size()) {
            const Stat& stat = *stats[i];
            // An item at level 0 is not bought yet, so its present value is shown as 0 and the
            // whole level 1 value appears as the gain. A stat worth 10 at level 1 and 12 at level
            // 2 gives 0 and 10 at level 0, then 10 and 2 at level 1.
            const int32_t current = level == 0 ? 0 : stat.CalculateCoefficient(level);
            const int32_t next = stat.CalculateCoefficient(level + 1);
            row->Setup(GetIconForStat(&stat), current, next - current);
            row->GetGameObject().SetActive(true);
        } else {
            row->GetGameObject().SetActive(false);
        }
    }
    // Must precede the call below, which reads the price from _item and returns early while it is
    // unset.
    _item = &item;
    UpdateUpgradeButton();
}

void UIUpgradePanelHeader::UpdateUpgradeButton() {
    if (!_item || !_upgradeButton) {
        return;
    }
    const int32_t price = _item->GetPriceForNextLevel();
    auto* state = ::Core::State::GamePlayState::Instance();
    // Money equal to the price is enough. Energy plays no part here: the button can be active and
    // UpgradeClick still refuse with the energy alert.
    if (!state || state->UserState().Money < price) {
        _upgradeButton->SetButtonInactive();
    } else {
        _upgradeButton->SetButtonActive();
    }
    _upgradeButton->UpdateText(std::to_string(price));
}

void UIUpgradePanelHeader::OnUpgradeClicked() {
    UpgradeRequested.Invoke();
}

// Tells the kinds apart by run-time type. Whatever is neither an energy nor a reward stat gets the
// speed icon, a null pointer included, so a new kind of stat needs its own test above the last
// return.
const Engine::AssetRef& UIUpgradePanelHeader::GetIconForStat(const Stat* stat) const {
    if (dynamic_cast<const EnergyStat*>(stat)) {
        return _energyIcon;
    }
    if (dynamic_cast<const RewardStat*>(stat)) {
        return _rewardIcon;
    }
    return _speedIcon;
}

void UIUpgradePanelHeader::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("UpgradeRequested", UpgradeRequested);
    visitor("_descriptionLabel", _descriptionLabel);
    visitor("_upgradeButton", _upgradeButton);
    visitor("_icon", _icon);
    visitor("_nameLabel", _nameLabel);
    visitor("_levelLabel", _levelLabel);
    visitor("_progressBarFilled", _progressBarFilled);
    visitor("_selectedItemsStat", _selectedItemsStat);
    visitor("_energyIcon", _energyIcon);
    visitor("_rewardIcon", _rewardIcon);
    visitor("_speedIcon", _speedIcon);
}

}  // namespace Gameplay::Upgrades::UI
