#include "engine/Skeleton/SkeletonAnimation.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/EnableSequence.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"

namespace Engine {

std::string SkeletonAnimation::Describe() const {
    return "SkeletonAnimation on '" + GetGameObject().Name() + "'";
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    state_.reset();
    skeleton_.reset();
    if (data) {
        skeleton_ = std::make_unique<Skeleton>(data);
        state_ = std::make_unique<AnimationState>(std::move(data));
    }
}

void SkeletonAnimation::Awake() {
    if (skeleton_ || skeletonData_.Empty()) {
        return;
    }
    if (!AssetStore::HasCurrent()) {
        Log::Error(Describe() + ": no asset store to load '" + skeletonData_.path + "' from");
        return;
    }
    std::string error;
    std::shared_ptr<const SkeletonData> data =
        SkeletonData::Load(AssetStore::Current().Root(), skeletonData_.path, &error);
    if (!data) {
        Log::Error(Describe() + ": " + error);
        return;
    }
    SetSkeletonData(data);
    if (!initialSkin_.empty() && !skeleton_->SetSkin(initialSkin_)) {
        Log::Error(Describe() + ": initialSkin '" + initialSkin_ + "' is not in " + data->File());
    }
    if (!initialAnimation_.item.empty()) {
        if (AssetStore::Normalize(initialAnimation_.path) !=
            AssetStore::Normalize(skeletonData_.path)) {
            Log::Error(Describe() + ": initialAnimation '" + initialAnimation_.path + "#" +
                       initialAnimation_.item + "' is not in skeletonData '" + skeletonData_.path +
                       "'");
        } else if (!state_->SetAnimation(0, initialAnimation_.item, loop_)) {
            Log::Error(Describe() + ": initialAnimation '" + initialAnimation_.item +
                       "' is not in " + data->File());
        }
    }
    Pose();
}

void SkeletonAnimation::OnEnable() {
    enableSequence_ = EnableSequence::Next();
    Enlist();
}

void SkeletonAnimation::OnDisable() {
    Delist();
}

void SkeletonAnimation::OnDestroy() {
    // Interrupts what plays, so that no awaiter outlives its skeleton unanswered.
    SetSkeletonData(nullptr);
}

void SkeletonAnimation::Update(float deltaTime) {
    if (!state_) {
        return;
    }
    state_->Update(deltaTime * (timeScale_ < 0.0f ? 0.0f : timeScale_));
    Pose();
}

void SkeletonAnimation::Pose() {
    if (!state_) {
        return;
    }
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::AppendQuads(std::vector<WorldQuadSource::Quad>& out) const {
    if (hidden_ || !skeleton_) {
        return;
    }
    scratch_.clear();
    skeleton_->AppendQuads(scratch_);
    const Matrix4x4 world = GetTransform().LocalToWorldMatrix();
    for (const Skeleton::Quad& quad : scratch_) {
        WorldQuadSource::Quad placed{quad.image, {}, {}};
        for (int i = 0; i < 4; ++i) {
            placed.corners[i] = world.MultiplyPoint3x4({quad.corners[i].x, quad.corners[i].y, 0});
        }
        placed.color = {quad.color.r * color_.r, quad.color.g * color_.g, quad.color.b * color_.b,
                        quad.color.a * color_.a};
        out.push_back(placed);
    }
}

void SkeletonAnimation::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("skeletonData", skeletonData_);
    visitor("initialSkin", initialSkin_);
    visitor("initialAnimation", initialAnimation_);
    visitor("loop", loop_);
    visitor("timeScale", timeScale_);
    visitor("color", color_);
    visitor("sortingOrder", sortingOrder_);
}

}  // namespace Engine
