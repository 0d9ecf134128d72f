#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Core/AssetRef.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"

namespace Engine {

// The skeleton and animation state of a component that plays skeletal animation (in the
// world, SkeletonAnimation; on the canvas, SkeletonGraphic), and the set-up from its scene
// fields that both share. Main thread only.
class SkeletonPlayer {
public:
    // Loads `data` through SkeletonData::Load from the current AssetStore's folder, sets `skin`
    // (when not empty) and plays `animation` on track 0 with `loop`, then poses. A broken or
    // missing file, a skin or an animation that is not there is logged as an error that starts
    // with `who`; the player then holds nothing (or plays nothing). Does nothing when data is
    // already set or `data` is empty.
    void Load(const std::string& who, const AssetRef& data, const std::string& skin,
              const AssetRef& animation, bool loop);

    // Replaces the skeleton and its animation state (the old state's entries are interrupted)
    // with fresh ones in the setup pose; null drops them.
    void SetData(std::shared_ptr<const SkeletonData> data);

    // nullptr until data is loaded or set. Either first brings the pose up to date when an
    // update left it due, so that what is read, and what is changed, is as if every update
    // had posed at once.
    Skeleton* GetSkeleton() const {
        PoseIfDue();
        return skeleton_ ? &*skeleton_ : nullptr;
    }
    AnimationState* GetAnimationState() const {
        PoseIfDue();
        return state_ ? &*state_ : nullptr;
    }

    // Advances the state by `deltaTime` times `timeScale` (negative counts as 0); the pose is
    // due from then on and is made when the skeleton or the state is next asked for (drawing
    // asks), so a figure nobody looks at is not posed.
    void Update(float deltaTime, float timeScale);
    // Poses the skeleton from the state now.
    void Pose();

private:
    void PoseIfDue() const {
        if (poseDue_) {
            PoseNow();
        }
    }
    void PoseNow() const;

    // Held in place, not behind pointers of their own: every frame walks thousands of them.
    // Handed out as non-const from const accessors, as the player's own parts.
    mutable std::optional<Skeleton> skeleton_;
    mutable std::optional<AnimationState> state_;
    mutable bool poseDue_ = false;
};

}  // namespace Engine
