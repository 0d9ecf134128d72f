#pragma once

#include <cstdint>

#include "engine/Core/FieldVisitor.h"

namespace Gameplay::Upgrades {

// A designer-set growth pair inside one item: the figure at level 1 and its growth factor per
// level. The kind of figure (reward, energy, speed) is told by the subclass alone; items hand
// out their own records, never copies, so a record is never shared between items.
class Stat {
public:
    virtual ~Stat() = default;

    // The figure at `level`: UpgradableItem::CalculateCoefficient(Value, Coefficient, level).
    int32_t CalculateCoefficient(int32_t level) const;

    void Fields(Engine::FieldVisitor& visitor);

    int32_t Value = 0;         // the figure at level 1
    float Coefficient = 1.0f;  // growth factor per level; 1 grows linearly (level x Value)
};

}  // namespace Gameplay::Upgrades
