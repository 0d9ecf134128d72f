/*
 * Builds a tween for each start call, ties it to its owner's life, queues it with the current
 * runtime's manager and hands back a handle to it. The start calls differ in the getter and setter
 * they supply and in the pointer that identifies the target. The kill and query calls pass the
 * same kind of pointer to the manager, so both sides must derive it alike or nothing matches.
 */
#include "engine/Tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Color.h"
#include "engine/Object/Object.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Tween/PropertyTween.h"
#include "engine/Tween/SequenceTween.h"
#include "engine/Tween/TweenManager.h"

namespace Engine {
namespace {

// Going through Object gives one address per object, even where a derived class keeps its Object
// part at an offset. Fade(group) and KillTweensOf(group) therefore compare equal pointers.
const void* Id(const Object& object) {
    return static_cast<const void*>(&object);
}

// Calls that pass lambdas must name T, as in Start<float>, because the compiler can't deduce it
// from a lambda through std::function.
template <class T>
TweenHandle Start(const Object& owner, const void* target, std::function<T()> getter,
                  std::function<void(T)> setter, T to, float duration) {
    auto tween = std::make_shared<PropertyTween<T>>(owner.Life(), target, std::move(getter),
                                                    std::move(setter), to, duration);
    // Adds a copy of the shared pointer first and moves the original into the handle afterwards;
    // the other order would queue a null tween. If no runtime exists, Current() throws here and
    // the new tween is freed.
    TweenManager::Current().Add(tween);
    return TweenHandle(std::move(tween));
}

// The getters and setters below hold plain pointers: the target is the owner, or lives inside
// it, and a tween calls them only while its owner lives.

}  // namespace

TweenHandle Tweens::Float(Object& owner, std::function<float()> getter,
                          std::function<void(float)> setter, float to, float duration) {
    return Start<float>(owner, Id(owner), std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tweens::Float(Object& owner, float* value, float to, float duration) {
    // The target is the float's address, not the owner, so two floats of one owner can be killed
    // separately, while a kill by owner reaches both.
    return Start<float>(
        owner, value, [value] { return *value; }, [value](float v) { *value = v; }, to, duration);
}

TweenHandle Tweens::Vector(Object& owner, std::function<Vector3()> getter,
                           std::function<void(Vector3)> setter, const Vector3& to, float duration) {
    return Start<Vector3>(owner, Id(owner), std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tweens::Move(GameObject& object, const Vector3& to, float duration) {
    // Move, MoveLocal and both Scale calls use the Transform as target, so a kill by Transform
    // stops them together.
    Transform* transform = &object.GetTransform();
    return Start<Vector3>(
        object, transform, [transform] { return transform->Position(); },
        [transform](Vector3 v) { transform->SetPosition(v); }, to, duration);
}

TweenHandle Tweens::MoveLocal(GameObject& object, const Vector3& to, float duration) {
    Transform* transform = &object.GetTransform();
    return Start<Vector3>(
        object, transform, [transform] { return transform->LocalPosition(); },
        [transform](Vector3 v) { transform->SetLocalPosition(v); }, to, duration);
}

TweenHandle Tweens::Scale(GameObject& object, const Vector3& to, float duration) {
    Transform* transform = &object.GetTransform();
    return Start<Vector3>(
        object, transform, [transform] { return transform->LocalScale(); },
        [transform](Vector3 v) { transform->SetLocalScale(v); }, to, duration);
}

TweenHandle Tweens::Scale(GameObject& object, float to, float duration) {
    // Each axis heads for the same value from its own start: with to = 2, a scale of (1, 3, 1)
    // ends at (2, 2, 2).
    return Scale(object, Vector3{to, to, to}, duration);
}

TweenHandle Tweens::Fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* target = &group;
    return Start<float>(
        group, Id(group), [target] { return target->Alpha(); },
        [target](float alpha) { target->SetAlpha(alpha); }, to, duration);
}

TweenHandle Tweens::Fade(SpriteRenderer& sprite, float to, float duration) {
    SpriteRenderer* target = &sprite;
    return Start<float>(
        sprite, Id(sprite), [target] { return target->GetColor().a; },
        [target](float alpha) {
            // The colour is read again at every step and only its alpha replaced. A colour
            // captured at the start would undo red, green or blue changes made by other code
            // during the fade.
            Color color = target->GetColor();
            color.a = alpha;
            target->SetColor(color);
        },
        to, duration);
}

TweenHandle Tweens::Fade(CanvasGraphic& graphic, float to, float duration) {
    CanvasGraphic* target = &graphic;
    return Start<float>(
        graphic, Id(graphic), [target] { return target->GetColor().a; },
        [target](float alpha) {
            // Read afresh for the same reason as in the sprite fade.
            Color color = target->GetColor();
            color.a = alpha;
            target->SetColor(color);
        },
        to, duration);
}

TweenSequence Tweens::Sequence(Object& owner) {
    auto sequence = std::make_shared<SequenceTween>(owner.Life(), Id(owner));
    // The sequence is queued while still empty; the returned handle fills it before the manager's
    // first step reaches it.
    TweenManager::Current().Add(sequence);
    return TweenSequence(std::move(sequence));
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
    return TweenManager::Current().KillTweensOf(Id(target), complete);
}

int Tweens::KillTweensOf(const Transform& target, bool complete) {
    // Passes the plain address, not Id, because the transform tweens were started with exactly
    // this pointer.
    return TweenManager::Current().KillTweensOf(&target, complete);
}

int Tweens::KillTweensOf(const float* target, bool complete) {
    return TweenManager::Current().KillTweensOf(target, complete);
}

bool Tweens::IsTweening(const Object& target) {
    return TweenManager::Current().IsTweening(Id(target));
}

bool Tweens::IsTweening(const Transform& target) {
    return TweenManager::Current().IsTweening(&target);
}

bool Tweens::IsTweening(const float* target) {
    return TweenManager::Current().IsTweening(target);
}

}  // namespace Engine
