/*
 * Runs a skeleton through its player and turns the posed quads into canvas quads. Awake loads the
 * data from the serialized fields, Update advances the player by the scaled time, and AppendQuads
 * places the result on the object's rectangle. Without a skeleton or a mapping it appends nothing.
 */
#include "engine/UI/SkeletonGraphic.h"

#include "engine/Core/GameObject.h"
#include "engine/Render/CanvasRect.h"

namespace Engine {

void SkeletonGraphic::Awake() {
    player_.Load("SkeletonGraphic on '" + GetGameObject().Name() + "'", skeletonData_, initialSkin_,
                 initialAnimation_, loop_);
}

void SkeletonGraphic::Update(float deltaTime) {
    player_.Update(deltaTime, timeScale_);
}

void SkeletonGraphic::OnDestroy() {
    // Interrupts what plays, so that no awaiter outlives its skeleton unanswered.
    player_.SetData(nullptr);
}

void SkeletonGraphic::AppendQuads(std::vector<CanvasGraphic::Quad>& out) const {
    const Skeleton* skeleton = player_.GetSkeleton();
    if (!skeleton) {
        return;
    }
    const std::optional<CanvasRect::Mapping> mapping = CanvasRect::MappingOf(GetGameObject());
    if (!mapping) {
        return;
    }
    // Cleared but kept between calls, so its capacity is reused. It is mutable state in a const
    // method, so calls on one component mustn't overlap.
    scratch_.clear();
    skeleton->AppendQuads(scratch_);
    const Color& tint = GetColor();
    for (const Skeleton::Quad& quad : scratch_) {
        CanvasGraphic::Quad placed{quad.image, {}, {}};
        for (int i = 0; i < 4; ++i) {
            // Corners are offsets from the pivot: pivot (100, 50) and corner (10, -5) give (110,
            // 45) before the mapping to the screen.
            placed.corners[i] = mapping->ToScreen(mapping->pivot + quad.corners[i]);
        }
        placed.color = quad.color * tint;
        out.push_back(placed);
    }
}

void SkeletonGraphic::VisitFields(FieldVisitor& visitor) {
    CanvasGraphic::VisitFields(visitor);
    visitor("skeletonData", skeletonData_);
    visitor("initialSkin", initialSkin_);
    visitor("initialAnimation", initialAnimation_);
    visitor("loop", loop_);
    visitor("timeScale", timeScale_);
}

}  // namespace Engine
