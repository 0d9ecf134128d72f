/*
 * Plays the game's sounds through the player that the sounds scene sets up and checks which audio
 * source answers, and how. The fixture copies the clips into the test world, loads the scene and
 * then fetches the player instance. One test runs with sound off and reads the counters of the
 * sources; the other opens a real device on a dummy driver and counts the voices started.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/Audio/AudioDevice.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Services/Log.h"
#include "game/Utils/SFXGamePlayer.h"
#include "tests/game/AreaScene.h"

namespace {

// Each name becomes a path, as coins becomes sounds/coins.wav, so a clip added to the sounds scene
// needs its name here too.
const char* const kClips[] = {"coins", "room-click", "room-close", "upgrade",
                              "star",  "built",      "stage"};

// The sound player with one source per sound, the way the game scene sets it up
// (scenes/sounds.json), and our shipped clips copied beside it.
class SFXGamePlayerTest : public ::testing::Test {
protected:
    // Sound is off by default; the sound card fixture below passes true.
    explicit SFXGamePlayerTest(bool sound = false)
        : scene_(HotelTests::TestWorld::Options().Sound(sound)) {
        for (const char* clip : kClips) {
            const std::string path = std::string("sounds/") + clip + ".wav";
            // Binary mode, so that the WAV bytes are copied unchanged on any platform.
            std::ifstream in(std::filesystem::path(HOTEL_SOURCE_DIR) / "assets" / path,
                             std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            scene_.WriteFile(path, bytes.str());
        }
        // The order matters: the clips are in place before the scene that uses them loads, and the
        // instance is fetched after the scene has set it up.
        scene_.LoadFile("scenes/sounds.json");
        player_ = Utils::SFXGamePlayer::Instance();
    }

    Engine::AudioSource& Source(const std::string& name) {
        return scene_.Get<Engine::AudioSource>(name);
    }

    AreaScene scene_;
    // Not owned: the player belongs to the loaded scene.
    Utils::SFXGamePlayer* player_ = nullptr;
};

struct SoundCase {
    const char* name;
    std::function<void(Utils::SFXGamePlayer&)> play;
    const char* source;
    bool oneShot;  // the bursty sounds overlap; the others restart
};

TEST_F(SFXGamePlayerTest, EachSoundPlaysOnItsOwnSourceInItsOwnWay) {
    ASSERT_NE(player_, nullptr);
    const SoundCase cases[] = {
        {"coins", [](Utils::SFXGamePlayer& p) { p.PlayCoins(); }, "Coins", true},
        {"room click", [](Utils::SFXGamePlayer& p) { p.PlayRoomClick(); }, "Room Click", false},
        {"room close", [](Utils::SFXGamePlayer& p) { p.PlayCloseRoom(); }, "Room Close", false},
        {"upgrade", [](Utils::SFXGamePlayer& p) { p.PlayUpgrade(); }, "Upgrade", true},
        {"star", [](Utils::SFXGamePlayer& p) { p.PLayStar(); }, "Star", false},
        {"built", [](Utils::SFXGamePlayer& p) { p.PlayBuilt(); }, "Built", false},
        {"stage done", [](Utils::SFXGamePlayer& p) { p.PlayStageDone(); }, "Stage Done", false},
    };
    // Runs on across the cases because the sources are never reset: 2 after the first case, 14
    // after the last.
    int calls = 0;
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Played twice so that the counters show the way of playing: two one-shots and no plain
        // play for the bursty sounds, the reverse for the others.
        c.play(*player_);
        c.play(*player_);
        calls += 2;
        const Engine::AudioSource& source = Source(c.source);
        EXPECT_EQ(source.OneShotCount(), c.oneShot ? 2u : 0u);
        EXPECT_EQ(source.PlayCount(), c.oneShot ? 0u : 2u);
        // The sum covers all seven sources, so a sound that also reached a wrong one would push it
        // above the number of calls.
        int total = 0;
        for (const char* name :
             {"Coins", "Room Click", "Room Close", "Upgrade", "Star", "Built", "Stage Done"}) {
            total += static_cast<int>(Source(name).OneShotCount() + Source(name).PlayCount());
        }
        EXPECT_EQ(total, calls);  // no other source was asked
    }
}

// The world's device opened on SDL's dummy sound card.
class SFXGamePlayerOnASoundCard : public SFXGamePlayerTest {
protected:
    // The argument is evaluated before the base constructor runs, so the driver is chosen before
    // the world opens its audio device. That is also why the helper is static.
    SFXGamePlayerOnASoundCard() : SFXGamePlayerTest(DummySoundCard()) {}

    static bool DummySoundCard() {
        // The 1 replaces a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return true;
    }
};

TEST_F(SFXGamePlayerOnASoundCard, OurClipsDecodeAndPlay) {
    // Made after the fixture has loaded the scene, so it checks the messages of the playing below.
    Engine::LogCapture log;
    const Engine::AudioDevice& device = scene_.World().Audio();
    ASSERT_FALSE(device.IsSilent());
    player_->PlayCoins();
    player_->PlayCoins();
    player_->PlayRoomClick();
    player_->PlayCloseRoom();
    player_->PlayUpgrade();
    player_->PLayStar();
    player_->PlayBuilt();
    player_->PlayStageDone();
    // Coins twice and the six other sounds once: 2 + 6 = 8.
    EXPECT_EQ(device.StartCount(), 8u);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
