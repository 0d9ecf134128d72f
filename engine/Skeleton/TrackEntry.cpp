#include "engine/Skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/Skeleton/Animation.h"

namespace Engine {

namespace {
const std::string kEmptyAnimationName = TrackEntry::kEmptyName;
}  // namespace

TrackEntry::TrackEntry(const Animation* animation, int track, bool loop)
    : animation_(animation),
      end_(animation ? animation->Duration() : 0.0f),
      track_(track),
      loop_(loop) {}

TrackEntry::~TrackEntry() {
    // An awaiter never hangs on an entry nobody holds any more.
    completion_.TrySetCanceled();
}

const std::string& TrackEntry::AnimationName() const {
    return animation_ ? animation_->Name() : kEmptyAnimationName;
}

float TrackEntry::AnimationEnd() const {
    return end_;
}

float TrackEntry::AnimationTime() const {
    const float end = AnimationEnd();
    if (end <= 0.0f) {
        return 0.0f;
    }
    if (loop_) {
        return std::fmod(trackTime_, end);
    }
    return std::min(trackTime_, end);
}

void TrackEntry::Advance(float seconds) {
    if (interrupted_) {
        return;
    }
    const bool first = !updated_;
    updated_ = true;
    const float before = trackTime_;
    trackTime_ += std::max(seconds, 0.0f);
    const float end = AnimationEnd();
    if (!loop_) {
        if (!completed_ && trackTime_ >= end) {
            completed_ = true;
            // The awaiter first: a listener may replace this entry, which must not cancel it.
            completion_.TrySetResult();
            Complete.Invoke();
        }
        return;
    }
    if (end <= 0.0f) {
        // A loop of no length ends once, at its first update.
        if (first) {
            Complete.Invoke();
        }
        return;
    }
    const double ends = std::floor(static_cast<double>(trackTime_) / end) -
                        std::floor(static_cast<double>(before) / end);
    for (double i = 0; i < ends && !interrupted_; i += 1.0) {
        Complete.Invoke();
    }
}

void TrackEntry::Interrupt() {
    if (!completed_ && !interrupted_) {
        interrupted_ = true;
        completion_.TrySetCanceled();
    }
}

}  // namespace Engine
