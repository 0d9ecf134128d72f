/*
 * Builds a whole engine runtime for a test and advances it frame by frame under the test's
 * control. The constructor fills a private assets folder, sets process-wide state such as the data
 * path, random seed and screen size, then creates the runtime and the parts that refer to it.
 * Tests load scenes, queue input and call Step, which is when the engine acts on them. Failed
 * loads and lookups become exceptions, and the destructor takes the parts down in reverse order
 * before resetting shared state.
 */
#include "tests/TestWorld.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "engine/Navigation/NavigationComponents.h"
#include "engine/Path/PathComponents.h"
#include "engine/Physics/PhysicsComponents.h"
#include "engine/Platform/PublisherSdk.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Screen.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UiComponents.h"
#include "game/GameTypes.h"

namespace HotelTests {

namespace fs = std::filesystem;

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options)
    : step_(options.step), log_(std::make_unique<Engine::LogCapture>(options.logToConsole)) {
    // Written as a negation so that NaN is rejected too; FramesIn divides by the step.
    if (!(step_ > 0.0)) {
        throw std::invalid_argument("TestWorld: the step must be above 0");
    }
    for (const fs::path& folder : options.assets) {
        // Folders are merged in order, a later one replacing files of the same name.
        fs::copy(folder, assetsFolder_.Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // A folder given by the caller is used in place and not deleted, so saved data can carry over
    // to another world.
    if (options.data.empty()) {
        ownDataFolder_.emplace("hotel-world-data");
        dataFolder_ = ownDataFolder_->Path();
    } else {
        dataFolder_ = options.data;
    }
    if (options.screen) {
        // The size is process-wide, so the old one is noted before the change for the destructor
        // to put back.
        oldScreen_.emplace(Engine::Screen::Width(), Engine::Screen::Height());
        Engine::Screen::SetSize(options.screen->first, options.screen->second);
    }
    // These run again for each TestWorld in the process, so they must tolerate repeated calls.
    Engine::RegisterRenderComponents();
    Engine::RegisterSkeletonComponents();
    Engine::RegisterUiComponents();
    Engine::RegisterPathComponents();
    Engine::RegisterPhysicsComponents();
    Engine::RegisterNavigationComponents();
    RegisterGameTypes();
    Engine::Paths::SetPersistentDataPath(dataFolder_);
    Engine::Random::Seed(options.seed);
    Engine::PublisherSdk::GetInstance().Reset();

    runtime_ = std::make_unique<Engine::Runtime>();
    assets_ = std::make_unique<Engine::AssetStore>(assetsFolder_.Path());
    loader_ = std::make_unique<Engine::SceneLoader>(*runtime_, *assets_);
    input_ = std::make_unique<Engine::Input>(*runtime_);
    input_->SetScreenSize(Engine::Screen::Width(), Engine::Screen::Height());
    // As the program wires them: the UI answers whether a touch is over it, and takes the
    // touches of each frame right after Input.
    input_->SetUiHitTest(
        [](Engine::Vector2 point) { return Engine::EventSystem::IsPointerOverUi(point); });
    runtime_->AddSystem(Engine::FramePhase::UiEvents,
                        [](float) { Engine::EventSystem::ProcessFrame(); });
}

TestWorld::~TestWorld() {
    // Input and loader hold on to the runtime, and the loader to the assets, so they go first.
    input_.reset();
    loader_.reset();
    assets_.reset();
    // Ending the runtime also finishes the writes still on their way to the data folder.
    runtime_.reset();
    // Cleared only once the runtime has ended; an own data folder is a member and is removed later
    // still, after this body.
    Engine::Paths::SetPersistentDataPath({});
    Engine::PublisherSdk::SetFailOnInitialize(false);
    Engine::PublisherSdk::GetInstance().Reset();
    if (oldScreen_) {
        Engine::Screen::SetSize(oldScreen_->first, oldScreen_->second);
    }
}

Engine::Scene& TestWorld::LoadScene(std::string_view path) {
    return Expect(loader_->LoadFile(path), path);
}

Engine::Scene& TestWorld::LoadSceneText(std::string_view text) {
    // The counter gives each text its own file: the first is scenes/text-1.json.
    const std::string path = "scenes/text-" + std::to_string(++texts_) + ".json";
    WriteFile(path, text);
    return LoadScene(path);
}

Engine::Scene& TestWorld::LoadBuildIndex(int buildIndex) {
    return Expect(loader_->Load(buildIndex), "build index " + std::to_string(buildIndex));
}

Engine::SceneLoader::Result TestWorld::TryLoadScene(std::string_view path) {
    return loader_->LoadFile(path);
}

void TestWorld::WriteFile(std::string_view path, std::string_view text) {
    const fs::path full = assetsFolder_.Path() / fs::path(path);
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open leaves the stream in a failed state, so this check covers it as well.
    if (!out) {
        throw std::runtime_error("TestWorld: cannot write " + full.string());
    }
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        StepFrame(step_);
    }
}

void TestWorld::StepFrame(double seconds) {
    runtime_->RunFrame(seconds);
    ++frames_;
}

void TestWorld::StepSeconds(double seconds) {
    Step(FramesIn(seconds));
}

int TestWorld::FramesIn(double seconds) const {
    // Rounds because the division can fall just short: 0.3 / 0.1 is slightly below 3 in doubles
    // and would be cut to 2. Less than half a step gives no frames.
    return static_cast<int>(std::lround(seconds / step_));
}

void TestWorld::Tap(Engine::Vector2 screenPoint) {
    constexpr std::int64_t kFinger = 1;
    input_->FingerDown(kFinger, screenPoint);
    // Press and release need a frame each, so that the game sees the finger down before it goes
    // up; a tap therefore costs two frames.
    Step();
    input_->FingerUp(kFinger, screenPoint);
    Step();
}

void TestWorld::TapObject(std::string_view name) {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        throw std::runtime_error("no camera to tap '" + std::string(name) + "' through");
    }
    // Aims at the object's own position as the main camera sees it now; whatever lies at that
    // screen point receives the tap.
    const Engine::Vector3 point =
        camera->WorldToScreenPoint(Object(name).GetTransform().Position());
    Tap({point.x, point.y});
}

Engine::GameObject& TestWorld::Object(std::string_view name) const {
    Engine::GameObject* object = runtime_->FindObject(name);
    if (!object) {
        throw std::runtime_error("no object '" + std::string(name) + "' in the loaded scenes");
    }
    return *object;
}

Engine::Scene& TestWorld::Expect(Engine::SceneLoader::Result result, std::string_view what) {
    if (result.scene) {
        return *result.scene;
    }
    // Gathers all loader errors into one message, so a failing test shows every cause at once.
    std::string message = "the scene " + std::string(what) + " does not load:";
    for (const Engine::AssetError& error : result.errors) {
        message += "\n  " + error.ToString();
    }
    throw std::runtime_error(message);
}

}  // namespace HotelTests
