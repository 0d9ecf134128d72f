/*
 * Opens the sound card through the mixer, caches decoded clips and hands out voices for the sounds
 * it starts. The constructor runs Open at once or on a thread of its own, and Settle later moves
 * the result into the members; methods that need the card call Settle first, directly or through
 * Owns. Each start stamps its channel with a new serial, and Owns compares that stamp with the
 * voice before a channel is touched on its behalf.
 */
#include "engine/Audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Core/WorldParts.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"

namespace Engine {

namespace {
// Serials count across devices, so a voice kept from an earlier device never names a sound
// of a later one.
std::uint64_t lastSerial = 0;

int MixerVolume(float volume) {
    // Clamping would let NaN through to lround, so it is caught here. A volume of 0.5 gives 64 on
    // the mixer's scale of 0 to 128.
    if (!(volume > 0.0f)) {  // also NaN
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioDevice::AudioDevice(const AudioOptions& options)
    : root_(options.assetsRoot), channels_(std::max(options.channels, 1)) {
    ClaimWorldPart(&WorldParts::audio, this);
    if (options.silent) {
        Log::Info("audio: silent run, no sound is played");
        // The future stays invalid, so Settle returns at once and the device remains silent for
        // its whole life.
        return;
    }
    // A local copy lets the lambdas capture the number instead of `this`, so the opening thread
    // touches no member.
    const int channels = channels_;
    if (options.openInBackground) {
        opening_ = std::async(std::launch::async, [channels] {
            Opened opened = Open(channels);
            // SDL keeps its error text per thread and frees it only for threads it made itself.
            SDL_TLSCleanup();
            return opened;
        });
    } else {
        // A deferred task runs inside get(), on this thread, so Settle(true) below opens the card
        // before the constructor returns. Settle(false) would not start it, as wait_for reports
        // such a future as deferred and not ready.
        opening_ = std::async(std::launch::deferred, [channels] { return Open(channels); });
    }
    Settle(!options.openInBackground);
}

AudioDevice::Opened AudioDevice::Open(int channels) {
    Opened opened;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        opened.warning =
            std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silently";
        return opened;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        opened.warning =
            std::string("audio: no sound device (") + Mix_GetError() + "); the game runs silently";
        // Undoes what was set up so far; `started` stays false, so the destructor does not shut it
        // down a second time.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return opened;
    }
    opened.started = true;
    opened.open = true;
    // The mixer's own count is kept, since it sizes the serial table and bounds the channel
    // numbers in Owns.
    opened.channels = Mix_AllocateChannels(channels);
    return opened;
}

// Const, with mutable members, so that plain queries such as IsSilent can pick up a finished
// opening.
void AudioDevice::Settle(bool wait) const {
    if (!opening_.valid() ||
        (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)) {
        return;
    }
    // get() leaves the future invalid, so the result is taken and its warning logged a single
    // time, and IsOpening turns false.
    const Opened opened = opening_.get();
    if (!opened.warning.empty()) {
        Log::Warning(opened.warning);
    }
    audioStarted_ = opened.started;
    open_ = opened.open;
    if (open_) {
        channels_ = opened.channels;
        channelSerials_.assign(static_cast<std::size_t>(channels_), 0);
    }
}

bool AudioDevice::IsSilent() const {
    Settle(false);
    return !open_;
}

bool AudioDevice::IsOpening() const {
    Settle(false);
    return opening_.valid();
}

void AudioDevice::WaitUntilOpened() {
    Settle(true);
}

AudioDevice::~AudioDevice() {
    ReleaseWorldPart(&WorldParts::audio, this);
    // Waits for an opening still under way; its result says whether there is a card to shut down.
    Settle(true);
    if (open_) {
        // Channels are halted before their chunks are freed, so the mixer is not reading a clip
        // that goes away, and the chunks go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : clips_) {
            if (chunk) {
                Mix_FreeChunk(chunk);
            }
        }
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioDevice* AudioDevice::Current() {
    return CurrentWorldParts().audio;
}

// Entries are keyed by the path as given, so two spellings of one file are decoded separately. A
// failure is stored as nullptr, which stops repeated attempts and logging; a file that appears
// later is not picked up by this device.
Mix_Chunk* AudioDevice::Load(std::string_view clipPath) {
    if (auto found = clips_.find(clipPath); found != clips_.end()) {
        return found->second;
    }
    const std::string normal = AssetStore::Normalize(clipPath);
    Mix_Chunk* chunk = nullptr;
    if (normal.empty()) {
        Log::Error("audio: the clip '" + std::string(clipPath) +
                   "' cannot be played: not a path inside the assets folder");
    } else {
        const std::filesystem::path file = root_ / std::filesystem::path(normal);
        // The file is opened and closed here: the mixer leaks what it was handed to close when
        // the file is no sound it knows.
        if (SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(stream, 0);
            SDL_RWclose(stream);
        }
        if (!chunk) {
            Log::Error("audio: the clip '" + std::string(clipPath) +
                       "' cannot be played: " + Mix_GetError());
        }
    }
    clips_.emplace(std::string(clipPath), chunk);
    return chunk;
}

// A voice with channel 3 and serial 7 stops matching once a later start stamps channel 3 with 9. A
// sound that has ended still matches until its channel is reused.
bool AudioDevice::Owns(Voice voice) const {
    Settle(false);
    return open_ && voice.channel >= 0 && voice.channel < channels_ &&
           channelSerials_[static_cast<std::size_t>(voice.channel)] == voice.serial;
}

AudioDevice::Voice AudioDevice::Play(std::string_view clipPath, float volume, Voice replace,
                                     bool loop) {
    Settle(false);
    if (!open_ || clipPath.empty()) {
        return {};
    }
    Mix_Chunk* chunk = Load(clipPath);
    if (!chunk) {
        return {};
    }
    int channel = -1;
    // Reusing its own channel lets a restart work even when all the others are busy.
    if (Owns(replace) && Mix_Playing(replace.channel)) {
        channel = replace.channel;
        Mix_HaltChannel(channel);
    } else {
        channel = Mix_GroupAvailable(-1);
    }
    if (channel < 0) {
        if (!reportedBusy_) {
            reportedBusy_ = true;
            Log::Warning("audio: all " + std::to_string(channels_) +
                         " channels are busy; further sounds are dropped while they are");
        }
        return {};
    }
    // A channel keeps the volume of its previous sound, so it is set for each start, and
    // beforehand so that the sound begins at the right level.
    Mix_Volume(channel, MixerVolume(volume));
    // The mixer takes -1 as repeat without end and 0 as no repeat.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        return {};
    }
    ++starts_;
    const std::uint64_t serial = ++lastSerial;
    // Stamped after the start succeeded; from here on, older voices of this channel are no longer
    // owned.
    channelSerials_[static_cast<std::size_t>(channel)] = serial;
    return Voice{channel, serial};
}

bool AudioDevice::IsPlaying(Voice voice) const {
    // Owning the channel is not enough, because a finished sound keeps its stamp.
    return Owns(voice) && Mix_Playing(voice.channel) != 0;
}

void AudioDevice::Stop(Voice voice) {
    if (Owns(voice)) {
        Mix_HaltChannel(voice.channel);
    }
}

void AudioDevice::Pause(Voice voice) {
    if (Owns(voice)) {
        Mix_Pause(voice.channel);
    }
}

void AudioDevice::Resume(Voice voice) {
    if (Owns(voice)) {
        Mix_Resume(voice.channel);
    }
}

bool AudioDevice::IsPaused(Voice voice) const {
    return Owns(voice) && Mix_Paused(voice.channel) != 0;
}

void AudioDevice::SetVolume(Voice voice, float volume) {
    if (Owns(voice)) {
        Mix_Volume(voice.channel, MixerVolume(volume));
    }
}

int AudioDevice::PlayingCount() const {
    Settle(false);
    return open_ ? Mix_Playing(-1) : 0;
}

}  // namespace Engine
