/*
 * Turns a character's figure towards the viewer and sets its flip, loop, skin and visibility.
 * Update takes a facing that the first figure of a frame works out and the others share, and
 * writes the transform only when an input has changed. The remaining methods reach the skeleton
 * through a component looked up once and test for null on the way, so a call made too early is
 * dropped, not replayed later. Idle and sleep set the flip before starting their loop, while
 * walking leaves it as it was.
 */
#include "game/Gameplay/Character/CharacterAnimation.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Quaternion.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "game/WorldMap/WorldMapCameraController.h"

namespace Gameplay::Character {

// The flag is set before the search, so a missing component is also searched for just once, and
// one added after that is not found.
Engine::SkeletonAnimation* CharacterAnimation::SkeletonAnimation() {
    if (!skeletonLookedUp_) {
        skeletonLookedUp_ = true;
        _skeletonAnimation = GetGameObject().GetComponent<Engine::SkeletonAnimation>();
    }
    return _skeletonAnimation.Get();
}

namespace {

// The world rotation that faces the viewer, worked out by the first figure updated in a frame
// and shared by the others; none while there is no world root.
struct Facing {
    // Tells runtimes apart, since the static cache outlives them and their frame counts can
    // coincide.
    std::uint64_t runtimeSerial = 0;
    std::uint64_t frame = 0;
    std::optional<Engine::Quaternion> rotation;
};

// Frame 0 is worked out on every call, because a fresh cache also holds 0 there and could pass for
// a result.
const std::optional<Engine::Quaternion>& FacingThisFrame(const Engine::Runtime& runtime) {
    static Facing facing;
    const std::uint64_t frame = runtime.GetClock().FrameCount();
    if (facing.runtimeSerial != runtime.Serial() || facing.frame != frame || frame == 0) {
        const WorldMap::WorldMapCameraController* controller =
            WorldMap::WorldMapCameraController::Instance();
        const Engine::Transform* root = controller ? controller->Root() : nullptr;
        facing.runtimeSerial = runtime.Serial();
        facing.frame = frame;
        // Cleared first, so a frame without a controller or root gives no facing instead of the
        // previous one.
        facing.rotation.reset();
        if (root) {
            // A root forward of (0, 0, 1) gives the figure a forward of (0, 0, -1), with the
            // root's up kept as the upward hint.
            facing.rotation = Engine::Quaternion::LookRotation(-root->Forward(), root->Up());
        }
    }
    return facing.rotation;
}

// An exact comparison, so even a tiny turn counts as a change; 0.0 and -0.0 differ here, which
// costs no more than a repeated turn.
bool SameBits(const Engine::Quaternion& a, const Engine::Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(Engine::Quaternion)) == 0;
}

}  // namespace

// With no runtime or no facing the figure keeps the rotation it has.
void CharacterAnimation::Update(float /*deltaTime*/) {
    if (!Engine::Runtime::HasCurrent()) {
        return;
    }
    const std::optional<Engine::Quaternion>& facing = FacingThisFrame(Engine::Runtime::Current());
    if (!facing) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    const Engine::Transform* parent = transform.Parent();
    const Engine::Quaternion parentRotation =
        parent ? parent->Rotation() : Engine::Quaternion::Identity;
    // A figure whose root stood still keeps its turn: the same inputs give the same result.
    if (faced_ && SameBits(faced_->facing, *facing) &&
        SameBits(faced_->parentRotation, parentRotation) &&
        SameBits(faced_->local, transform.LocalRotation())) {
        return;
    }
    transform.SetRotation(*facing);
    // The local rotation is read back after the world rotation is set, so the next frame compares
    // against what the transform really holds. If other code turns the figure, the comparison
    // fails and the facing is applied again.
    faced_ = Faced{*facing, parentRotation, transform.LocalRotation()};
}

// Just the sign of each value counts: (0.3, -2) gives scales of 1 and -1.
void CharacterAnimation::SetScale(float x, float y) {
    Engine::SkeletonAnimation* animation = SkeletonAnimation();
    Engine::Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
    if (!skeleton) {
        return;
    }
    skeleton->SetScaleX(x > 0.0f ? 1.0f : -1.0f);
    skeleton->SetScaleY(y > 0.0f ? 1.0f : -1.0f);
}

void CharacterAnimation::Play(const Engine::AssetRef& animation) {
    Engine::SkeletonAnimation* skeletonAnimation = SkeletonAnimation();
    Engine::AnimationState* state =
        skeletonAnimation ? skeletonAnimation->GetAnimationState() : nullptr;
    // An animation reference without a name leaves the current loop running.
    if (state && !animation.item.empty()) {
        state->SetAnimation(0, animation.item, true, 0.0f);
    }
}

void CharacterAnimation::PlayIdleAnimation() {
    Engine::SkeletonAnimation* animation = SkeletonAnimation();
    if (Engine::Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr) {
        // Undoes the vertical flip that sleeping may have left; the horizontal one stays.
        skeleton->SetScaleY(1.0f);
    }
    Play(_idleAnimation);
}

void CharacterAnimation::PlayWalkAnimation() {
    Play(_walkAnimation);
}

void CharacterAnimation::PlaySleepAnimation(float verticalDirection) {
    const bool up = verticalDirection > 0.0f;
    Engine::SkeletonAnimation* animation = SkeletonAnimation();
    if (Engine::Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr) {
        skeleton->SetScaleX(up ? -1.0f : 1.0f);
        skeleton->SetScaleY(up ? 1.0f : -1.0f);
    }
    Play(_sleepAnimation);
}

void CharacterAnimation::UpdateSkin(const std::string& skinName) {
    Engine::SkeletonAnimation* animation = SkeletonAnimation();
    if (Engine::Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr) {
        skeleton->SetSkin(skinName);
        // Follows the skin change, so that the pose is reset with the new skin already on.
        skeleton->SetToSetupPose();
    }
}

void CharacterAnimation::Hide() {
    if (Engine::SkeletonAnimation* animation = SkeletonAnimation()) {
        animation->Hide();
    }
}

void CharacterAnimation::Show() {
    if (Engine::SkeletonAnimation* animation = SkeletonAnimation()) {
        animation->Show();
    }
}

std::string CharacterAnimation::GetSkinName() {
    Engine::SkeletonAnimation* animation = SkeletonAnimation();
    const Engine::Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
    return skeleton ? skeleton->SkinName() : std::string();
}

void CharacterAnimation::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("_idleAnimation", _idleAnimation);
    visitor("_walkAnimation", _walkAnimation);
    visitor("_sleepAnimation", _sleepAnimation);
}

}  // namespace Gameplay::Character
