/*
 * Matches one audio source to a single yes-or-no answer, Wanted. Refresh does the matching at the
 * start, on a settings change and when the application pauses or resumes; Update asks again only
 * while the music has not started. The flag started_ separates a source that can be resumed from
 * one to be played from the top.
 */
#include "game/Utils/MusicPlayer.h"

#include "engine/Audio/AudioDevice.h"
#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "game/Core/Settings/SettingsService.h"

namespace Utils {

void MusicPlayer::VisitFields(Engine::FieldVisitor& visitor) {
    Singleton::VisitFields(visitor);
    visitor("_source", _source);
}

void MusicPlayer::Start() {
    Listen(true);
    Refresh();
}

void MusicPlayer::Update(float /*deltaTime*/) {
    // Sounds played before the card is open are dropped: the loop starts once it is.
    if (!started_ && Wanted()) {
        Refresh();
    }
}

void MusicPlayer::OnDisable() {
    Listen(false);
    if (_source) {
        _source->Stop();
    }
    started_ = false;
}

void MusicPlayer::Listen(bool listen) {
    // Keeps the handlers from being added twice, and lets OnDisable run without a Start before it.
    if (listen == listening_) {
        return;
    }
    listening_ = listen;
    Engine::Runtime& runtime = Engine::Runtime::Current();
    auto* settings = Core::Settings::SettingsService::Instance();
    if (listen) {
        runtime.ApplicationPaused.Add(this, &MusicPlayer::OnApplicationPaused);
        if (settings) {
            settings->Changed.Add(this, &MusicPlayer::Refresh);
        }
    } else {
        runtime.ApplicationPaused.Remove(this, &MusicPlayer::OnApplicationPaused);
        if (settings) {
            settings->Changed.Remove(this, &MusicPlayer::Refresh);
        }
    }
}

bool MusicPlayer::Wanted() const {
    const Engine::AudioDevice* device = Engine::AudioDevice::Current();
    return _source && device && !device->IsSilent() && !background_ &&
           Core::Settings::SettingsService::Get().Music;
}

void MusicPlayer::Refresh() {
    if (!_source) {
        return;
    }
    if (Wanted()) {
        // Tested before the Play below, so that a paused source goes on where it was.
        if (started_ && _source->IsPaused()) {
            _source->UnPause();
            Engine::Log::Info("music: goes on");
        } else if (!started_ || !_source->IsPlaying()) {
            _source->Play();
            started_ = true;
            Engine::Log::Info("music: playing");
        }
    } else if (started_ && background_) {
        // started_ stays true here, which lets the return resume the clip. If the music is turned
        // off meanwhile, Wanted is still false on return and the last branch stops the source.
        _source->Pause();
        Engine::Log::Info("music: paused in the background");
    } else if (started_) {
        _source->Stop();
        started_ = false;
        Engine::Log::Info("music: stopped");
    }
}

void MusicPlayer::OnApplicationPaused(bool paused) {
    // Set before Refresh, which reads it both directly and through Wanted.
    background_ = paused;
    Refresh();
}

}  // namespace Utils
