/*
 * Applies an area's saved state to its items and collects it again for saving. Setup decides the
 * lock state and hands each item its level, Unlock later reveals what a locked area kept hidden,
 * and GetData reads the levels back. Position in _upgradableItems is the only link between a saved
 * level and its item, so reordering that list gives old saves' levels to the wrong items.
 */
#include "game/Gameplay/Upgrades/UpgradableArea.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/Services/Log.h"

#include "game/Gameplay/Hotel.h"

namespace Gameplay::Upgrades {

// A pure virtual destructor still needs a body, because the destructor of each derived class calls
// it.
UpgradableArea::~UpgradableArea() = default;

void UpgradableArea::Setup(Gameplay::Hotel* hotel,
                           const std::optional<std::vector<int32_t>>& parts) {
    context_ = hotel;
    // For an area that ends up locked this is the only UpdateData call its items get during Setup;
    // an unlocked area's items get a second one below with the final level.
    for (const Engine::Ref<UpgradableItem>& item : _upgradableItems) {
        item->UpdateData(item->Level());
    }

    if (parts) {
        _locked = parts->empty();
    }

    if (!_locked) {
        std::string clamped;
        for (std::size_t i = 0; i < _upgradableItems.size(); ++i) {
            UpgradableItem& item = *_upgradableItems[i];
            int32_t level = item.Level();
            // An item without a saved value keeps its own level: two saved levels for three items
            // leave the third as it was.
            if (parts && i < parts->size()) {
                // The upper bound keeps level + 1 within 32 bits, which pricing and the stat rows
                // rely on. A saved -2 becomes 0 and is listed in the single warning below.
                level = std::clamp((*parts)[i], 0, UpgradableItem::kMaxLevel);
                if (level != (*parts)[i]) {
                    clamped += (clamped.empty() ? "" : ", ") + item.GetGameObject().Name() + " " +
                               std::to_string((*parts)[i]) + " -> " + std::to_string(level);
                }
            }
            item.UpdateData(level);
        }
        if (!clamped.empty()) {
            Engine::Log::Warning("area '" + _areaName + "': saved item levels outside 0 to " +
                                 std::to_string(UpgradableItem::kMaxLevel) +
                                 " were kept within it: " + clamped);
        }
        _lockedArea->SetActive(false);
    } else {
        _lockedArea->SetActive(true);
        // Has to follow the UpdateData pass above, which switches stage objects on. The levels
        // stay untouched, so Unlock can bring the right stages back.
        for (const Engine::Ref<UpgradableItem>& item : _upgradableItems) {
            for (const Engine::Ref<Engine::GameObject>& stage : item->LevelsObjects()) {
                stage->SetActive(false);
            }
        }
    }

    OnInitialized();
}

void UpgradableArea::Unlock() {
    _locked = false;
    _lockedArea->SetActive(false);
    // Setting each item to the level it already has is what shows its stage object again. The
    // event comes last, so listeners find the area unlocked and its stages visible.
    for (const Engine::Ref<UpgradableItem>& item : _upgradableItems) {
        item->UpdateData(item->Level());
    }
    Unlocked.Invoke();
}

// While the area is locked, Parts stays nullopt and the levels its items hold are not recorded.
UpgradableData UpgradableArea::GetData() const {
    UpgradableData data;
    data.ID = _areaName;
    if (!_locked) {
        std::vector<int32_t> levels;
        levels.reserve(_upgradableItems.size());
        for (const Engine::Ref<UpgradableItem>& item : _upgradableItems) {
            levels.push_back(item->Level());
        }
        data.Parts = std::move(levels);
    }
    return data;
}

void UpgradableArea::ShowArrow() {
    _arrowAnimation->SetActive(true);
}

void UpgradableArea::HideArrow() {
    _arrowAnimation->SetActive(false);
}

Gameplay::Hotel* UpgradableArea::Context() const {
    return context_.Get();
}

void UpgradableArea::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_areaName", _areaName);
    visitor("_icon", _icon);
    visitor("_arrowAnimation", _arrowAnimation);
    visitor("_lockedArea", _lockedArea);
    visitor("_locked", _locked);
    visitor("_unlockPrice", _unlockPrice);
    visitor("_unlockEnergy", _unlockEnergy);
    visitor("_upgradableItems", _upgradableItems);
}

}  // namespace Gameplay::Upgrades
