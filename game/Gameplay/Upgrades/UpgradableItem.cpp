/*
 * Turns an item's level into its prices, its visual stage and its icon. UpdateData stores the
 * level, GetLevelByStep derives the stage from it, and that stage picks both the stage object and
 * the icon. Prices go from GetPriceForNextLevel through GetUpgradePriceForLevel to
 * CalculateCoefficient, whose helpers keep extreme results inside the 32-bit range.
 */
#include "game/Gameplay/Upgrades/UpgradableItem.h"

#include "game/Gameplay/Upgrades/EnergyStat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/Core/Transform.h"

namespace Gameplay::Upgrades {

namespace {

constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// A float -> int32 conversion is undefined outside the range; 2^31 is the first float above it.
int32_t ClampToInt32(float value) {
    // NaN gets the lowest value so that it loses the max in CalculateCoefficient. It is tested
    // first because it would pass both range checks and reach the cast.
    if (std::isnan(value)) {
        return kMinInt;
    }
    if (value >= 2147483648.0f) {
        return kMaxInt;
    }
    // Strictly less, because -2^31 is exact as a float and still fits.
    if (value < -2147483648.0f) {
        return kMinInt;
    }
    return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, kMinInt, kMaxInt));
}

bool CountsAsOne(float coefficient) {
    const float tolerance = std::max(0.000001f * std::max(std::fabs(coefficient), 1.0f),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(1.0f - coefficient) < tolerance;
}

// The power taken in double precision and rounded to single precision once: powf is not
// correctly rounded, and one unit in its last place can move the ceiling of a price.
float Power(float base, int64_t exponent) {
    const double power = std::pow(static_cast<double>(base), static_cast<double>(exponent));
    // Infinity is later clamped to the largest integer when the value is positive. With a value of
    // 0 the product is NaN and the linear minimum decides.
    if (power > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();  // the cast would be undefined
    }
    if (power < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(power);
}

}  // namespace

// With value 100, coefficient 1.5 and level 3, 1.5^2 x 100 gives 225, above the minimum of 102.
// With value 10, coefficient 1.01 and level 5 the product rounds up to 11, but the minimum is 14:
// slow growth still adds at least 1 per level. Both the exponent and the minimum are computed in
// 64 bits, so extreme levels cannot overflow.
int32_t UpgradableItem::CalculateCoefficient(int32_t value, float coefficient, int32_t level) {
    const float multiplier = CountsAsOne(coefficient)
                                 ? static_cast<float>(level)
                                 : Power(coefficient, static_cast<int64_t>(level) - 1);
    const float product = multiplier * static_cast<float>(value);
    const int32_t rounded = ClampToInt32(std::ceil(product));
    const int32_t least = ClampToInt32(static_cast<int64_t>(value) + level - 1);
    return std::max(rounded, least);
}

Engine::Vector3 UpgradableItem::LookPivot() const {
    return _arrowAnimation->GetTransform().Position();
}

void UpgradableItem::UpdateData(int32_t level) {
    _level = level;
    for (const Engine::Ref<Engine::GameObject>& stage : _levels) {
        stage->SetActive(false);
    }
    // Reads _level, so it must follow the assignment above.
    const int32_t stage = GetLevelByStep();
    if (level == 0 || _levels.empty() || stage < 1) {
        return;
    }
    // With three stage objects and a step of 5, level 7 is stage 2 and shows index 1, while level
    // 40 is stage 8 and is capped to index 2. The check above keeps stages below 1 away from the
    // unsigned conversion.
    const std::size_t index = std::min<std::size_t>(stage, _levels.size()) - 1;
    _levels[index]->SetActive(true);
}

const Stat* UpgradableItem::FirstEnergyStat() const {
    for (const Stat* stat : GetStats()) {
        if (dynamic_cast<const EnergyStat*>(stat) != nullptr) {
            return stat;
        }
    }
    return nullptr;
}

// With a base price of 100 and a coefficient of 1.5, going from level 1 to 2 costs 99 (the minimum
// 100 + 0 - 1), from 2 to 3 costs 100 and from 3 to 4 costs 150.
int32_t UpgradableItem::GetUpgradePriceForLevel(int32_t level) const {
    if (level == 0) {
        return 0;
    }
    // The lowest level has no level below it to step down to.
    return CalculateCoefficient(_upgradePrice, _upgradeCoefficient,
                                level > kMinInt ? level - 1 : level);
}

// Both the button's caption and the amount UpgradeClick charges come from here, which keeps them
// equal for the same level.
int32_t UpgradableItem::GetPriceForNextLevel() const {
    return _level == 0 ? _unlockPrice : GetUpgradePriceForLevel(_level);
}

// Rounds up, so with a step of 5 levels 1 to 5 are stage 1 and level 6 starts stage 2. Above 2^24
// a float no longer holds each level exactly.
int32_t UpgradableItem::GetLevelByStep() const {
    const float step = static_cast<float>(std::max(_levelStep, 1));
    return ClampToInt32(std::ceil(static_cast<float>(_level) / step));
}

const Engine::AssetRef& UpgradableItem::GetIconForLevel(int32_t level) const {
    const int32_t stage = GetLevelByStep();
    // The stage comes from the item's own level, not from the argument, so it can be 0 while
    // `level` is positive; the index below would then wrap around.
    if (level <= 0 || _icons.empty() || stage < 1) {
        return _icon;
    }
    return _icons[std::min<std::size_t>(stage, _icons.size()) - 1];
}

void UpgradableItem::ShowArrow() {
    _arrowAnimation->SetActive(true);
}

void UpgradableItem::HideArrow() {
    _arrowAnimation->SetActive(false);
}

void UpgradableItem::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Component::VisitFields(visitor);
    visitor("_arrowAnimation", _arrowAnimation);
    visitor("_icon", _icon);
    visitor("_itemName", _itemName);
    visitor("_description", _description);
    visitor("_unlockPrice", _unlockPrice);
    visitor("_upgradePrice", _upgradePrice);
    visitor("_upgradeCoefficient", _upgradeCoefficient);
    visitor("_level", _level);
    visitor("_levelStep", _levelStep);
    visitor("_levels", _levels);
    visitor("_icons", _icons);
}

}  // namespace Gameplay::Upgrades
