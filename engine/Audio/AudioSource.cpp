/*
 * Plays a source's own clip through the current world's device, and one-shots that it starts and
 * lets go. The device is asked for on each call and may be absent, in which case requests do
 * nothing audible. Play keeps its voice in `voice_`, which stopping, pausing and volume changes
 * act on; the voice of a one-shot is not kept, so those calls do not reach it.
 */
#include "engine/Audio/AudioSource.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Services/Log.h"

namespace Engine {

namespace {
float ClampVolume(float volume) {
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN gives 0
}
}  // namespace

void AudioSource::SetVolume(float volume) {
    // Stored even without a device, so a later Play uses it.
    volume_ = ClampVolume(volume);
    if (AudioDevice* device = AudioDevice::Current()) {
        device->SetVolume(voice_, volume_);
    }
}

AudioDevice* AudioSource::Device() {
    AudioDevice* device = AudioDevice::Current();
    // Tested before the switched-off check, so a silent run does not log that warning.
    if (!device || device->IsSilent()) {
        return nullptr;
    }
    if (!IsActiveAndEnabled()) {
        if (!reportedOff_) {
            reportedOff_ = true;
            Log::Warning("audio: the source on '" + GetGameObject().Name() +
                         "' is switched off; its sounds are not played");
        }
        return nullptr;
    }
    return device;
}

bool AudioSource::HasClip(const AssetRef& clip) {
    if (clip.Empty() && !reportedNoClip_) {
        reportedNoClip_ = true;
        Log::Warning("audio: the source on '" + GetGameObject().Name() +
                     "' was asked to play no clip");
    }
    return !clip.Empty();
}

void AudioSource::Play() {
    // Counts requests, including those that end up making no sound.
    ++plays_;
    AudioDevice* device = Device();
    if (device && HasClip(clip_)) {
        // Handing over the old voice restarts the clip instead of layering it. If nothing starts,
        // `voice_` becomes empty.
        voice_ = device->Play(clip_.path, volume_, voice_, loop_);
    }
}

void AudioSource::PlayOneShot(const AssetRef& clip, float volumeScale) {
    ++oneShots_;
    AudioDevice* device = Device();
    if (device && HasClip(clip)) {
        // Both factors lie in 0 to 1: a source at 0.5 with a scale of 0.5 plays at 0.25, and a
        // scale of 3 counts as 1.
        device->Play(clip.path, volume_ * ClampVolume(volumeScale));
    }
}

void AudioSource::Stop() {
    if (AudioDevice* device = AudioDevice::Current()) {
        device->Stop(voice_);
    }
    voice_ = {};
}

void AudioSource::Pause() {
    if (AudioDevice* device = AudioDevice::Current()) {
        device->Pause(voice_);
    }
}

void AudioSource::UnPause() {
    if (AudioDevice* device = AudioDevice::Current()) {
        device->Resume(voice_);
    }
}

bool AudioSource::IsPaused() const {
    const AudioDevice* device = AudioDevice::Current();
    return device && device->IsPaused(voice_);
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = AudioDevice::Current();
    return device && device->IsPlaying(voice_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("clip", clip_);
    visitor("volume", volume_);
    visitor("loop", loop_);
    // Clamped after the visit, because the visitor may have written a value outside 0 to 1.
    volume_ = ClampVolume(volume_);
}

}  // namespace Engine
