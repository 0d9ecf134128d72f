#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Skeleton/SkeletonData.h"

namespace Engine {

// One posed instance of a SkeletonData: the bones' local pose and world transforms, the
// slots' attachments and colours, and the current skin. "World" here is skeleton space: the
// owning object's local plane, x right, y up; the renderer applies the object's transform.
// Main thread only.
class Skeleton {
public:
    struct Bone {
        // Local pose, relative to the parent bone.
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;  // [degrees]
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        // Skeleton-space transform from UpdateWorldTransform: point p of the bone's space is
        // at (a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY).
        float a = 1.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 1.0f;
        float worldX = 0.0f;
        float worldY = 0.0f;

        Vector2 WorldPosition() const { return {worldX, worldY}; }
        Vector2 LocalToWorld(Vector2 p) const {
            return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
        }
    };
    struct Slot {
        std::string attachment;  // empty: nothing shown
        Color color = Color::White;
    };
    // One attachment's quad in skeleton space, for drawing.
    struct Quad {
        const std::string* image;  // owned by the data
        Vector2 corners[4];        // the image's top-left, top-right, bottom-right, bottom-left
        Color color;
    };

    // In the setup pose, no skin chosen (the default skin only), world transforms computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    // nullptr for an unknown name.
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);

    // The skin whose attachments are looked up first, the default skin's after it. Empty name:
    // the default skin alone. An unknown name logs a warning naming the file and the skins it
    // has, returns false and keeps the current skin. Attachments shown stay by name, so the
    // images change at once.
    bool SetSkin(std::string_view name);
    // Empty while no skin was chosen.
    const std::string& SkinName() const { return skinName_; }

    // Bones and slots as the file writes them (the current skin stays).
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // -1 or 1: mirrors the whole skeleton about its origin, horizontally / vertically. Any
    // other value is taken by its sign (0 counts as 1). Seen after UpdateWorldTransform.
    float ScaleX() const { return scaleX_; }
    float ScaleY() const { return scaleY_; }
    void SetScaleX(float scale) { scaleX_ = scale < 0.0f ? -1.0f : 1.0f; }
    void SetScaleY(float scale) { scaleY_ = scale < 0.0f ? -1.0f : 1.0f; }

    // Computes the bones' skeleton-space transforms from the local pose, parents first. A bone
    // whose local pose, parent transform and flip are as at the last call keeps its values.
    void UpdateWorldTransform();

    // The attachment the slot shows: its name looked up in the current skin, then in the
    // default skin; nullptr when it shows none or the name is in neither.
    const SkeletonData::Attachment* AttachmentOf(int slot) const;
    // The quads of every shown attachment, in slot draw order (back to front), appended.
    void AppendQuads(std::vector<Quad>& out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const SkeletonData::Skin* skin_ = nullptr;
    std::string skinName_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    // The local pose each bone's world transform was last computed from.
    struct PosedFrom {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<PosedFrom> posedFrom_;
    std::vector<char> recomputed_;  // by bone, in the current UpdateWorldTransform
    float posedScaleX_ = 0.0f;      // the flip at the last call (0: no call yet)
    float posedScaleY_ = 0.0f;
};

}  // namespace Engine
