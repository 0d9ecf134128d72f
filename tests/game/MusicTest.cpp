/*
 * Checks the background music of the shipped start-up scene through its audio source: when it
 * plays, pauses, resumes and starts over, and how loud it is next to the other sources. Start must
 * come first in each test, since it creates the world the helpers use. Play counts tell a resumed
 * track from a restarted one.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/Settings/PlayerSettings.h"
#include "game/Core/Settings/SettingsService.h"
#include "game/Gameplay/Game.h"
#include "game/Utils/MusicPlayer.h"
#include "tests/TestWorld.h"

namespace {

using Core::Settings::PlayerSettings;
using Core::Settings::SettingsService;

// The shipped start-up scene, which holds the music, with the world's sound card on SDL's
// dummy audio driver (it plays in real time without hardware), or silent as a headless run is.
class MusicTest : public ::testing::Test {
protected:
    void Start(bool sound = true) {
        // Set before the world is created, so that SDL sees the dummy driver when it opens the
        // sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        world_.emplace(
            HotelTests::TestWorld::Options().Assets({HotelTests::kShippedAssets}).Sound(sound));
        world_->LoadBuildIndex(0);
        world_->Step(2);
    }
    Engine::AudioSource& Music() { return *Utils::MusicPlayer::Instance()->Source(); }
    void SetMusic(bool on) {
        // Starts from a copy of the current settings, so only the music switch changes.
        PlayerSettings settings = SettingsService::Instance()->Current();
        settings.Music = on;
        SettingsService::Instance()->Set(settings);
    }
    void Background(bool paused) { world_->Runtime().ApplicationPaused.Invoke(paused); }

    // Empty until Start, which lets each test choose sound or silence before the world exists.
    std::optional<HotelTests::TestWorld> world_;
};

TEST_F(MusicTest, LoopsFromTheStartPausesInTheBackgroundAndFollowsTheSetting) {
    Start();
    ASSERT_NE(Utils::MusicPlayer::Instance(), nullptr);
    EXPECT_EQ(Music().PlayCount(), 1u);
    EXPECT_TRUE(Music().Loop());
    EXPECT_TRUE(Music().IsPlaying());

    Background(true);
    EXPECT_TRUE(Music().IsPaused());
    Background(false);
    EXPECT_FALSE(Music().IsPaused());
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Music().PlayCount(), 1u);  // went on where it stopped

    SetMusic(false);
    EXPECT_FALSE(Music().IsPlaying());
    Background(true);
    Background(false);
    EXPECT_FALSE(Music().IsPlaying());  // coming back does not start it against the setting
    // Switching back on plays the track anew, so the count rises to 2, unlike the return from the
    // background above.
    SetMusic(true);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Music().PlayCount(), 2u);
    Core::Save::GameSaver::WaitForPendingWrites();
}

TEST_F(MusicTest, ASilentRunNeverStartsIt) {
    Start(/*sound=*/false);
    Background(true);
    Background(false);
    // Off and then on, so that the second call is a real change of the setting, the one that
    // starts playback in a run with sound.
    SetMusic(false);
    SetMusic(true);
    world_->Step(2);
    EXPECT_EQ(Music().PlayCount(), 0u);
    Core::Save::GameSaver::WaitForPendingWrites();
}

TEST_F(MusicTest, IsQuieterThanEveryEffect) {
    Start(/*sound=*/false);
    world_->StepUntil("the game scene comes up", 600, [] { return Gameplay::Game::Instance(); });
    const float music = Music().Volume();
    // At zero volume the music would pass as quieter than any audible effect, so it must be
    // audible itself.
    EXPECT_GT(music, 0.0f);
    std::size_t effects = 0;
    for (const Engine::AudioSource* source :
         world_->Runtime().FindObjectsOfType<Engine::AudioSource>()) {
        if (source != &Music()) {
            ++effects;
            EXPECT_LT(music, source->Volume()) << source->GetGameObject().Name();
        }
    }
    // Keeps the loop from passing with few or no effects to compare.
    EXPECT_GE(effects, 5u);
}

}  // namespace
