/*
 * Lets the player pick an item of one area and buy its next level. ShowAsync binds the hotel and
 * the area, UpdateData hands each entry its item, and only then can SelectItem pass that item to
 * the header. The header's UpgradeRequested leads to UpgradeClick, which leaves judging and
 * charging to PurchaseRule and then runs UpdateData and SelectItem again to redraw the figures.
 * Refused presses take a separate path that only explains the refusal.
 */
#include "game/Gameplay/Upgrades/UI/UIUpgradePanel.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/Input/Input.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/Renderer.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Waits.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/UI/UICelebration.h"
#include "game/Gameplay/UpgradePoolAnimation.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/RewardableArea.h"
#include "game/Utils/EnergyAlert.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay::Upgrades::UI {
namespace {

constexpr int kUnblockDelayMs = 100;  // input stays blocked this long after a purchase

// Restrictions are added and removed by source, so each call with true needs one with false for
// the same source; a path that misses it leaves the input blocked.
void Restrict(Engine::Component* source, bool on) {
    if (auto* blocker = Utils::EventBlocker::EventSystemIntreruption::Instance()) {
        if (on) {
            blocker->AddRestriction(source);
        } else {
            blocker->RemoveRestriction(source);
        }
    }
}

Utils::SFXGamePlayer* Sounds() {
    return Utils::SFXGamePlayer::Instance();
}

}  // namespace

// Entries and header only report presses; these subscriptions turn them into a selection, a
// purchase or a refusal.
void UIUpgradePanel::Start() {
    for (const auto& entry : _items) {
        if (entry) {
            entry->Selected.Add(this, &UIUpgradePanel::SelectItem);
        }
    }
    if (_header) {
        _header->UpgradeRequested.Add(this, &UIUpgradePanel::StartUpgrade);
        _header->UpgradeRefused.Add(this, &UIUpgradePanel::OnUpgradeRefused);
    }
}

Engine::Task<void> UIUpgradePanel::ShowAsync(Gameplay::Hotel* hotel,
                                             UpgradableArea* upgradableArea) {
    _hotel = hotel;
    _selectedArea = upgradableArea;
    // Must run before SelectItem, which ignores an entry that has no item yet.
    UpdateData();
    if (!_items.empty()) {
        SelectItem(_items.front().Get());
    }
    co_await PopupBase::ShowAsync();
    co_await HandleReleaseAsync();
    if (auto* sounds = Sounds()) {
        sounds->PlayCloseRoom();
    }
    // The arrows belong to the area's items, not to the panel, so closing the panel alone would
    // leave the selected item's arrow showing.
    if (_selectedArea) {
        for (const auto& item : _selectedArea->UpgradableItems()) {
            item->HideArrow();
        }
    }
    // The release's own tap must not reach the map once the panel is gone.
    Engine::Input::ResetInputAxes();
    Close();
}

// Compares identity, not type: true only when the shown area is this hotel's own energy room.
// Without a hotel or an area it is false.
bool UIUpgradePanel::IsEnergyRoom() const {
    return _hotel && _selectedArea &&
           static_cast<const UpgradableArea*>(_hotel->EnergyRoom()) == _selectedArea.Get();
}

// Maps the free share onto a half circle from -90 (nothing free) to 90 (all free). For example, 25
// free of 100 gives 0.25 * 180 - 90 = -45. A share above 1, such as 120 of 100, is held at 90, and
// a negative one at -90.
float UIUpgradePanel::NeedleAngle(int32_t freeEnergy, int32_t generatedEnergy) {
    const float share = static_cast<float>(freeEnergy) / static_cast<float>(generatedEnergy);
    // 0 of 0 is not a number: nothing is free then.
    if (!(share >= 0.0f)) {
        return -90.0f;
    }
    return std::min(share, 1.0f) * 180.0f - 90.0f;
}

void UIUpgradePanel::UpdateData() {
    UpgradableArea* area = _selectedArea.Get();
    if (!area) {
        return;
    }
    if (_areaLabel) {
        _areaLabel->SetText(area->AreaName());
    }
    const auto show = [](const Engine::Ref<Engine::GameObject>& object, bool shown) {
        if (object) {
            object->SetActive(shown);
        }
    };
    // At most one of the two blocks is shown: the energy gauge for the energy room, the reward for
    // an area guests pay for, and neither for other areas. Each branch sets both, because the
    // panel may have shown another kind of area before.
    if (IsEnergyRoom()) {
        const EnergyRoom& room = *_hotel->EnergyRoom();
        if (_energySpendArrow) {
            const float angle = NeedleAngle(room.GetFreeEnergy(), room.GetGeneratedEnergy());
            _energySpendArrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
        }
        show(_areaReward, false);
        show(_energySpend, true);
    } else if (auto* rewardable = dynamic_cast<RewardableArea*>(area)) {
        show(_areaReward, true);
        if (_areaRewardLabel) {
            _areaRewardLabel->SetText(std::to_string(rewardable->CalculateReward()));
        }
        show(_energySpend, false);
    } else {
        show(_areaReward, false);
        show(_energySpend, false);
    }
    // Entries and items are paired by index. With 6 entries and 4 items the last two entries are
    // hidden; with 8 items the last two get no entry.
    const auto& items = area->UpgradableItems();
    for (std::size_t i = 0; i < _items.size(); ++i) {
        UIUpgradeItem* entry = _items[i].Get();
        if (!entry) {
            continue;
        }
        if (i < items.size()) {
            entry->UpdateData(*items[i]);
            entry->GetGameObject().SetActive(true);
        } else {
            entry->GetGameObject().SetActive(false);
        }
    }
}

// Runs on a tap, on opening and again after each purchase, so it must work for an entry that is
// already selected.
void UIUpgradePanel::SelectItem(UIUpgradeItem* selectedItem) {
    if (!selectedItem || !selectedItem->Item()) {
        return;
    }
    _selectedItem = selectedItem;
    UpgradableItem& item = *selectedItem->Item();
    // The stage a purchase may show next is rasterised while the player looks at the panel.
    const std::vector<Engine::Ref<Engine::GameObject>>& stages = item.LevelsObjects();
    // The clamp comes before the cast: a level step of -1 means stage 0, whereas cast directly it
    // would become a huge index and nothing would be prepared. A step past the last stage is
    // dropped by the size check.
    const auto next = static_cast<std::size_t>(std::max(item.GetLevelByStep(), 0));
    if (Engine::Renderer* renderer = Engine::Renderer::Current();
        renderer && next < stages.size() && stages[next]) {
        renderer->PrepareToDraw(*stages[next]);
    }
    if (_header) {
        _header->UpdateData(_hotel.Get(), item);
    }
    // Raised on each selection, including the repeat after a purchase, so listeners may get the
    // same pivot twice in a row.
    LookRequested.Invoke(item.LookPivot());
    // Entries past the area's item count are hidden and get no item from UpdateData, so they stay
    // out of the loop and the arrows of whatever they held before are not touched.
    const std::size_t count =
        std::min(_items.size(), _selectedArea ? _selectedArea->UpgradableItems().size() : 0);
    for (std::size_t i = 0; i < count; ++i) {
        UIUpgradeItem* entry = _items[i].Get();
        if (!entry || !entry->Item()) {
            continue;
        }
        if (entry == selectedItem) {
            entry->Select();
            entry->Item()->ShowArrow();
        } else {
            entry->Unselect();
            entry->Item()->HideArrow();
        }
    }
}

// Empty when the sheet is unset or has no screen rectangle. The rectangle's y is its lower edge,
// hence the added height.
std::optional<float> UIUpgradePanel::SheetTop() const {
    const auto rect = _sheet ? Engine::CanvasRect::ScreenRectOf(*_sheet) : std::nullopt;
    if (!rect) {
        return std::nullopt;
    }
    return rect->y + rect->height;
}

// Items of the energy room pass whatever the free energy is; for other areas PurchaseRule decides,
// and a refusal is logged.
bool UIUpgradePanel::HasFreeEnergyForUpgrade(const UpgradableItem& item, int32_t freeEnergy) const {
    if (IsEnergyRoom() || PurchaseRule::HasFreeEnergyForUpgrade(item, freeEnergy)) {
        return true;
    }
    LogEnergyShort(freeEnergy, PurchaseRule::EnergyNeedForUpgrade(item).value_or(0));
    return false;
}

void UIUpgradePanel::LogEnergyShort(int64_t freeEnergy, int64_t need) {
    Engine::Log::Info("no enough energy: " + std::to_string(freeEnergy) +
                      " requiered: " + std::to_string(freeEnergy + need));
}

// An event handler returning void around the coroutine; it does not wait for the delay at the
// coroutine's end.
void UIUpgradePanel::StartUpgrade() {
    UpgradeClick();
}

// Buys nothing. The highest level has its own words because nothing is short in that case, so
// there is no shortfall to spell out.
void UIUpgradePanel::OnUpgradeRefused() {
    Utils::SkeletonButton* button = _header ? _header->UpgradeButton() : nullptr;
    if (!button || !_header->Item()) {
        return;
    }
    const PurchaseRule::Verdict verdict = _header->Verdict();
    // Short of energy, a press is answered as the purchase answers it.
    if (verdict.refusal == PurchaseRule::Refusal::Energy && _hotel && _hotel->EnergyRoom()) {
        LogEnergyShort(_hotel->EnergyRoom()->GetFreeEnergy(), verdict.energyNeed.value_or(0));
        if (auto* alert = Utils::EnergyAlert::Instance()) {
            alert->Show();
        }
    }
    button->Refuse(verdict.refusal == PurchaseRule::Refusal::HighestLevel
                       ? std::string(kHighestLevelWords)
                       : UIUpgradePanelHeader::ShortfallText(verdict));
}

// Blocks input first, then buys the selected item's next level. Each early return lifts the block
// itself, and a refusal other than energy ends without any message here.
Engine::Task<void> UIUpgradePanel::UpgradeClick() {
    Restrict(this, true);
    UpgradableItem* item = _selectedItem ? _selectedItem->Item() : nullptr;
    auto* state = ::Core::State::GamePlayState::Instance();
    if (!item || !_hotel || !_hotel->EnergyRoom() || !_selectedArea || !state) {
        Restrict(this, false);
        co_return;
    }
    const PurchaseRule::Outcome outcome =
        PurchaseRule::Upgrade(*_hotel, *_selectedArea, *item, *state);
    if (outcome.verdict.refusal == PurchaseRule::Refusal::Energy) {
        LogEnergyShort(_hotel->EnergyRoom()->GetFreeEnergy(),
                       outcome.verdict.energyNeed.value_or(0));
        if (auto* alert = Utils::EnergyAlert::Instance()) {
            alert->Show();
        }
    }
    if (!outcome.verdict.Allowed()) {
        Restrict(this, false);
        co_return;
    }
    // UpdateData first brings the entries and the area's figures to the new level; SelectItem then
    // refreshes the header, prepares the following stage and restores the selected background.
    UpdateData();
    SelectItem(_selectedItem.Get());
    auto* effects = Gameplay::UpgradePoolAnimation::Instance();
    // Completing a stage swaps the plain effect for the star one and also brings experience, the
    // star sound and the celebration. The upgrade sound below plays in both cases.
    if (!outcome.stageCompleted) {
        if (effects) {
            effects->PlayUpgradeAnimation();
        }
    } else {
        if (effects) {
            effects->PlayUpgradeStarAnimation();
        }
        PurchaseRule::GrantStageExperience(*_hotel, *state);
        if (auto* sounds = Sounds()) {
            sounds->PLayStar();
        }
        if (auto* celebration = Gameplay::UI::UICelebration::Instance()) {
            celebration->PlayStageCompleted();
        }
    }
    if (auto* sounds = Sounds()) {
        sounds->PlayUpgrade();
    }
    // Only a completed purchase holds the block beyond its own work, which keeps a quick second
    // tap from starting another one straight away.
    co_await Engine::Delay(kUnblockDelayMs);
    Restrict(this, false);
}

// The hotel, the selected area and the selected item are left out, as ShowAsync and SelectItem set
// them. The order of _items matters: it decides which entry shows which item, and the first is
// selected on opening.
void UIUpgradePanel::VisitFields(Engine::FieldVisitor& visitor) {
    PopupBase::VisitFields(visitor);
    visitor("_areaLabel", _areaLabel);
    visitor("_areaReward", _areaReward);
    visitor("_areaRewardLabel", _areaRewardLabel);
    visitor("_energySpend", _energySpend);
    visitor("_energySpendArrow", _energySpendArrow);
    visitor("_sheet", _sheet);
    visitor("_header", _header);
    visitor("_items", _items);
}

}  // namespace Gameplay::Upgrades::UI
