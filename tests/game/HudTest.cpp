#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Core/GameObject.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Services/Log.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/UI/UICoins.h"
#include "game/Gameplay/UI/UIExp.h"
#include "game/Utils/RewardAnimation.h"
#include "game/Utils/RewardEffectItem.h"
#include "tests/TestWorld.h"

namespace {

using Core::State::GamePlayState;
using Core::State::UserState;
using Engine::GameObject;
using Engine::Vector3;

// A power of two, so that frame times add up exactly to the effect's durations.
constexpr double kStep = 0.125;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The start-up scene's service (scenes/game-state.json) loaded first as in the game, then the
// scene under test: the heads-up display (scenes/hud.json: the money counter and the
// experience bar with its level), the reward labels or the world progress bars.
class HudTest : public ::testing::Test {
protected:
    HudTest() {
        world_.LoadScene("scenes/game-state.json");
        state_ = &world_.First<GamePlayState>();
    }

    void Load(std::string_view scene) { world_.LoadScene(scene); }
    GameObject& Object(const char* name) { return world_.Object(name); }
    template <class T>
    T& Get(const char* name) {
        return world_.Get<T>(name);
    }
    const std::string& TextOf(const char* name) { return Get<Engine::RichTextLabel>(name).Text(); }

    HotelTests::TestWorld world_{HotelTests::TestWorld::Options().Step(kStep)};
    Engine::LogCapture& log_ = world_.Log();
    GamePlayState* state_ = nullptr;
};

// --- Money counter and experience bar -----------------------------------------------------

TEST_F(HudTest, ExperienceBarShowsProgressTowardTheHotelTarget) {
    struct Case {
        const char* name;
        int exp;
        int level;
        int maxExp;
        float fill;
        const char* label;
        const char* levelLabel;
    };
    const Case cases[] = {
        {"part way", 15, 0, 40, 0.375f, "15/40", "1"},
        {"nothing yet", 0, 0, 40, 0.0f, "0/40", "1"},
        {"exactly full", 40, 0, 40, 1.0f, "40/40", "1"},
        // A record past its first hotel carries more than the target: the ratio is passed on
        // and the drawing shows a full bar.
        {"second hotel", 50, 1, 40, 1.25f, "50/40", "2"},
        {"before any target", 15, 0, 0, 0.0f, "15/0", "1"},
    };
    Load("scenes/hud.json");
    auto& exp = Get<Gameplay::UI::UIExp>("Exp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserState record;
        record.Exp = c.exp;
        record.Level = c.level;
        state_->SetUserState(record);  // raises nothing: Setup itself must refresh
        exp.Setup(c.maxExp);
        EXPECT_EQ(exp.MaxExp(), c.maxExp);
        EXPECT_FLOAT_EQ(Get<Engine::CanvasImage>("Exp").FillAmount(), c.fill);
        EXPECT_EQ(TextOf("Exp Label"), c.label);
        EXPECT_EQ(TextOf("Level Label"), c.levelLabel);
    }
}

TEST_F(HudTest, DisplaysFollowEveryChangeOfTheRecord) {
    UserState record;
    record.Money = 60;
    record.Exp = 3;
    state_->SetUserState(record);
    Load("scenes/hud.json");
    // Enabling shows the record as it is, before any change.
    EXPECT_EQ(TextOf("Coins"), "60");
    EXPECT_EQ(TextOf("Exp Label"), "3/0");

    Get<Gameplay::UI::UIExp>("Exp").Setup(40);
    state_->AddMoney(15);
    EXPECT_EQ(TextOf("Coins"), "75");
    ASSERT_TRUE(state_->RemoveMoney(70));
    EXPECT_EQ(TextOf("Coins"), "5");
    state_->AddExp(12);
    EXPECT_EQ(TextOf("Exp Label"), "15/40");
    EXPECT_FLOAT_EQ(Get<Engine::CanvasImage>("Exp").FillAmount(), 0.375f);
    state_->IncreaseLevel();
    EXPECT_EQ(TextOf("Level Label"), "2");
}

TEST_F(HudTest, DisplaysListenOnlyWhileEnabledAndOnceAfterReenabling) {
    Load("scenes/hud.json");
    auto& coins = Get<Gameplay::UI::UICoins>("Coins");
    EXPECT_EQ(state_->UserStateChanged.Count(), 2u);

    // Switched off through its object: no listener, no updates.
    Object("Coins").SetActive(false);
    EXPECT_EQ(state_->UserStateChanged.Count(), 1u);
    state_->AddMoney(9);
    EXPECT_EQ(TextOf("Coins"), "0");

    // Back on: refreshed at once, one listener.
    Object("Coins").SetActive(true);
    EXPECT_EQ(TextOf("Coins"), "9");
    EXPECT_EQ(state_->UserStateChanged.Count(), 2u);

    // The component's own switch, cycled repeatedly, and the bar's object as well.
    for (int i = 0; i < 3; ++i) {
        coins.SetEnabled(false);
        coins.SetEnabled(true);
        Object("Exp").SetActive(false);
        Object("Exp").SetActive(true);
    }
    EXPECT_EQ(state_->UserStateChanged.Count(), 2u);
    state_->AddMoney(1);
    EXPECT_EQ(TextOf("Coins"), "10");
}

// --- Reward labels -------------------------------------------------------------------------

class HudRewardTest : public HudTest {
protected:
    HudRewardTest() {
        // A pool placed away from the origin, so world and local differ, with two labels that
        // each rise 2 units over 1 s and fade over their last 0.5 s, linearly.
        Load("scenes/reward-labels.json");
        world_.Step(1);  // the pool's first frame frees its items
        pool_ = Utils::RewardAnimation::Instance();
        if (!pool_) {
            throw std::runtime_error("no RewardAnimation loaded");
        }
    }

    bool Busy(const char* item) { return Object(item).ActiveSelf(); }
    Engine::WorldRichTextLabel& Label(const char* root) {
        return Get<Engine::WorldRichTextLabel>(root);
    }

    Utils::RewardAnimation* pool_ = nullptr;
};

TEST_F(HudRewardTest, PoolStartsFreeAndHandsOutItemsInListOrderUntilExhausted) {
    EXPECT_FALSE(Busy("Item 1"));
    EXPECT_FALSE(Busy("Item 2"));

    pool_->PlayEffect({5, 1, 3}, 10);
    ASSERT_TRUE(Busy("Item 1"));
    EXPECT_FALSE(Busy("Item 2"));
    ExpectNear(Object("Item 1").GetTransform().Position(), {5, 1, 3});
    EXPECT_EQ(Label("Root 1").Text(), "<sprite=0>+10");

    pool_->PlayEffect({-2, 0, 4}, 20);
    ASSERT_TRUE(Busy("Item 2"));
    ExpectNear(Object("Item 2").GetTransform().Position(), {-2, 0, 4});
    EXPECT_EQ(Label("Root 2").Text(), "<sprite=0>+20");

    // Exhausted: dropped, and neither busy label is taken over or moved.
    pool_->PlayEffect({0, 0, 0}, 30);
    EXPECT_EQ(Label("Root 1").Text(), "<sprite=0>+10");
    EXPECT_EQ(Label("Root 2").Text(), "<sprite=0>+20");
    ExpectNear(Object("Item 1").GetTransform().Position(), {5, 1, 3});
    for (const Engine::WorldRichTextLabel* label : Engine::WorldRichTextLabel::AllEnabled()) {
        EXPECT_EQ(label->Text().find("+30"), std::string::npos);
    }
    EXPECT_TRUE(log_.Texts(Engine::LogLevel::Error).empty());

    // Once both effects have ended, the first item is the one taken again.
    world_.Step(8);
    EXPECT_FALSE(Busy("Item 1"));
    EXPECT_FALSE(Busy("Item 2"));
    pool_->PlayEffect({1, 1, 1}, 40);
    EXPECT_TRUE(Busy("Item 1"));
    EXPECT_FALSE(Busy("Item 2"));
    EXPECT_EQ(Label("Root 1").Text(), "<sprite=0>+40");
}

TEST_F(HudRewardTest, LabelRisesThenFadesAndFreesItsItemWhenTheRiseEnds) {
    pool_->PlayEffect({0, 0, 0}, 5);
    const GameObject& root = Object("Root 1");
    // It starts at the bottom whatever the scene placed it at, fully opaque and white.
    ExpectNear(root.GetTransform().LocalPosition(), {0, 0, 0});
    EXPECT_EQ(Label("Root 1").GetColor(), Engine::Color::White);

    world_.Step(2);  // 0.25 s: a quarter of the rise, not fading yet
    ExpectNear(root.GetTransform().LocalPosition(), {0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(Label("Root 1").GetColor().a, 1.0f);

    // The plate under the figure shows at its designer opacity and fades with the label.
    const auto& plate = Get<Engine::SpriteRenderer>("Plate 1");
    const float plateAlpha = 160.0f / 255.0f;
    EXPECT_NEAR(plate.GetColor().a, plateAlpha, 1e-4f);

    world_.Step(4);  // 0.75 s: halfway through the fade
    ExpectNear(root.GetTransform().LocalPosition(), {1.5f, 1.5f, 1.5f});
    EXPECT_NEAR(Label("Root 1").GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(plate.GetColor().a, 0.5f * plateAlpha, 1e-4f);

    world_.Step(1);  // 0.875 s: still busy
    EXPECT_TRUE(Busy("Item 1"));

    world_.Step(1);  // 1 s: the rise is over, the text is gone and the item is free
    EXPECT_FALSE(Busy("Item 1"));
    ExpectNear(root.GetTransform().LocalPosition(), {2, 2, 2});
    EXPECT_NEAR(Label("Root 1").GetColor().a, 0.0f, 1e-4f);
}

TEST_F(HudRewardTest, ReplayingMidEffectRestartsFromTheBottomFullyOpaque) {
    pool_->PlayEffect({0, 0, 0}, 5);
    world_.Step(6);  // 0.75 s: risen and half faded
    auto& item = Get<Utils::RewardEffectItem>("Item 1");
    item.Play(7);
    EXPECT_EQ(Label("Root 1").Text(), "<sprite=0>+7");
    ExpectNear(Object("Root 1").GetTransform().LocalPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(Label("Root 1").GetColor().a, 1.0f);
    EXPECT_NEAR(Get<Engine::SpriteRenderer>("Plate 1").GetColor().a, 160.0f / 255.0f, 1e-4f);

    // The first effect's tweens are gone: its end (0.25 s from here) neither frees the item
    // nor keeps fading the new text early.
    world_.Step(2);
    EXPECT_TRUE(Busy("Item 1"));
    EXPECT_FLOAT_EQ(Label("Root 1").GetColor().a, 1.0f);
    ExpectNear(Object("Root 1").GetTransform().LocalPosition(), {0.5f, 0.5f, 0.5f});

    world_.Step(5);
    EXPECT_TRUE(Busy("Item 1"));
    world_.Step(1);
    EXPECT_FALSE(Busy("Item 1"));
}

// --- World progress bars -------------------------------------------------------------------

TEST_F(HudTest, ProgressBarsFillThroughTheirOwnMaterialsIndependently) {
    Load("scenes/progress-bars.json");
    auto& barA = Get<Gameplay::ProgressBarController>("Bar A");
    auto& barB = Get<Gameplay::ProgressBarController>("Bar B");
    const auto fillOf = [this](const char* name) {
        return Get<Engine::SpriteRenderer>(name).GetMaterial().FindFloat("_FillAmount");
    };

    barA.UpdateBar(0.25f);
    EXPECT_EQ(fillOf("Bar A"), 0.25f);
    EXPECT_EQ(fillOf("Bar B"), std::nullopt);
    barB.UpdateBar(0.8f);
    barA.UpdateBar(0.5f);
    EXPECT_EQ(fillOf("Bar A"), 0.5f);
    EXPECT_EQ(fillOf("Bar B"), 0.8f);

    // Hidden, the bar keeps its fill and takes updates for when it is shown again.
    barB.Hide();
    EXPECT_FALSE(Object("Bar B").ActiveSelf());
    EXPECT_TRUE(Object("Bar A").ActiveSelf());
    barB.UpdateBar(0.1f);
    barB.Show();
    EXPECT_TRUE(Object("Bar B").ActiveSelf());
    EXPECT_EQ(fillOf("Bar B"), 0.1f);
}

}  // namespace
