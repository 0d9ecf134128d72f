#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Audio/AudioDevice.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "tests/TempFolder.h"

using namespace Engine;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone: long enough that nothing ends by itself while
// a test looks at it, even on a loaded machine.
void WriteWav(const std::filesystem::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    const auto count = static_cast<std::uint32_t>(rate * seconds);
    std::vector<std::int16_t> samples(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>((i / 25) % 2 ? 800 : -800);
    }
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + count * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(count * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), count * 2);
}

// A sound card on SDL's dummy audio driver, which plays in real time without hardware; a
// source on an object of a real runtime; a long clip and a file that is no sound at all.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteWav(folder_.Path() / "long.wav", 5.0);
        std::ofstream(folder_.Path() / "noise.wav") << "not a sound";
        clip_.path = "long.wav";
        broken_.path = "noise.wav";
    }

    AudioOptions Options(bool silent = false) const {
        AudioOptions options;
        options.silent = silent;
        options.assetsRoot = folder_.Path();
        options.channels = 4;
        return options;
    }

    AudioSource& MakeSource() {
        auto& source = runtime_.CreateObject("Speaker").AddComponent<AudioSource>();
        source.SetClip(clip_);
        return source;
    }

    LogCapture log_;
    TempFolder folder_{"hotel-audio"};
    Runtime runtime_;
    AssetRef clip_{AssetKind::AudioClip};
    AssetRef broken_{AssetKind::AudioClip};
};

// Opened in the background (so that looking for a card does not hold up the start), the device
// plays once it is open.
TEST_F(AudioTest, ADeviceOpenedInTheBackgroundPlaysOnceOpen) {
    AudioOptions options = Options();
    options.openInBackground = true;
    AudioDevice device(options);
    device.WaitUntilOpened();
    EXPECT_FALSE(device.IsOpening());
    ASSERT_FALSE(device.IsSilent()) << "the dummy audio driver did not open";
    EXPECT_FALSE(device.Play(clip_.path, 1.0f).Empty());
    EXPECT_EQ(device.StartCount(), 1u);
}

TEST_F(AudioTest, OneShotsOverlapAndAPlainPlayRestarts) {
    AudioDevice device(Options());
    ASSERT_FALSE(device.IsSilent()) << "the dummy audio driver did not open";
    AudioSource& source = MakeSource();

    source.PlayOneShot(clip_);
    source.PlayOneShot(clip_);
    EXPECT_EQ(device.PlayingCount(), 2);  // the second did not cut the first
    EXPECT_EQ(source.OneShotCount(), 2u);
    EXPECT_FALSE(source.IsPlaying());  // one-shots are not the source's own clip

    source.Play();
    source.Play();
    EXPECT_EQ(device.PlayingCount(), 3);  // the second play took the first one's channel
    EXPECT_EQ(device.StartCount(), 4u);
    EXPECT_EQ(source.PlayCount(), 2u);
    EXPECT_TRUE(source.IsPlaying());

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.PlayingCount(), 2);
}

TEST_F(AudioTest, ARestartReusesTheChannelAndRetiresTheOldVoice) {
    AudioDevice device(Options());
    ASSERT_FALSE(device.IsSilent());
    const AudioDevice::Voice first = device.Play(clip_.path, 1.0f);
    const AudioDevice::Voice second = device.Play(clip_.path, 1.0f, first);
    ASSERT_FALSE(second.Empty());
    EXPECT_EQ(second.channel, first.channel);
    EXPECT_FALSE(device.IsPlaying(first));
    EXPECT_TRUE(device.IsPlaying(second));

    // A voice that has been stopped is not restarted in place: its channel may be another's.
    device.Stop(second);
    const AudioDevice::Voice other = device.Play(clip_.path, 1.0f);
    const AudioDevice::Voice third = device.Play(clip_.path, 1.0f, second);
    EXPECT_NE(third.channel, other.channel);
    EXPECT_TRUE(device.IsPlaying(other));
}

TEST_F(AudioTest, DisablingTheSourceStopsItsOwnClip) {
    AudioDevice device(Options());
    ASSERT_FALSE(device.IsSilent());
    AudioSource& source = MakeSource();
    source.Play();
    source.PlayOneShot(clip_);
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.PlayingCount(), 1);  // the one-shot plays on

    source.Play();  // switched off: counted, not heard, said once
    source.Play();
    EXPECT_EQ(source.PlayCount(), 3u);
    EXPECT_EQ(device.PlayingCount(), 1);
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(AudioTest, SoundsThatCannotPlayAreLoggedOnceAndDropped) {
    AudioDevice device(Options());
    ASSERT_FALSE(device.IsSilent());
    AudioSource& source = MakeSource();
    source.PlayOneShot(broken_);
    source.PlayOneShot(broken_);
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(device.PlayingCount(), 0);

    // Four channels: the fifth and sixth sounds are dropped, with one warning.
    for (int i = 0; i < 6; ++i) {
        source.PlayOneShot(clip_);
    }
    EXPECT_EQ(device.PlayingCount(), 4);
    EXPECT_EQ(device.StartCount(), 4u);
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(source.OneShotCount(), 8u);

    // A source without a clip of its own, asked twice: one warning more.
    source.SetClip(AssetRef{AssetKind::AudioClip});
    source.Play();
    source.Play();
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 2u);
    EXPECT_EQ(device.StartCount(), 4u);
}

TEST_F(AudioTest, ASilentDeviceSaysSoOnceAndPlaysNothing) {
    AudioDevice device(Options(/*silent=*/true));
    EXPECT_TRUE(device.IsSilent());
    AudioSource& source = MakeSource();
    source.Play();
    source.PlayOneShot(clip_);
    source.PlayOneShot(broken_);  // not even decoded
    EXPECT_EQ(source.PlayCount(), 1u);
    EXPECT_EQ(source.OneShotCount(), 2u);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.StartCount(), 0u);
    EXPECT_EQ(log_.Entries(),
              (std::vector<LogEntry>{{LogLevel::Info, "audio: silent run, no sound is played"}}));
}

}  // namespace
