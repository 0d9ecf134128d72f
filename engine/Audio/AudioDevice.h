#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace Engine {

struct AudioOptions {
    // No sound card is opened and nothing is played (headless runs).
    bool silent = false;
    // Clip paths are relative to this folder.
    std::filesystem::path assetsRoot;
    // Sounds that can play at once [Limit: >= 1].
    int channels = 16;
    // The sound card is opened on a thread of its own, so that looking for one (which takes a
    // tenth of a second on a machine without one) does not hold up the start. Until it is
    // open the device is silent: sounds played before then are dropped.
    bool openInBackground = false;
};

// Owns the sound card through SDL_mixer and the clips decoded for it. Without a device (or
// silent) every play is a no-op: the game runs on, and the reason is logged once when the
// device is made. A clip that cannot be decoded, and a sound dropped because every channel is
// busy, are each logged once, never per call. One device at a time; main thread only.
class AudioDevice {
public:
    // What a started sound is known by: its channel and the serial of that start, so that a
    // channel reused by a later sound is not mistaken for this one.
    struct Voice {
        int channel = -1;
        std::uint64_t serial = 0;
        bool Empty() const { return channel < 0; }
    };

    explicit AudioDevice(const AudioOptions& options);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The current world's device (see WorldParts), or nullptr.
    static AudioDevice* Current();

    // True when sounds are not heard: asked to be silent, no sound card could be opened, or
    // it is still being opened.
    bool IsSilent() const;
    // The sound card is being opened in the background.
    bool IsOpening() const;
    // Waits until the opening in the background (if any) is over.
    void WaitUntilOpened();

    // Starts the clip (a path under the assets folder, WAV or OGG) at `volume` (0..1), once,
    // or over and over with `loop` until stopped. When `replace` still sounds, its channel is
    // cut and reused (a restart); otherwise the first free channel takes it. Returns an empty
    // voice when nothing started.
    Voice Play(std::string_view clipPath, float volume, Voice replace, bool loop = false);
    Voice Play(std::string_view clipPath, float volume) { return Play(clipPath, volume, Voice{}); }
    bool IsPlaying(Voice voice) const;
    void Stop(Voice voice);
    // Holds the voice where it is, and lets it go on from there; a paused voice still counts
    // as playing.
    void Pause(Voice voice);
    void Resume(Voice voice);
    bool IsPaused(Voice voice) const;
    void SetVolume(Voice voice, float volume);

    // Channels sounding now.
    int PlayingCount() const;
    // Sounds started since the device was made.
    std::uint64_t StartCount() const { return starts_; }

private:
    // What opening the sound card came to, on whichever thread opened it.
    struct Opened {
        bool started = false;  // SDL's audio and the mixer are up (to be shut down)
        bool open = false;
        int channels = 0;
        std::string warning;  // why there is no sound, to log on the main thread
    };
    static Opened Open(int channels);
    // Takes the result of the opening in the background once it is there (or waiting for it).
    void Settle(bool wait) const;

    Mix_Chunk* Load(std::string_view clipPath);
    bool Owns(Voice voice) const;

    mutable std::future<Opened> opening_;
    mutable bool open_ = false;
    mutable bool audioStarted_ = false;
    std::filesystem::path root_;
    mutable int channels_ = 0;
    std::map<std::string, Mix_Chunk*, std::less<>> clips_;  // nullptr: did not decode
    mutable std::vector<std::uint64_t> channelSerials_;
    std::uint64_t starts_ = 0;
    bool reportedBusy_ = false;
};

}  // namespace Engine
