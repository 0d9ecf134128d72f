#include "engine/World/World.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animation/AnimationComponents.h"
#include "engine/Audio/AudioComponents.h"
#include "engine/Audio/AudioDevice.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/SdlInputSource.h"
#include "engine/Navigation/NavigationComponents.h"
#include "engine/Path/PathComponents.h"
#include "engine/Physics/PhysicsComponents.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Screen.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/Tasks/TaskScheduler.h"
#include "engine/Tween/TweenManager.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UiComponents.h"

namespace Engine {

World::World(const WorldOptions& options) : previous_(CurrentWorldParts()) {
    RegisterEngineComponents();
    // Each part takes its slot of the emptied record as it is made.
    CurrentWorldParts() = WorldParts{};
    CurrentWorldParts().world = this;
    try {
        runtime_ = std::make_unique<Runtime>();
        runtime_->SetTargetFrameRate(options.targetFrameRate);
        if (options.display) {
            display_ = std::make_unique<Display>(*options.display);
        }
        assets_ = std::make_unique<AssetStore>(options.assets);
        AudioOptions audio;
        audio.silent = options.silent;
        audio.assetsRoot = options.assets;
        // In a window, a missing sound card must not delay the first frame. Without threads (a
        // page from a plain file host) the opening cannot go to the background.
        audio.openInBackground =
            options.display && !options.display->headless && kPlatformWorkerThreads > 0;
        audio_ = std::make_unique<AudioDevice>(audio);
        input_ = std::make_unique<Input>(*runtime_);
        if (display_) {
            input_->SetScreenSize(display_->Width(), display_->Height());
        } else {
            input_->SetScreenSize(Screen::Width(), Screen::Height());
        }
        input_->SetUiHitTest([](Vector2 point) { return EventSystem::IsPointerOverUi(point); });
        // The UI takes the touches that Input has just made this frame's (FramePhase).
        runtime_->AddSystem(FramePhase::UiEvents, [](float) { EventSystem::ProcessFrame(); });
        if (display_) {
            sdlInput_ = std::make_unique<SdlInputSource>(*input_);
            renderer_ = std::make_unique<Renderer>(*runtime_, *display_, options.assets);
            CurrentWorldParts().renderer = renderer_.get();
            // A picture watched as it is drawn never waits for an image; a saved one
            // (headless) does, so that every run saves the same picture. What the game shows
            // first it prepares itself (the start-up scene's images of the hotel to come).
            renderer_->WaitForImages(display_->IsHeadless());
        }
        loader_ = std::make_unique<SceneLoader>(*runtime_, *assets_);
        if (options.loadFailureStops) {
            loader_->LoadFailed.Add([this](const std::string& message) { Fail(message); });
        }
        tweens_ = &TweenManager::Of(*runtime_);
    } catch (...) {
        CurrentWorldParts() = previous_;
        throw;
    }
}

World::~World() {
    loader_.reset();
    renderer_.reset();
    sdlInput_.reset();
    input_.reset();
    audio_.reset();
    assets_.reset();
    display_.reset();
    // Ending the runtime ends its tweens and finishes the writes still on their way.
    runtime_.reset();
    CurrentWorldParts() = previous_;
}

World* World::Current() {
    return CurrentWorldParts().world;
}

void World::RegisterEngineComponents() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    RegisterRenderComponents();
    RegisterSkeletonComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    RegisterPathComponents();
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
}

bool World::Start(int buildIndex) {
    if (!loader_->Load(buildIndex).scene) {
        Fail(failure_.value_or("the scene with build index " + std::to_string(buildIndex) +
                               " could not be loaded"));
        return false;
    }
    return true;
}

bool World::PumpEvents() {
    if (!display_) {
        return true;
    }
    const bool open = display_->PumpEvents([this](const auto& event) {
        if (const int change = Display::BackgroundChange(event)) {
            runtime_->ApplicationPaused.Invoke(change > 0);
        }
        sdlInput_->HandleEvent(event);
    });
    if (!open) {
        RequestStop();
    }
    return open;
}

bool World::Frame(double elapsedSeconds) {
    if (!Running()) {
        return false;
    }
    try {
        runtime_->RunFrame(elapsedSeconds);
    } catch (const std::exception& e) {
        Fail(std::string("the game cannot go on: ") + e.what());
    }
    return Running();
}

void World::Stop() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
    runtime_->ApplicationQuitting.Invoke();
}

void World::Fail(std::string message) {
    if (!failure_) {
        failure_ = std::move(message);
    }
    RequestStop();
}

}  // namespace Engine
