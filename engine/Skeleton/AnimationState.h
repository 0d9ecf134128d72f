#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Skeleton/SkeletonData.h"
#include "engine/Skeleton/TrackEntry.h"

namespace Engine {

class Skeleton;

// What plays on a skeleton: numbered tracks (0, 1, ...), each playing at most one TrackEntry.
// Apply poses tracks in index order, so a higher track overrides the properties a lower one
// also keys. Main thread only.
//
// Switching is immediate: SetAnimation replaces the track's entry at once (the old one is
// interrupted, see TrackEntry) and the new one poses from time 0. The mix time is accepted for
// callers that name one, but only 0 is honoured: no crossfade is drawn. Properties keyed by an
// entry that stopped (replaced, cleared, or by the empty animation) return to the setup pose
// at the next Apply, unless a current entry keys them.
class AnimationState {
public:
    // Track indices from 0 to kMaxTracks - 1.
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    // Interrupts every current entry.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Plays the named animation on the track from time 0. An unknown name or a track out of
    // range logs an error naming the file, keeps what the track plays and returns nullptr.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop,
                                             float mixDuration = 0.0f);
    // Plays nothing on the track, once, so that what it keyed goes back to the setup pose; the
    // entry (named TrackEntry::kEmptyName) completes at its first update.
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration = 0.0f);
    // Stops the track's entry; GetCurrent then gives nullptr.
    void ClearTrack(int track);
    void ClearTracks();
    // nullptr when nothing plays there (or the index is out of range).
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;

    // Multiplies every delta time given to Update (1: real speed; 0: paused).
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Advances every current entry by `deltaTime` times TimeScale() [s] and raises the
    // entries' Complete events. Entries set during the call start advancing at the next one.
    void Update(float deltaTime);
    // Poses the skeleton's bones and slots (local pose; call Skeleton::UpdateWorldTransform
    // after it).
    void Apply(Skeleton& skeleton);

    const SkeletonData& Data() const { return *data_; }

private:
    bool ValidTrack(int track) const;
    void Replace(int track, std::shared_ptr<TrackEntry> entry);

    std::shared_ptr<const SkeletonData> data_;
    std::array<std::shared_ptr<TrackEntry>, kMaxTracks> tracks_;
    std::size_t trackCount_ = 0;  // tracks_ below this may be set
    // Animations whose keyed properties go back to the setup pose at the next Apply.
    std::vector<const Animation*> stopped_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    std::array<bool, kMaxTracks> setDuringUpdate_{};    // by track, while updating_
    std::vector<std::shared_ptr<TrackEntry>> retired_;  // replaced while updating_
};

}  // namespace Engine
