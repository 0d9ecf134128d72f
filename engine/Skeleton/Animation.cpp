/*
 * Poses a skeleton at a given time from keyed timelines for bones, slot colours and slot
 * attachments. For each timeline the key in force is looked up, blended with the next one where
 * that makes sense, and written to the skeleton, with bone values taken relative to the setup
 * pose. Properties without a timeline are left alone, both when applying and when resetting. Each
 * timeline needs at least one key, and its keys must be sorted by time.
 */
#include "engine/Skeleton/Animation.h"

#include <algorithm>

#include "engine/Math/MathUtil.h"
#include "engine/Skeleton/Skeleton.h"

namespace Engine {

namespace {

// Index of the last key at or before `time`, or 0 when time is before the first.
template <class K>
std::size_t KeyAt(const std::vector<K>& keys, float time) {
    // upper_bound finds the first key later than time, and the one before it is in force. With
    // keys at 0, 1 and 2, a time of 1 finds index 2 and returns 1; a time of 5 finds the end and
    // also returns 2.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const K& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

// How far `time` is from keys[i] towards keys[i + 1], 0..1; 0 when keys[i] holds.
template <class K>
float Blend(const std::vector<K>& keys, std::size_t i, float time) {
    // The last key and stepped keys hold their value. Before the first key KeyAt gives 0, and the
    // time test makes that key hold as well.
    if (i + 1 >= keys.size() || keys[i].stepped || time <= keys[i].time) {
        return 0.0f;
    }
    const float span = keys[i + 1].time - keys[i].time;
    // For keys at 1 and 2, a time of 1.25 gives 0.25. The span test guards the division against
    // two keys at the same time.
    return span <= 0.0f ? 1.0f : Clamp01((time - keys[i].time) / span);
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    const auto& setupBones = skeleton.Data().Bones();
    for (const BoneTimeline& timeline : bones_) {
        const std::size_t i = KeyAt(timeline.keys, time);
        const float t = Blend(timeline.keys, i, time);
        const Key& from = timeline.keys[i];
        // Past the last key, to is that key itself, which keeps the index in range.
        const Key& to = timeline.keys[std::min(i + 1, timeline.keys.size() - 1)];
        const float x = from.x + (to.x - from.x) * t;
        const float y = from.y + (to.y - from.y) * t;
        Skeleton::Bone& bone = skeleton.Bones()[timeline.bone];
        const SkeletonData::Bone& setup = setupBones[timeline.bone];
        switch (timeline.property) {
            case BoneProperty::Rotate:
                // Assigned from the setup value, not added to the current one, so applying twice
                // does not accumulate. With a setup rotation of 30 and keys 0 and 40, halfway
                // gives 30 + 20 = 50.
                bone.rotation = setup.rotation + x;
                break;
            case BoneProperty::Translate:
                bone.x = setup.x + x;
                bone.y = setup.y + y;
                break;
            case BoneProperty::Scale:
                // Scale keys are factors, so a key of 1 keeps the setup scale.
                bone.scaleX = setup.scaleX * x;
                bone.scaleY = setup.scaleY * y;
                break;
        }
    }
    for (const ColorTimeline& timeline : colors_) {
        const std::size_t i = KeyAt(timeline.keys, time);
        const float t = Blend(timeline.keys, i, time);
        const ColorKey& to = timeline.keys[std::min(i + 1, timeline.keys.size() - 1)];
        // Colours replace the slot's colour outright; the setup colour plays no part.
        skeleton.Slots()[timeline.slot].color = Color::Lerp(timeline.keys[i].color, to.color, t);
    }
    for (const AttachmentTimeline& timeline : attachments_) {
        // Attachments cannot be blended, so each key holds until the next. A key without a name
        // sets an empty one.
        const AttachmentKey& key = timeline.keys[KeyAt(timeline.keys, time)];
        skeleton.Slots()[timeline.slot].attachment = key.attachment.value_or(std::string());
    }
}

// Puts back the setup pose for just the properties this animation has timelines for, whatever
// their current values, so other changes to the skeleton survive.
void Animation::ResetKeyed(Skeleton& skeleton) const {
    const auto& setupBones = skeleton.Data().Bones();
    const auto& setupSlots = skeleton.Data().Slots();
    for (const BoneTimeline& timeline : bones_) {
        Skeleton::Bone& bone = skeleton.Bones()[timeline.bone];
        const SkeletonData::Bone& setup = setupBones[timeline.bone];
        switch (timeline.property) {
            case BoneProperty::Rotate:
                bone.rotation = setup.rotation;
                break;
            case BoneProperty::Translate:
                bone.x = setup.x;
                bone.y = setup.y;
                break;
            case BoneProperty::Scale:
                bone.scaleX = setup.scaleX;
                bone.scaleY = setup.scaleY;
                break;
        }
    }
    for (const ColorTimeline& timeline : colors_) {
        skeleton.Slots()[timeline.slot].color = setupSlots[timeline.slot].color;
    }
    for (const AttachmentTimeline& timeline : attachments_) {
        skeleton.Slots()[timeline.slot].attachment = setupSlots[timeline.slot].attachment;
    }
}

// Takes the latest last key of all timelines, relying on sorted keys; back() needs each list to be
// non-empty. The result is stored, so this has to run again after keys change. Without timelines
// it is 0.
void Animation::UpdateDuration() {
    duration_ = 0.0f;
    for (const auto& timeline : bones_) {
        duration_ = std::max(duration_, timeline.keys.back().time);
    }
    for (const auto& timeline : colors_) {
        duration_ = std::max(duration_, timeline.keys.back().time);
    }
    for (const auto& timeline : attachments_) {
        duration_ = std::max(duration_, timeline.keys.back().time);
    }
}

}  // namespace Engine
