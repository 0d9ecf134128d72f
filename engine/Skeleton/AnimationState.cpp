/*
 * Keeps the playing entries in a fixed array, moves their clocks and writes the resulting pose.
 * SetAnimation, SetEmptyAnimation and ClearTrack all change a track through Replace, which swaps
 * the entry, interrupts the old one and queues its animation in stopped_. Update moves time only;
 * the next Apply undoes what stopped_ lists and then poses the tracks, so the skeleton changes
 * there and not before.
 */
#include "engine/Skeleton/AnimationState.h"

#include <string>

#include "engine/Services/Log.h"
#include "engine/Skeleton/Skeleton.h"

namespace Engine {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() {
    for (const auto& entry : tracks_) {
        if (entry) {
            entry->Interrupt();
        }
    }
}

bool AnimationState::ValidTrack(int track) const {
    if (track < 0 || track >= kMaxTracks) {
        Log::Error(data_->File() + ": track " + std::to_string(track) + " is out of range 0.." +
                   std::to_string(kMaxTracks - 1));
        return false;
    }
    return true;
}

void AnimationState::Replace(int track, std::shared_ptr<TrackEntry> entry) {
    // The count grows and is not lowered by a clear. Setting track 3 on a fresh state makes it 4
    // with tracks 0 to 2 null, which is why the loops test each entry.
    if (static_cast<std::size_t>(track) >= trackCount_) {
        trackCount_ = static_cast<std::size_t>(track) + 1;
    }
    // Taken out of the track first, so that an awaiter resumed later sees the new entry.
    std::shared_ptr<TrackEntry> old = std::move(tracks_[track]);
    tracks_[track] = std::move(entry);
    if (updating_) {
        setDuringUpdate_[static_cast<std::size_t>(track)] = true;
    }
    if (old) {
        // The entry of an empty animation has no Animation and keyed nothing, so there is nothing
        // to put back. The raw pointer stays valid because data_ owns the animation.
        if (old->GetAnimation()) {
            stopped_.push_back(old->GetAnimation());
        }
        old->Interrupt();
        if (updating_) {
            retired_.push_back(std::move(old));  // its Advance may still be running
        }
    }
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop, float /*mixDuration*/) {
    if (!ValidTrack(track)) {
        return nullptr;
    }
    const Animation* animation = data_->FindAnimation(name);
    if (!animation) {
        Log::Error(data_->File() + ": no animation '" + std::string(name) +
                   "' (the animations are: " + data_->AnimationNames() + ")");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>(animation, track, loop);
    Replace(track, entry);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float /*mixDuration*/) {
    if (!ValidTrack(track)) {
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>(nullptr, track, false);
    Replace(track, entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < trackCount_ && tracks_[track]) {
        Replace(track, nullptr);
    }
}

void AnimationState::ClearTracks() {
    for (std::size_t i = 0; i < trackCount_; ++i) {
        ClearTrack(static_cast<int>(i));
    }
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= trackCount_) {
        return nullptr;
    }
    return tracks_[track];
}

void AnimationState::Update(float deltaTime) {
    const float step = deltaTime * timeScale_;
    // Complete listeners may set or clear tracks: a track set during this walk waits for the
    // next update, and one cleared is not advanced.
    setDuringUpdate_.fill(false);
    updating_ = true;
    const std::size_t count = trackCount_;
    for (std::size_t i = 0; i < count; ++i) {
        // If the listener of track 0 sets track 1, the flag skips the new entry here; without it
        // the entry would lose this step from its start.
        if (tracks_[i] && !setDuringUpdate_[i]) {
            tracks_[i]->Advance(step);
        }
    }
    updating_ = false;
    retired_.clear();
}

void AnimationState::Apply(Skeleton& skeleton) {
    // The resets must come before the posing: a bone keyed by both the old and the new animation
    // goes to setup and is then overwritten. In the other order the new pose would be wiped.
    for (const Animation* animation : stopped_) {
        animation->ResetKeyed(skeleton);
    }
    stopped_.clear();
    for (std::size_t i = 0; i < trackCount_; ++i) {
        const TrackEntry* entry = tracks_[i].get();
        if (entry && entry->GetAnimation()) {
            entry->GetAnimation()->Apply(skeleton, entry->AnimationTime());
        }
    }
}

}  // namespace Engine
