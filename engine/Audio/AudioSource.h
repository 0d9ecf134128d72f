#pragma once

#include <cstdint>

#include "engine/Audio/AudioDevice.h"
#include "engine/Core/AssetRef.h"
#include "engine/Core/Component.h"

namespace Engine {

// A place sounds play from, on a scene object. Designer fields:
//   clip     its own clip (WAV or OGG under the assets folder), for Play
//   volume   0..1, for its own clip and, times each call's scale, for its one-shots
//   loop     its own clip starts over at its end until stopped (music)
// Play starts its own clip, cutting and restarting it when it still sounds; PlayOneShot starts
// any clip on a channel of its own, overlapping whatever already plays. Sounds go to the
// current AudioDevice; without one, or while the source is not active and enabled, nothing
// is heard (the latter is logged once per source, as is a play without a clip). Either way the
// counts below go up: they count what the source was asked to play, so tests can observe sounds in
// silent runs. Disabling the source stops its own clip; one-shots play to their end.
class AudioSource : public Component {
public:
    const AssetRef& Clip() const { return clip_; }
    void SetClip(const AssetRef& clip) { clip_.path = clip.path; }
    float Volume() const { return volume_; }
    // Clamped to 0..1; applies at once to its own clip if it is playing.
    void SetVolume(float volume);

    void Play();
    void PlayOneShot(const AssetRef& clip, float volumeScale = 1.0f);
    // Stops its own clip.
    void Stop();
    // Holds its own clip where it is, and goes on from there.
    void Pause();
    void UnPause();
    bool IsPaused() const;
    bool Loop() const { return loop_; }
    // Whether its own clip sounds now.
    bool IsPlaying() const;

    // Calls of Play and of PlayOneShot so far.
    std::uint64_t PlayCount() const { return plays_; }
    std::uint64_t OneShotCount() const { return oneShots_; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnDisable() override;

private:
    // The device to play on, or nullptr (also logs a switched-off source once).
    AudioDevice* Device();
    // False for an empty clip, logged once per source.
    bool HasClip(const AssetRef& clip);

    AssetRef clip_{AssetKind::AudioClip};
    float volume_ = 1.0f;
    bool loop_ = false;
    AudioDevice::Voice voice_;
    std::uint64_t plays_ = 0;
    std::uint64_t oneShots_ = 0;
    bool reportedOff_ = false;
    bool reportedNoClip_ = false;
};

}  // namespace Engine
