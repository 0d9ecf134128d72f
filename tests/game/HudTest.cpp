#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "game/GameTypes.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/UI/UICoins.h"
#include "game/Gameplay/UI/UIExp.h"
#include "game/Utils/RewardAnimation.h"
#include "game/Utils/RewardEffectItem.h"
#include "tests/TempFolder.h"

namespace {

using Core::State::GamePlayState;
using Core::State::UserState;
using Engine::GameObject;
using Engine::Vector3;

// A power of two, so that frame times add up exactly to the effect's durations.
constexpr double kStep = 0.125;

// The start-up scene's service, loaded first as in the game.
constexpr const char* kServicesScene = R"({
  "name": "Startup",
  "objects": [{"name": "Services", "components": [{"type": "Core::State::GamePlayState"}]}]
})";

// The heads-up display: the money counter and the experience bar with its level.
constexpr const char* kHudScene = R"({
  "name": "Hud",
  "objects": [
    {"name": "Coins", "components": [
       {"type": "Engine::RichTextLabel", "id": "coinsLabel"},
       {"type": "Gameplay::UI::UICoins", "fields": {"_label": {"ref": "coinsLabel"}}}]},
    {"name": "Exp", "components": [
       {"type": "Engine::CanvasImage", "id": "expBar"},
       {"type": "Gameplay::UI::UIExp", "fields": {
          "_label": {"ref": "expLabel"}, "_levelLabel": {"ref": "levelLabel"},
          "_filledImage": {"ref": "expBar"}}}],
     "children": [
       {"name": "Exp Label", "components": [{"type": "Engine::RichTextLabel", "id": "expLabel"}]},
       {"name": "Level Label",
        "components": [{"type": "Engine::RichTextLabel", "id": "levelLabel"}]}]}
  ]
})";

// Two reward labels under a pool placed away from the origin, so world and local differ. Each
// rises 2 units over 1 s and fades over its last 0.5 s, linearly.
constexpr const char* kRewardScene = R"({
  "name": "Rewards",
  "objects": [
    {"name": "Rewards", "position": [10, 0, 0], "components": [
       {"type": "Utils::RewardAnimation",
        "fields": {"_items": [{"ref": "item1"}, {"ref": "item2"}]}}],
     "children": [
       {"id": "item1", "name": "Item 1", "components": [
          {"type": "Utils::RewardEffectItem", "fields": {
             "_root": {"ref": "root1"}, "_label": {"ref": "label1"}, "_height": 2,
             "_duration": 1, "_fadeDuration": 0.5, "_ease": "Linear"}}],
        "children": [{"id": "root1", "name": "Root 1", "position": [0, 3, 0], "components": [
          {"type": "Engine::WorldRichTextLabel", "id": "label1"}]}]},
       {"id": "item2", "name": "Item 2", "components": [
          {"type": "Utils::RewardEffectItem", "fields": {
             "_root": {"ref": "root2"}, "_label": {"ref": "label2"}, "_height": 2,
             "_duration": 1, "_fadeDuration": 0.5, "_ease": "Linear"}}],
        "children": [{"id": "root2", "name": "Root 2", "components": [
          {"type": "Engine::WorldRichTextLabel", "id": "label2"}]}]}]}
  ]
})";

constexpr const char* kBarsScene = R"({
  "name": "Bars",
  "objects": [
    {"name": "Bar A", "components": [
       {"type": "Engine::SpriteRenderer", "id": "spriteA"},
       {"type": "Gameplay::ProgressBarController",
        "fields": {"_spriteRenderer": {"ref": "spriteA"}}}]},
    {"name": "Bar B", "components": [
       {"type": "Engine::SpriteRenderer", "id": "spriteB"},
       {"type": "Gameplay::ProgressBarController",
        "fields": {"_spriteRenderer": {"ref": "spriteB"}}}]}
  ]
})";

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A real runtime with the services scene loaded and the scene under test loaded after it.
class HudTest : public ::testing::Test {
protected:
    HudTest() : assets_(folder_.Path()), loader_(runtime_, assets_) {
        RegisterGameTypes();
        Engine::RegisterRenderComponents();
        Engine::RegisterSkeletonComponents();
        Load(kServicesScene);
        state_ = GamePlayState::Instance();
        if (!state_) {
            throw std::runtime_error("no GamePlayState loaded");
        }
    }

    void Load(const std::string& sceneText) {
        std::filesystem::create_directories(folder_.Path() / "scenes");
        const std::string file = "scenes/scene" + std::to_string(++files_) + ".json";
        std::ofstream(folder_.Path() / file) << sceneText;
        const Engine::SceneLoader::Result result = loader_.LoadFile(file);
        if (!result.scene) {
            throw std::runtime_error("scene does not load: " +
                                     (result.errors.empty() ? "" : result.errors[0].ToString()));
        }
    }

    GameObject& Object(const char* name) {
        GameObject* object = runtime_.FindObject(name);
        if (!object) {
            throw std::runtime_error(std::string("no object ") + name);
        }
        return *object;
    }
    template <class T>
    T& Get(const char* name) {
        T* component = Object(name).GetComponent<T>();
        if (!component) {
            throw std::runtime_error(std::string("no such component on ") + name);
        }
        return *component;
    }
    const std::string& TextOf(const char* name) { return Get<Engine::RichTextLabel>(name).Text(); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime_.RunFrame(kStep);
        }
    }

    Engine::LogCapture log_;
    TempFolder folder_{"hotel-hud"};
    Engine::Runtime runtime_;
    Engine::AssetStore assets_;
    Engine::SceneLoader loader_;
    GamePlayState* state_ = nullptr;
    int files_ = 0;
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
    Load(kHudScene);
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
    Load(kHudScene);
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
    Load(kHudScene);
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
        Load(kRewardScene);
        RunFrames(1);  // the pool's first frame frees its items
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
    for (const Engine::WorldRichTextLabel* label : Engine::WorldRichTextLabel::Enabled()) {
        EXPECT_EQ(label->Text().find("+30"), std::string::npos);
    }
    EXPECT_TRUE(log_.Texts(Engine::LogLevel::Error).empty());

    // Once both effects have ended, the first item is the one taken again.
    RunFrames(8);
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

    RunFrames(2);  // 0.25 s: a quarter of the rise, not fading yet
    ExpectNear(root.GetTransform().LocalPosition(), {0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(Label("Root 1").GetColor().a, 1.0f);

    RunFrames(4);  // 0.75 s: halfway through the fade
    ExpectNear(root.GetTransform().LocalPosition(), {1.5f, 1.5f, 1.5f});
    EXPECT_NEAR(Label("Root 1").GetColor().a, 0.5f, 1e-4f);

    RunFrames(1);  // 0.875 s: still busy
    EXPECT_TRUE(Busy("Item 1"));

    RunFrames(1);  // 1 s: the rise is over, the text is gone and the item is free
    EXPECT_FALSE(Busy("Item 1"));
    ExpectNear(root.GetTransform().LocalPosition(), {2, 2, 2});
    EXPECT_NEAR(Label("Root 1").GetColor().a, 0.0f, 1e-4f);
}

TEST_F(HudRewardTest, ReplayingMidEffectRestartsFromTheBottomFullyOpaque) {
    pool_->PlayEffect({0, 0, 0}, 5);
    RunFrames(6);  // 0.75 s: risen and half faded
    auto& item = Get<Utils::RewardEffectItem>("Item 1");
    item.Play(7);
    EXPECT_EQ(Label("Root 1").Text(), "<sprite=0>+7");
    ExpectNear(Object("Root 1").GetTransform().LocalPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(Label("Root 1").GetColor().a, 1.0f);

    // The first effect's tweens are gone: its end (0.25 s from here) neither frees the item
    // nor keeps fading the new text early.
    RunFrames(2);
    EXPECT_TRUE(Busy("Item 1"));
    EXPECT_FLOAT_EQ(Label("Root 1").GetColor().a, 1.0f);
    ExpectNear(Object("Root 1").GetTransform().LocalPosition(), {0.5f, 0.5f, 0.5f});

    RunFrames(5);
    EXPECT_TRUE(Busy("Item 1"));
    RunFrames(1);
    EXPECT_FALSE(Busy("Item 1"));
}

// --- World progress bars -------------------------------------------------------------------

TEST_F(HudTest, ProgressBarsFillThroughTheirOwnMaterialsIndependently) {
    Load(kBarsScene);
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
