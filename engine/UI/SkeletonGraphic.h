#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonPlayer.h"

namespace Engine {

// A skeleton drawn on the canvas: one skeleton unit is one reference pixel, the skeleton's
// origin sits on its rectangle's pivot (CanvasRect), and the rectangle's scale and the
// canvas's scale apply. It animates like SkeletonAnimation in the world (same fields, same
// AnimationState with its tracks, skins, setup pose and completion reports) and draws in the
// canvas's order, its slot colours times `color` and its canvas groups' alpha.
//
// Its rectangle, not its attachments, is what touches hit (raycastTarget), so a skeleton can
// be the face of a Button. A disabled component (or inactive object) neither animates nor
// draws.
class SkeletonGraphic : public CanvasGraphic {
public:
    const AssetRef& SkeletonDataAsset() const { return skeletonData_; }
    void SetSkeletonDataAsset(std::string path) { skeletonData_.path = std::move(path); }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // As SkeletonAnimation::SetSkeletonData.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { player_.SetData(data); }
    // nullptr until data is loaded or set.
    Skeleton* GetSkeleton() { return player_.GetSkeleton(); }
    AnimationState* GetAnimationState() { return player_.GetAnimationState(); }
    // Poses the skeleton from the state now (Update does this every frame).
    void Pose() { player_.Pose(); }

    void AppendQuads(std::vector<CanvasGraphic::Quad>& out) const override;
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    AssetRef skeletonData_{AssetKind::Skeleton};
    std::string initialSkin_;
    AssetRef initialAnimation_{AssetKind::Animation};
    bool loop_ = true;
    float timeScale_ = 1.0f;

    SkeletonPlayer player_;
    mutable std::vector<Skeleton::Quad> scratch_;
};

}  // namespace Engine
