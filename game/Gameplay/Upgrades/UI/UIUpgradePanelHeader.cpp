/*
 * Shows one UpgradableItem in the upgrade panel and keeps the button in line with the purchase
 * rule. UpdateData writes the texts, icon, progress and stat rows, remembers the item and hotel,
 * and ends in UpdateUpgradeButton, which asks Verdict for the price and the reason of a refusal.
 * Button presses go the other way: they are passed on as UpgradeRequested or UpgradeRefused, and
 * the listeners do the buying. Nothing here changes the level or the money.
 */
#include "game/Gameplay/Upgrades/UI/UIUpgradePanelHeader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Core/GameObject.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyStat.h"
#include "game/Gameplay/Upgrades/RewardStat.h"
#include "game/Utils/EnergyAlert.h"

namespace Gameplay::Upgrades::UI {
namespace {

// A stat row's "what the next level adds", kept in range for figures near the 32-bit limits.
int32_t Difference(int32_t next, int32_t current) {
    // The subtraction runs in 64 bits because it can leave the 32-bit range: 2147483647 - (-1)
    // gives 2147483648, which is clamped back to 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{next} - current,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void UIUpgradePanelHeader::Awake() {
    if (_upgradeButton) {
        _upgradeButton->Clicked.Add(this, &UIUpgradePanelHeader::OnUpgradeClicked);
        _upgradeButton->Refused.Add(this, &UIUpgradePanelHeader::OnUpgradeRefused);
    }
}

void UIUpgradePanelHeader::UpdateData(Gameplay::Hotel* hotel, UpgradableItem& item) {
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
        // A step below 1 counts as 1, which also keeps the modulo from dividing by zero. With step
        // 5, level 7 fills 2/5 = 0.4 of the bar, and level 10 starts again at 0.
        const int32_t step = item.LevelStep() < 1 ? 1 : item.LevelStep();
        _progressBarFilled->SetFillAmount(static_cast<float>(level % step) /
                                          static_cast<float>(step));
    }
    const std::vector<const Stat*> stats = item.GetStats();
    // Rows and stats are paired by index. Stats beyond the last row are not shown, and an unset
    // row leaves its stat without a display.
    for (std::size_t i = 0; i < _selectedItemsStat.size(); ++i) {
        UIItemStatInfo* row = _selectedItemsStat[i].Get();
        if (!row) {
            continue;
        }
        if (i < stats.size()) {
            const Stat& stat = *stats[i];
            // An item at level 0 is not bought yet, so its row starts from 0 and the difference
            // shown is the whole value of level 1.
            const int32_t current = level == 0 ? 0 : stat.CalculateCoefficient(level);
            // The highest level has no next one to add anything.
            const int32_t next =
                level < UpgradableItem::kMaxLevel ? stat.CalculateCoefficient(level + 1) : current;
            row->Setup(GetIconForStat(&stat), current, Difference(next, current));
            row->GetGameObject().SetActive(true);
        } else {
            row->GetGameObject().SetActive(false);
        }
    }
    // Both must be stored before the button update, which judges the remembered item in the
    // remembered hotel and would otherwise answer for the previous selection.
    _item = &item;
    _hotel = hotel;
    UpdateUpgradeButton();
}

// Needs an item: UpdateUpgradeButton checks for one first, and other callers must have run
// UpdateData. Without a game state the money counts as 0.
PurchaseRule::Verdict UIUpgradePanelHeader::Verdict() const {
    auto* state = ::Core::State::GamePlayState::Instance();
    const int64_t money = state ? state->UserState().Money : 0;
    const Gameplay::Hotel* hotel = _hotel.Get();
    const UpgradableArea* area = hotel ? PurchaseRule::AreaOf(*hotel, *_item) : nullptr;
    // The full rule needs the area that holds the item and a hotel with an energy room. A found
    // area implies a hotel, so the pointer needs no test of its own.
    if (area && hotel->EnergyRoom()) {
        return PurchaseRule::ForUpgrade(*hotel, *area, *_item, money);
    }
    // Outside a hotel only the money and the level can be told.
    PurchaseRule::Offer offer;
    // Presenting the offer as one of the energy room keeps energy out of the judgement, since that
    // room is never refused for lack of it.
    offer.energyRoom = true;
    offer.level = _item->Level();
    offer.price = _item->GetPriceForNextLevel();
    return PurchaseRule::JudgeUpgrade(offer, money, 0);
}

void UIUpgradePanelHeader::UpdateUpgradeButton() {
    if (!_item || !_upgradeButton) {
        return;
    }
    const PurchaseRule::Verdict verdict = Verdict();
    const bool energyShort = verdict.refusal == PurchaseRule::Refusal::Energy;
    const Stat* energyStat = _item->FirstEnergyStat();
    const std::vector<const Stat*> stats = _item->GetStats();
    // Runs ahead of the early return for the highest level, so that a mark left by the previous
    // item is cleared there too. Comparing pointers works because GetStats hands out the item's
    // own records, not copies. Without an energy stat no row matches.
    for (std::size_t i = 0; i < _selectedItemsStat.size() && i < stats.size(); ++i) {
        if (UIItemStatInfo* row = _selectedItemsStat[i].Get()) {
            row->ShowShortfall(energyShort && stats[i] == energyStat,
                               Utils::EnergyAlert::ShortfallColor());
        }
    }
    // There is no next level to price, so this case leaves before the price caption is written.
    if (verdict.refusal == PurchaseRule::Refusal::HighestLevel) {
        _upgradeButton->SetButtonInactive();
        _upgradeButton->UpdateText(kHighestLevelCaption);
        return;
    }
    if (verdict.Allowed()) {
        _upgradeButton->SetButtonActive();
    } else {
        _upgradeButton->SetButtonInactive();
    }
    if (energyShort) {
        _upgradeButton->SetCaptionColor(Utils::EnergyAlert::ShortfallColor());
    }
    _upgradeButton->UpdateText(std::to_string(verdict.price));
}

// The case with both shortages comes first, or the money text would hide the missing energy. Short
// of 12 money and 3 energy it reads "Need 12 <sprite=0> and 3 <sprite=1> more".
std::string UIUpgradePanelHeader::ShortfallText(const PurchaseRule::Verdict& verdict) {
    if (verdict.moneyShort > 0 && verdict.energyShort > 0) {
        return "Need " + std::to_string(verdict.moneyShort) + " <sprite=0> and " +
               std::to_string(verdict.energyShort) + " <sprite=1> more";
    }
    if (verdict.moneyShort > 0) {
        return "Need " + std::to_string(verdict.moneyShort) + " more <sprite=0>";
    }
    if (verdict.energyShort > 0) {
        return "Need " + std::to_string(verdict.energyShort) + " more <sprite=1>";
    }
    return {};
}

void UIUpgradePanelHeader::OnUpgradeClicked() {
    UpgradeRequested.Invoke();
}

void UIUpgradePanelHeader::OnUpgradeRefused() {
    UpgradeRefused.Invoke();
}

// The kind of stat is found by its run-time type. Any other kind, and also a null pointer, gets
// the speed icon.
const Engine::AssetRef& UIUpgradePanelHeader::GetIconForStat(const Stat* stat) const {
    if (dynamic_cast<const EnergyStat*>(stat)) {
        return _energyIcon;
    }
    if (dynamic_cast<const RewardStat*>(stat)) {
        return _rewardIcon;
    }
    return _speedIcon;
}

// _item and _hotel are not visited: they are bindings that UpdateData sets at run time.
void UIUpgradePanelHeader::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("UpgradeRequested", UpgradeRequested);
    visitor("UpgradeRefused", UpgradeRefused);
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
