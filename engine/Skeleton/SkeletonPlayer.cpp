/*
 * Sets up a skeleton with its animation state and keeps the two in step. Both are created and
 * dropped together, so a test of one holds for the other. Update only advances time and marks the
 * pose as due; PoseNow does the posing and clears the mark.
 */
#include "engine/Skeleton/SkeletonPlayer.h"

#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"

namespace Engine {

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data) {
    poseDue_ = false;
    state_.reset();
    skeleton_.reset();
    if (data) {
        // The skeleton gets a copy of the pointer and the state the original, so the move must
        // come second.
        skeleton_.emplace(data);
        state_.emplace(std::move(data));
    }
}

void SkeletonPlayer::Load(const std::string& who, const AssetRef& dataRef, const std::string& skin,
                          const AssetRef& animation, bool loop) {
    if (skeleton_ || dataRef.Empty()) {
        return;
    }
    if (!AssetStore::HasCurrent()) {
        Log::Error(who + ": no asset store to load '" + dataRef.path + "' from");
        return;
    }
    std::string error;
    std::shared_ptr<const SkeletonData> data =
        SkeletonData::Load(AssetStore::Current().Root(), dataRef.path, &error);
    if (!data) {
        Log::Error(who + ": " + error);
        return;
    }
    SetData(data);
    // A wrong skin or animation is only logged; loading goes on and the skeleton is still posed
    // below.
    if (!skin.empty() && !skeleton_->SetSkin(skin)) {
        Log::Error(who + ": initialSkin '" + skin + "' is not in " + data->File());
    }
    if (!animation.item.empty()) {
        if (AssetStore::Normalize(animation.path) != AssetStore::Normalize(dataRef.path)) {
            Log::Error(who + ": initialAnimation '" + animation.path + "#" + animation.item +
                       "' is not in skeletonData '" + dataRef.path + "'");
        } else if (!state_->SetAnimation(0, animation.item, loop)) {
            Log::Error(who + ": initialAnimation '" + animation.item + "' is not in " +
                       data->File());
        }
    }
    Pose();
}

void SkeletonPlayer::Update(float deltaTime, float timeScale) {
    if (!state_) {
        return;
    }
    state_->Update(deltaTime * (timeScale < 0.0f ? 0.0f : timeScale));
    poseDue_ = true;
}

void SkeletonPlayer::Pose() {
    PoseNow();
}

void SkeletonPlayer::PoseNow() const {
    poseDue_ = false;
    if (!state_) {
        return;
    }
    // Applied first, so that the world transforms are computed from the new pose.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace Engine
