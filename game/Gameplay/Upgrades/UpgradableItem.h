#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Upgrades/ItemIcon.h"

namespace Gameplay::Upgrades {

class Stat;

// One thing inside an area that the player buys and then raises level by level. Prices and
// stat values are never stored: they are recomputed from the level on every question. The
// level changes only through UpdateData, which keeps the shown stage object in step with it.
// Designer references (_arrowAnimation, the stage objects) must be set: using an unset one
// throws Engine::EmptyHandleError.
class UpgradableItem : public Engine::Component {
public:
    // The growth rule behind every price, reward and energy figure, in single precision:
    // m = level when `coefficient` is within 1e-6 (relative) of 1, else coefficient^(level - 1)
    // (the power taken in double precision and rounded to single precision once);
    // the result is max(ceil(m x value), value + level - 1). A figure beyond the 32-bit range
    // is clamped to it; a product that is not a number leaves the decision to the second term.
    static int32_t CalculateCoefficient(int32_t value, float coefficient, int32_t level);

    // The highest level an item can hold: the rule must still price the level after it.
    // Saved levels are untrusted and kept within 0 .. kMaxLevel when an area is set up.
    static constexpr int32_t kMaxLevel = std::numeric_limits<int32_t>::max() - 1;

    // World position of the arrow object: the point the camera looks at.
    Engine::Vector3 LookPivot() const;
    const Engine::AssetRef& Icon() const { return _icon; }
    const std::string& ItemName() const { return _itemName; }
    const std::string& Description() const { return _description; }
    int32_t UnlockPrice() const { return _unlockPrice; }
    int32_t UpgradePrice() const { return _upgradePrice; }
    float UpgradeCoefficient() const { return _upgradeCoefficient; }
    int32_t Level() const { return _level; }
    int32_t LevelStep() const { return _levelStep; }
    const std::vector<Engine::Ref<Engine::GameObject>>& LevelsObjects() const { return _levels; }

    // The item's own stat records (not copies), in the order of the upgrade panel's rows.
    virtual std::vector<const Stat*> GetStats() const = 0;
    // The first energy stat among GetStats, or nullptr; the kinds answer without building the
    // list, because the energy budget asks for it on every change of money.
    virtual const Stat* FirstEnergyStat() const;
    // Sets the level, then shows only the stage object of that level's stage (the last one for
    // levels beyond the last stage), none at level 0 or below.
    virtual void UpdateData(int32_t level);

    // 0 for level 0, else CalculateCoefficient(UpgradePrice, UpgradeCoefficient, level - 1).
    int32_t GetUpgradePriceForLevel(int32_t level) const;
    // What the upgrade panel charges for the next level: UnlockPrice at level 0, else
    // GetUpgradePriceForLevel(Level).
    int32_t GetPriceForNextLevel() const;
    // The current visual stage: ceil(Level / LevelStep) in single precision; 0 at level 0.
    // A LevelStep below 1 counts as 1.
    int32_t GetLevelByStep() const;
    // Icon when `level` is 0 (or below) or there are no stage icons; else the icon of the
    // item's current stage, capped at the last one. Callers pass the item's own Level.
    const Engine::AssetRef& GetIconForLevel(int32_t level) const;

    void ShowArrow();
    void HideArrow();

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::GameObject> _arrowAnimation;
    Engine::AssetRef _icon{Engine::AssetKind::Image};
    std::string _itemName;
    std::string _description;
    int32_t _unlockPrice = 0;   // [money] level 0 to 1
    int32_t _upgradePrice = 0;  // [money] base price of the later levels
    float _upgradeCoefficient = 1.0f;
    int32_t _level = 0;      // designer value: the level when the area has nothing saved
    int32_t _levelStep = 1;  // [levels per visual stage, >= 1]
    std::vector<Engine::Ref<Engine::GameObject>> _levels;  // one object per stage, in order
    std::vector<ItemIcon> _icons;                          // one icon per stage; may be empty
};

}  // namespace Gameplay::Upgrades
