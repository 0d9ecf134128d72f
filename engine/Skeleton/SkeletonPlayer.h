#pragma once

#include <memory>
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

    // nullptr until data is loaded or set.
    Skeleton* GetSkeleton() const { return skeleton_.get(); }
    AnimationState* GetAnimationState() const { return state_.get(); }

    // Advances the state by `deltaTime` times `timeScale` (negative counts as 0), then poses.
    void Update(float deltaTime, float timeScale);
    // Poses the skeleton from the state now.
    void Pose();

private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace Engine
