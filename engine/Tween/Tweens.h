#pragma once

#include <functional>

#include "engine/Math/Vector3.h"
#include "engine/Tween/Easing.h"
#include "engine/Tween/TweenHandle.h"
#include "engine/Tween/TweenSequence.h"
#include "engine/Tween/TweenStatus.h"

namespace Engine {

class CanvasGraphic;
class CanvasGroup;
class GameObject;
class Object;
class SpriteRenderer;
class Transform;

// What game code calls to start tweens. Each tween goes to the current runtime's
// TweenManager (see there for when it starts counting), plays for `duration` seconds of the
// engine clock with the default ease OutQuad, and starts from the value the target has when
// it begins (after its delay). Every tween is bound to an owner: once the owner is destroyed
// the tween ends with OwnerDestroyed and never touches its target again. The shorthands for
// components and objects use the target itself as owner. Throws std::logic_error when no
// runtime exists. Main thread only.
//
// In a component, fading a group out and waiting for it:
//   TweenStatus status = co_await Tweens::Fade(*group, 0.0f, 0.4f).AwaitCompletion();
class Tweens {
public:
    // --- Values -----------------------------------------------------------------------------
    // Through a getter and a setter, which must stay valid while `owner` lives (capture Ref
    // handles for other objects). The target, for KillTweensOf and IsTweening, is the owner.
    static TweenHandle Float(Object& owner, std::function<float()> getter,
                             std::function<void(float)> setter, float to, float duration);
    // `*value` must live as long as `owner`; the target is `value`.
    static TweenHandle Float(Object& owner, float* value, float to, float duration);
    static TweenHandle Vector(Object& owner, std::function<Vector3()> getter,
                              std::function<void(Vector3)> setter, const Vector3& to,
                              float duration);

    // --- Transforms: the target is the object's Transform, the owner the object -------------
    static TweenHandle Move(GameObject& object, const Vector3& to, float duration);
    static TweenHandle MoveLocal(GameObject& object, const Vector3& to, float duration);
    static TweenHandle Scale(GameObject& object, const Vector3& to, float duration);  // local
    static TweenHandle Scale(GameObject& object, float to, float duration);  // uniform, local

    // --- Opacity [alpha 0..1]: the target and owner are the component ----------------------
    static TweenHandle Fade(CanvasGroup& group, float to, float duration);
    static TweenHandle Fade(SpriteRenderer& sprite, float to, float duration);  // colour alpha
    static TweenHandle Fade(CanvasGraphic& graphic, float to, float duration);  // colour alpha

    // An empty sequence bound to `owner` (its target); see TweenSequence.
    static TweenSequence Sequence(Object& owner);

    // --- Every tween of a target ------------------------------------------------------------
    // Kills each tween (also inside sequences) whose target or owner is the given one;
    // complete = true jumps each to its end and completes it first. Returns how many.
    static int KillTweensOf(const Object& target, bool complete = false);
    static int KillTweensOf(const Transform& target, bool complete = false);
    static int KillTweensOf(const float* target, bool complete = false);
    // Whether a running or paused tween has this target or owner.
    static bool IsTweening(const Object& target);
    static bool IsTweening(const Transform& target);
    static bool IsTweening(const float* target);
};

}  // namespace Engine
