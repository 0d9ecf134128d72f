/*
 * Combines the enabled canvas groups from an object up to the top of its hierarchy, starting from
 * full alpha and both flags on, which is also the result when there are no groups.
 */
#include "engine/Render/CanvasGroup.h"

#include "engine/Core/GameObject.h"
#include "engine/Math/MathUtil.h"

namespace Engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const GameObject* at = &object; at; at = at->Parent()) {
        for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(&at->ComponentAt(i));
            if (!group || !group->IsActiveAndEnabled()) {
                continue;
            }
            // Clamped before multiplying, so an alpha of 1.5 cannot make up for a faded parent;
            // two groups at 0.5 give 0.25.
            effect.alpha *= Clamp01(group->alpha_);
            effect.interactable = effect.interactable && group->interactable_;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
        }
    }
    return effect;
}

void CanvasGroup::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("alpha", alpha_);
    visitor("interactable", interactable_);
    visitor("blocksRaycasts", blocksRaycasts_);
}

}  // namespace Engine
