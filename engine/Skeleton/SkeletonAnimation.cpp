/*
 * Ties a SkeletonPlayer to the component's life cycle and hands its quads to the renderer. Awake
 * loads, Update passes on time, and AppendQuads takes the skeleton-space quads through the
 * object's transform, tinting them on the way.
 */
#include "engine/Skeleton/SkeletonAnimation.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/EnableSequence.h"

namespace Engine {

std::string SkeletonAnimation::Describe() const {
    return "SkeletonAnimation on '" + GetGameObject().Name() + "'";
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    player_.SetData(std::move(data));
}

void SkeletonAnimation::Awake() {
    player_.Load(Describe(), skeletonData_, initialSkin_, initialAnimation_, loop_);
}

void SkeletonAnimation::OnEnable() {
    // Taken anew at each enable, and before Enlist, so that QuadSequence already gives the new
    // number once the component is enlisted.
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
    player_.Update(deltaTime, timeScale_);
}

void SkeletonAnimation::Pose() {
    player_.Pose();
}

void SkeletonAnimation::AppendQuads(std::vector<WorldQuadSource::Quad>& out) const {
    if (hidden_ || !player_.GetSkeleton()) {
        return;
    }
    // Cleared and refilled on each call to reuse its memory between frames; it holds nothing that
    // must last.
    scratch_.clear();
    player_.GetSkeleton()->AppendQuads(scratch_);
    const Matrix4x4 world = GetTransform().LocalToWorldMatrix();
    for (const Skeleton::Quad& quad : scratch_) {
        WorldQuadSource::Quad placed{quad.image, {}, {}};
        for (int i = 0; i < 4; ++i) {
            placed.corners[i] = world.MultiplyPoint3x4({quad.corners[i].x, quad.corners[i].y, 0});
        }
        // The tint multiplies: a slot alpha of 0.5 under a component alpha of 0.5 gives 0.25.
        placed.color = quad.color * color_;
        out.push_back(placed);
    }
}

// These strings name the fields to the visitor. The hidden flag and the running player state are
// not visited.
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
