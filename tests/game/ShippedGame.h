#pragma once

// The shipped game in a headless world, for the tests of the game controller, the tutorial and
// the level-up: GameTest starts it from a save, GameTapTest adds a finger.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/RaycastHit.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Render/Screen.h"
#include "engine/Render/ScreenPoint.h"
#include "engine/Services/Log.h"
#include "engine/Services/TextFile.h"
#include "engine/UI/Button.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Tutorials/Tutorial.h"
#include "game/Gameplay/UI/UILocationTransition.h"
#include "game/Gameplay/Upgrades/RewardUpgradableItem.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/Utils/PopupBase.h"
#include "game/Utils/RewardEffectItem.h"
#include "game/WorldMap/WorldMapCameraPinchZoom.h"
#include "tests/TestWorld.h"
#include "tests/game/AreaScene.h"

namespace HotelTests {

using Gameplay::Game;
using Gameplay::Upgrades::UpgradableArea;

inline constexpr double kStep = 1.0 / 60.0;
// The fresh record of a player who has passed the tutorial.
inline const std::filesystem::path kTutorialPassed =
    HOTEL_SOURCE_DIR "/tests/fixtures/saves/tutorial-passed.json";

// The shipped game: the start-up scene brings up the test hotel of the game scene, with a
// fresh data folder (or a save record written before the start).
class GameTest : public ::testing::Test {
protected:
    std::filesystem::path SavePath() const { return world_.DataFolder() / "saves" / "save.json"; }

    // Starts the game and runs until the game scene is up. Without a save written before, the
    // record is a fresh one whose tutorial is passed (a first run is asked for).
    Game& Start(bool firstRun = false) {
        if (!firstRun && !std::filesystem::exists(SavePath())) {
            std::filesystem::create_directories(SavePath().parent_path());
            std::filesystem::copy_file(kTutorialPassed, SavePath());
        }
        world_.LoadBuildIndex(0);
        world_.StepUntil("the game scene comes up", 600, [&] { return Ready(); });
        world_.Step();  // the game's first frame
        return *Game::Instance();
    }
    bool Ready() const {
        return runtime_.FindScene(1) && runtime_.FindScene(1)->IsLoaded() && Game::Instance();
    }

    UpgradableArea& Area(const std::string& name) {
        for (const auto& area : Game::Instance()->Hotel()->UpgradableAreas()) {
            if (area->AreaName() == name) {
                return *area;
            }
        }
        throw std::runtime_error("no area " + name);
    }
    bool ArrowShown(const std::string& name) {
        return Area(name).ArrowAnimation()->ActiveInHierarchy();
    }
    // The text of the label below the named canvas object.
    std::string LabelText(const std::string& object) {
        Engine::GameObject* owner = runtime_.FindObject(object);
        Engine::GameObject* label = owner ? owner->Find("Label") : nullptr;
        if (!label || !label->GetComponent<Engine::RichTextLabel>()) {
            throw std::runtime_error("no label below " + object);
        }
        return label->GetComponent<Engine::RichTextLabel>()->Text();
    }
    Core::State::GamePlayState& State() { return *Core::State::GamePlayState::Instance(); }

    HotelTests::TestWorld world_{
        HotelTests::TestWorld::Options().Assets({HotelTests::kShippedAssets}).Step(kStep)};
    Engine::Runtime& runtime_ = world_.Runtime();
};

// The shipped game with a finger: touches go in through the engine's input queue, one frame
// at a time, at points projected through the main camera.
class GameTapTest : public GameTest {
protected:
    ~GameTapTest() override { Engine::Screen::SetDpi(0.0f); }

    Gameplay::Upgrades::Rooms::Room& Room(const std::string& name) {
        return dynamic_cast<Gameplay::Upgrades::Rooms::Room&>(Area(name));
    }
    Engine::GameObject& TipsMarker(const std::string& room) {
        return *runtime_.FindObject(room)->Find("Tips");
    }
    // Where a world point is on the screen [pixels].
    static Engine::Vector2 OnScreen(const Engine::Vector3& world) {
        const std::optional<Engine::Vector2> point = Engine::ScreenPoint::OfWorld(world);
        if (!point) {
            throw std::runtime_error("a world point the camera does not show");
        }
        return *point;
    }
    void Down(Engine::Vector2 at, int finger = 1) {
        input_.FingerDown(finger, at);
        world_.Step();
    }
    void Move(Engine::Vector2 to, int finger = 1) {
        input_.FingerMove(finger, to);
        world_.Step();
    }
    void Up(Engine::Vector2 at, int finger = 1) {
        input_.FingerUp(finger, at);
        world_.Step();
    }
    void Tap(Engine::Vector2 at) {
        Down(at);
        Up(at);
    }
    // A tap in the middle of a UI control, found by its object's name.
    void TapControl(const std::string& name) {
        Engine::GameObject* control = runtime_.FindObject(name);
        const auto point = control ? Engine::ScreenPoint::Of(*control) : std::nullopt;
        if (!point) {
            throw std::runtime_error("no control " + name + " on the screen");
        }
        Tap(*point);
    }
    // A tap on the middle of an area's building.
    void TapArea(const std::string& name) {
        Tap(OnScreen(Area(name).GetTransform().TransformPoint({0, 0.8f, 0})));
    }
    bool Shown(const Utils::PopupBase* panel) const {
        return panel->GetGameObject().ActiveInHierarchy();
    }
    std::string SavedText() {
        Core::Save::GameSaver::WaitForPendingWrites();
        return Engine::TextFile::Read(SavePath()).value_or("");
    }
    // The objects that a ray through `at` meets, farthest first.
    static std::vector<std::string> HitNames(Engine::Vector2 at) {
        std::vector<std::string> names;
        for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAllFromMainCamera(at)) {
            names.push_back(hit.collider->GetGameObject().Name());
        }
        return names;
    }

    Engine::Input& input_ = world_.Input();
};

}  // namespace HotelTests
