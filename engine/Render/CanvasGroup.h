#pragma once

#include "engine/Core/Component.h"

namespace Engine {

class GameObject;

// Fades and switches off the interaction of everything below it. Enabled groups on an object
// and on all its parents combine: alphas multiply, and interactable / blocksRaycasts hold only
// when every group says so. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

    // The combined effect of the enabled groups on `object` and its parents.
    static Effect EffectOn(const GameObject& object);

    void VisitFields(FieldVisitor& visitor) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace Engine
