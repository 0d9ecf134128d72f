/*
 * Holds one instance's pose over shared, read-only skeleton data. Callers write local bone values
 * and slot contents, UpdateWorldTransform turns the bone values into skeleton-space matrices, and
 * AppendQuads places the attachments with those matrices. Quads use the matrices as last computed,
 * so a local change without UpdateWorldTransform still draws in the old place. Slot and skin
 * changes need no such call, since attachments are looked up by name each time.
 */
#include "engine/Skeleton/Skeleton.h"

#include <cmath>
#include <cstring>

#include "engine/Math/MathUtil.h"
#include "engine/Services/Log.h"

namespace Engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Entry i here belongs to entry i of the data's list. The loops below index both with one
    // counter, so the sizes must stay equal.
    bones_.resize(data_->Bones().size());
    slots_.resize(data_->Slots().size());
    SetToSetupPose();
    UpdateWorldTransform();
}

Skeleton::Bone* Skeleton::FindBone(std::string_view name) {
    const int index = data_->FindBone(name);
    return index < 0 ? nullptr : &bones_[index];
}

const Skeleton::Bone* Skeleton::FindBone(std::string_view name) const {
    const int index = data_->FindBone(name);
    return index < 0 ? nullptr : &bones_[index];
}

Skeleton::Slot* Skeleton::FindSlot(std::string_view name) {
    const int index = data_->FindSlot(name);
    return index < 0 ? nullptr : &slots_[index];
}

bool Skeleton::SetSkin(std::string_view name) {
    if (name.empty()) {
        // A null skin_ makes AttachmentOf go straight to the default skin.
        skin_ = nullptr;
        skinName_.clear();
        return true;
    }
    const SkeletonData::Skin* skin = data_->FindSkin(name);
    if (!skin) {
        Log::Warning(
            data_->File() + ": no skin '" + std::string(name) +
            "' (the skins are: " + data_->SkinNames() + "); keeping " +
            (skinName_.empty() ? std::string("the default skin") : "skin '" + skinName_ + "'"));
        return false;
    }
    skin_ = skin;
    skinName_ = std::string(name);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Writes the local values only; the matrices keep the old pose until UpdateWorldTransform.
void Skeleton::SetBonesToSetupPose() {
    const auto& setup = data_->Bones();
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        bone.x = setup[i].x;
        bone.y = setup[i].y;
        bone.rotation = setup[i].rotation;
        bone.scaleX = setup[i].scaleX;
        bone.scaleY = setup[i].scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    const auto& setup = data_->Slots();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].attachment = setup[i].attachment;
        slots_[i].color = setup[i].color;
    }
}

void Skeleton::UpdateWorldTransform() {
    const auto& setup = data_->Bones();
    const bool flipChanged = posedScaleX_ != scaleX_ || posedScaleY_ != scaleY_;
    posedScaleX_ = scaleX_;
    posedScaleY_ = scaleY_;
    if (posedFrom_.size() != bones_.size()) {
        posedFrom_.assign(bones_.size(), PosedFrom{});
        recomputed_.assign(bones_.size(), 1);
    }
    // One forward pass is enough only if each parent stands before its children in the list: both
    // recomputed_ and the parent's matrix are read as results of this same pass.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        // Five floats without padding, so the bytes can be compared below. 0 and -0 differ in
        // bytes, which costs just a needless recompute.
        const PosedFrom local{bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY};
        const int parentIndex = setup[i].parent;
        // A change spreads downwards through the flags: when bone 0 turns, its child recomputes
        // although its own pose is the same, then the child's children do. A root has no parent
        // flag and looks at the flip instead.
        const bool above = parentIndex < 0 ? flipChanged : recomputed_[parentIndex] != 0;
        // A first call always recomputes: the flip was 0 before it.
        if (!above && std::memcmp(&local, &posedFrom_[i], sizeof(PosedFrom)) == 0) {
            recomputed_[i] = 0;
            continue;
        }
        posedFrom_[i] = local;
        recomputed_[i] = 1;
        const float radians = bone.rotation * DegToRad;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Scale first, then rotation: (la, lc) is where the bone's x axis goes, (lb, ld) its y
        // axis. With rotation 90, scaleX 2 and scaleY 1 they are (0, 2) and (-1, 0), so point (1,
        // 0) lands on (0, 2).
        const float la = cosine * bone.scaleX;
        const float lb = -sine * bone.scaleY;
        const float lc = sine * bone.scaleX;
        const float ld = cosine * bone.scaleY;
        if (setup[i].parent < 0) {
            // The flip is the roots' parent: a mirror about the skeleton's origin.
            bone.a = scaleX_ * la;
            bone.b = scaleX_ * lb;
            bone.c = scaleY_ * lc;
            bone.d = scaleY_ * ld;
            bone.worldX = scaleX_ * bone.x;
            bone.worldY = scaleY_ * bone.y;
            continue;
        }
        const Bone& parent = bones_[setup[i].parent];
        // Parent matrix times local matrix, so a child inherits rotation, scale and flip. The
        // child's position is a point in the parent's space: under an unrotated parent with scaleX
        // 2 at worldX 10, x = 3 gives worldX 16.
        bone.a = parent.a * la + parent.b * lc;
        bone.b = parent.a * lb + parent.b * ld;
        bone.c = parent.c * la + parent.d * lc;
        bone.d = parent.c * lb + parent.d * ld;
        bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
        bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
    }
}

const SkeletonData::Attachment* Skeleton::AttachmentOf(int slot) const {
    const std::string& name = slots_.at(slot).attachment;
    if (name.empty()) {
        return nullptr;
    }
    // A skin that lacks the slot, or has the slot but not the name, falls through to the default
    // skin. A skin thus needs to list only what it changes.
    for (const SkeletonData::Skin* skin : {skin_, data_->DefaultSkin()}) {
        if (!skin) {
            continue;
        }
        const auto inSlot = skin->attachments.find(slot);
        if (inSlot == skin->attachments.end()) {
            continue;
        }
        const auto found = inSlot->second.find(name);
        if (found != inSlot->second.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

void Skeleton::AppendQuads(std::vector<Quad>& out) const {
    const auto& slotData = data_->Slots();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const SkeletonData::Attachment* attachment = AttachmentOf(static_cast<int>(i));
        if (!attachment || attachment->image.empty()) {
            continue;
        }
        const Bone& bone = bones_[slotData[i].bone];
        const float radians = attachment->rotation * DegToRad;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // The pivot is a fraction of the size and becomes the origin of the quad. Size (100, 40)
        // with pivot (0.5, 0) spans x from -50 to 50 and y from 0 to 40.
        const float left = -attachment->pivot.x * attachment->size.x;
        const float right = left + attachment->size.x;
        const float bottom = -attachment->pivot.y * attachment->size.y;
        const float top = bottom + attachment->size.y;
        // Turns the corner about the pivot, then adds the offset in bone space, then applies the
        // bone's matrix. Adding the offset first would swing the attachment around the bone.
        auto place = [&](float x, float y) {
            const Vector2 inBone{cosine * x - sine * y + attachment->offset.x,
                                 sine * x + cosine * y + attachment->offset.y};
            return bone.LocalToWorld(inBone);
        };
        out.push_back(
            {&attachment->image,
             {place(left, top), place(right, top), place(right, bottom), place(left, bottom)},
             slots_[i].color});
    }
}

}  // namespace Engine
