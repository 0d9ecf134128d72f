#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"
#include "engine/Math/Color.h"
#include "engine/Render/WorldQuadSource.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonPlayer.h"

namespace Engine {

// A skeleton on a scene object, animated and drawn in the object's own plane (local x right,
// y up, z = 0; one skeleton unit is one local unit), like a SpriteRenderer, each attachment a
// textured quad in slot draw order, sorted with the sprites by sortingOrder and depth.
//
// Awake loads `skeletonData` through SkeletonData::Load from the current AssetStore's folder,
// sets `initialSkin` (when not empty) and plays `initialAnimation` on track 0 with `loop`;
// a broken or missing file, a skin or an animation that is not there is logged as an error
// naming the object and the file, and the component then draws nothing (or plays nothing).
// Game code may instead hand it data with SetSkeletonData.
//
// Update advances the AnimationState by the frame's (clamped) delta time times `timeScale`,
// then poses the skeleton. Changes made later in the frame (another Update, a resumed flow)
// are posed in the next frame's Update. A disabled component (or inactive object) neither
// animates nor draws; Hide() stops the drawing alone, so awaited animations still complete.
class SkeletonAnimation : public Component, public WorldQuadSource {
public:
    SkeletonAnimation() = default;

    const AssetRef& SkeletonDataAsset() const { return skeletonData_; }
    void SetSkeletonDataAsset(std::string path) { skeletonData_.path = std::move(path); }
    const std::string& InitialSkin() const { return initialSkin_; }
    void SetInitialSkin(std::string skin) { initialSkin_ = std::move(skin); }
    const AssetRef& InitialAnimation() const { return initialAnimation_; }
    void SetInitialAnimation(std::string path, std::string name) {
        initialAnimation_.path = std::move(path);
        initialAnimation_.item = std::move(name);
    }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    // Multiplies every slot's colour, alpha included.
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Replaces the skeleton and its animation state (the old state's entries are interrupted)
    // with fresh ones in the setup pose; null drops them. Initial skin and animation are not
    // applied: call the skeleton and the state.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // nullptr until data is loaded or set.
    Skeleton* GetSkeleton() { return player_.GetSkeleton(); }
    AnimationState* GetAnimationState() { return player_.GetAnimationState(); }

    void Hide() { hidden_ = true; }
    void Show() { hidden_ = false; }
    bool IsHidden() const { return hidden_; }

    // Poses the skeleton from the state now (Update does this every frame).
    void Pose();

    void VisitFields(FieldVisitor& visitor) override;

    // WorldQuadSource
    const Component& QuadOwner() const override { return *this; }
    int QuadSortingOrder() const override { return sortingOrder_; }
    std::uint64_t QuadSequence() const override { return enableSequence_; }
    void AppendQuads(std::vector<WorldQuadSource::Quad>& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string Describe() const;

    AssetRef skeletonData_{AssetKind::Skeleton};
    std::string initialSkin_;
    AssetRef initialAnimation_{AssetKind::Animation};
    bool loop_ = true;
    float timeScale_ = 1.0f;
    Color color_ = Color::White;
    int sortingOrder_ = 0;

    SkeletonPlayer player_;
    bool hidden_ = false;
    std::uint64_t enableSequence_ = 0;
    mutable std::vector<Skeleton::Quad> scratch_;
};

}  // namespace Engine
