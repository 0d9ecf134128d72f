#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math/Color.h"

namespace Engine {

class Skeleton;

// One keyframed animation of a skeleton file. Bone keys are relative to the setup pose:
// rotate keys add degrees, translate keys add skeleton units, scale keys multiply. Slot keys
// are absolute: the attachment shown (or none) and the colour. Between two keys the value is
// interpolated linearly, unless the earlier key is stepped: then it holds until the next key.
// Before the first key a timeline gives the first key's value, after the last the last one's.
// Attachment keys always hold. The duration is the time of the last key of any timeline.
class Animation {
public:
    enum class BoneProperty { Rotate, Translate, Scale };

    struct Key {
        float time = 0.0f;  // [s]
        bool stepped = false;
        float x = 0.0f;  // rotate: degrees; translate: units; scale: factor
        float y = 0.0f;  // translate and scale only
    };
    struct BoneTimeline {
        int bone = 0;
        BoneProperty property = BoneProperty::Rotate;
        std::vector<Key> keys;  // by time, at least one
    };
    struct ColorKey {
        float time = 0.0f;
        bool stepped = false;
        Color color;
    };
    struct ColorTimeline {
        int slot = 0;
        std::vector<ColorKey> keys;
    };
    struct AttachmentKey {
        float time = 0.0f;
        std::optional<std::string> attachment;  // nullopt: nothing shown
    };
    struct AttachmentTimeline {
        int slot = 0;
        std::vector<AttachmentKey> keys;
    };

    Animation() = default;
    explicit Animation(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    float Duration() const { return duration_; }

    // Sets every property this animation keys to its value at `time` [s, 0..Duration()];
    // properties it does not key are left alone. Local pose only: world transforms follow on
    // Skeleton::UpdateWorldTransform.
    void Apply(Skeleton& skeleton, float time) const;
    // Puts every property this animation keys back to the setup pose.
    void ResetKeyed(Skeleton& skeleton) const;

    std::vector<BoneTimeline>& BoneTimelines() { return bones_; }
    std::vector<ColorTimeline>& ColorTimelines() { return colors_; }
    std::vector<AttachmentTimeline>& AttachmentTimelines() { return attachments_; }
    const std::vector<BoneTimeline>& BoneTimelines() const { return bones_; }
    const std::vector<ColorTimeline>& ColorTimelines() const { return colors_; }
    const std::vector<AttachmentTimeline>& AttachmentTimelines() const { return attachments_; }
    // Sets the duration from the keys; call after filling the timelines.
    void UpdateDuration();

private:
    std::string name_;
    float duration_ = 0.0f;
    std::vector<BoneTimeline> bones_;
    std::vector<ColorTimeline> colors_;
    std::vector<AttachmentTimeline> attachments_;
};

}  // namespace Engine
