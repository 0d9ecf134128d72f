#pragma once

#include <optional>

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Object/Object.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Tween/Easing.h"

namespace Utils {

// One floating money label of RewardAnimation's pool. The item is busy while its object is
// active: Play makes it rise and fade, and the end of the rise deactivates the object, which
// frees it.
class RewardEffectItem : public Engine::Component {
public:
    // Stops the item's running tweens without completing them, shows "<sprite=0>+count" in
    // opaque white with _root back at local (0, 0, 0), then raises _root to local (_height,
    // _height, _height) over _duration and fades the label out over the last _fadeDuration of
    // it (all of it when _fadeDuration is longer). Replaying mid-effect restarts it. With _root or
    // _label unset it logs an error and frees itself. _backdrop (optional), a plate under the
    // figure so that the white text reads on a light floor, shows at its designer opacity and
    // fades with the label.
    void Play(int32_t count);

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::WorldRichTextLabel> _label;
    Engine::Ref<Engine::SpriteRenderer> _backdrop;
    std::optional<float> backdropAlpha_;  // its designer opacity, read at the first Play
    float _height = 1.0f;                 // [world units, local to _root's parent]
    float _duration = 1.0f;               // [s] the rise, and the effect's whole life
    float _fadeDuration = 0.5f;           // [s]
    Engine::Ease _ease = Engine::Ease::OutQuad;
};

}  // namespace Utils
