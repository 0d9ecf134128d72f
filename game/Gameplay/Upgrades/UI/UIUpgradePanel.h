#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Events/Event.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Tasks/Task.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradeItem.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanelHeader.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/PopupBase.h"

namespace Gameplay {
class Hotel;
}

namespace Gameplay::Upgrades::UI {

// The panel on which the player spends money on the items of one unlocked area: the list of
// its items (entry i shows item i; items beyond the pool are not listed), the selected item's
// details, the area's reward or, for the energy room, the gauge of free energy.
//
// A purchase blocks UI input from the click until 100 ms after the panel has been refreshed,
// so that a second click cannot interleave. It is not saved here: the opener saves once the
// panel has closed.
class UIUpgradePanel : public Utils::PopupBase {
public:
    // Raised by SelectItem with the selected item's LookPivot: the point the camera glides to.
    Engine::Event<Engine::Vector3> LookRequested;

    UIUpgradePanelHeader* Header() const { return _header.Get(); }
    UpgradableArea* SelectedArea() const { return _selectedArea.Get(); }
    UIUpgradeItem* SelectedItem() const { return _selectedItem.Get(); }
    // The list's entries; entry i shows the area's item i.
    const std::vector<Engine::Ref<UIUpgradeItem>>& Items() const { return _items; }

    // Binds the area, selects the first entry, fades in and waits for the release; then plays
    // the closing sound, hides the item arrows, drops pending input and starts the fade-out.
    // Completes there: the opener waits for the fade-out with HandleClose.
    Engine::Task<void> ShowAsync(Gameplay::Hotel* hotel, UpgradableArea* upgradableArea);
    // Area name, reward or gauge, and the entries.
    void UpdateData();
    // Shows the entry's item in the header, asks for the camera's glide to it (LookRequested)
    // and marks it (and its arrow) selected.
    void SelectItem(UIUpgradeItem* selectedItem);
    // The purchase of the selected item's next level, carried out by the purchase rule: too
    // little energy shows the energy alert, too little money (or the highest level) changes
    // nothing; a purchase refreshes the panel, plays the effects and, when it completes a stage,
    // grants its experience. Runs by itself.
    Engine::Task<void> UpgradeClick();
    // The purchase rule's energy test for the shown area: always true in the energy room; else
    // true when the item's next level needs at most `freeEnergy` more. A refusal writes
    // "no enough energy: {free} requiered: {free + need}".
    bool HasFreeEnergyForUpgrade(const UpgradableItem& item, int32_t freeEnergy) const;

    // The gauge's needle angle [degrees about z] for a share of the generated energy that is
    // free: -90 when nothing is free (also for a negative share or 0 of 0), +90 when all is.
    static float NeedleAngle(int32_t freeEnergy, int32_t generatedEnergy);

    // What the refused button says at the highest level.
    static constexpr const char* kHighestLevelWords = "The highest level";

    // The screen height up to which the panel's sheet covers the map [pixels from the bottom];
    // nullopt without a sheet on the screen.
    std::optional<float> SheetTop() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void StartUpgrade();
    // A press the upgrade button refused: short of energy, the energy alert and the log line as
    // for a purchase; in any case the button shakes and says what is missing.
    void OnUpgradeRefused();
    static void LogEnergyShort(int64_t freeEnergy, int64_t need);
    bool IsEnergyRoom() const;

    Engine::Ref<Engine::RichTextLabel> _areaLabel;
    Engine::Ref<Engine::GameObject> _areaReward;
    Engine::Ref<Engine::RichTextLabel> _areaRewardLabel;
    Engine::Ref<Engine::GameObject> _energySpend;
    Engine::Ref<Engine::GameObject> _energySpendArrow;  // turned about its local z axis
    Engine::Ref<Engine::GameObject> _sheet;             // the part that covers the map
    Engine::Ref<UIUpgradePanelHeader> _header;
    std::vector<Engine::Ref<UIUpgradeItem>> _items;
    Engine::Ref<Gameplay::Hotel> _hotel;
    Engine::Ref<UpgradableArea> _selectedArea;
    Engine::Ref<UIUpgradeItem> _selectedItem;
};

}  // namespace Gameplay::Upgrades::UI
