#pragma once

#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Object/Object.h"
#include "engine/Render/Material.h"
#include "engine/Render/SpriteRenderer.h"

namespace Gameplay {

// The world bar over a working character or room (check-in, eating, sleeping, cleaning). It
// fills through the "_FillAmount" value of its own renderer's material, so every bar fills on
// its own.
class ProgressBarController : public Engine::Component {
public:
    // Activate and deactivate the bar's object.
    void Show();
    void Hide();
    // Passed on unchanged; callers give 0..1 (the renderer clamps what it draws). Does nothing
    // while _spriteRenderer is unset.
    void UpdateBar(float fillAmount);

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    static constexpr std::string_view fillAmountProperty_ = "_FillAmount";
    // Looked up once for every bar: a bar is filled every frame while it shows.
    static inline const int fillAmountPropertyId_ =
        Engine::Material::PropertyToID(fillAmountProperty_);

    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace Gameplay
