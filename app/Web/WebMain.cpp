// The browser build's program: the page calls one frame per animation frame; nothing waits or
// loops. The page (web/main.js) tells it when the page is hidden or shown, and reads the game's
// state through the functions below, for its tests and figures.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Platform/Vibration.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/Render/ScreenPoint.h"
#include "engine/Services/Log.h"
#include "engine/Services/Paths.h"
#include "engine/Services/PersistentStorage.h"
#include "engine/Services/WallClock.h"
#include "engine/World/World.h"
#include "game/GameTypes.h"
#include "game/Gameplay/StateDump.h"

#ifndef HOTEL_ASSETS_DIR
#define HOTEL_ASSETS_DIR "/assets"
#endif

using namespace Engine;

namespace {

constexpr const char* kDataFolderName = "hotel";
constexpr const char* kTitle = "Hotel";
// A CSS pixel of a phone's browser is about one density-independent pixel: 1/160 inch.
constexpr double kDotsPerCssPixel = 160.0;
// Frame times kept for the page to read [frames].
constexpr std::size_t kFrameTimesKept = 2000;

struct Page {
    std::unique_ptr<World> world;
    double lastFrame = 0.0;  // [ms] of emscripten_get_now
    std::uint64_t frames = 0;
    std::string firstScene;  // the splash's name: the hotel is shown once another scene is active
    bool shown = false;
    bool hotelShown = false;
    bool stopped = false;
    std::vector<double> frameTimes;  // [ms] each frame's work, up to kFrameTimesKept
    std::string answer;              // the text the last query returned
};

Page& ThePage() {
    static Page page;
    return page;
}

// What the page (web/main.js) shows or records.
EM_JS(void, PageFailed, (const char* text), { Module["hotelFailed"](UTF8ToString(text)); });
EM_JS(void, PageShown, (), { Module["hotelShown"](); });
EM_JS(void, PageHotelShown, (), { window["hotelTiming"]["hotelFrame"] = performance.now(); });

void Fail(const std::string& message) {
    Log::Error(message);
    PageFailed(message.c_str());
}

void Frame() {
    Page& page = ThePage();
    if (!page.world || page.stopped) {
        return;
    }
    const double now = emscripten_get_now();
    const double elapsed = page.lastFrame > 0.0 ? (now - page.lastFrame) / 1000.0 : 0.0;
    page.lastFrame = now;
    World& world = *page.world;
    world.PumpEvents();
    const bool goesOn = world.Frame(elapsed);
    ++page.frames;
    if (page.frameTimes.size() < kFrameTimesKept) {
        page.frameTimes.push_back(emscripten_get_now() - now);
    }
    if (!page.shown) {
        page.shown = true;
        PageShown();
    }
    const Scene* active = world.GetRuntime().ActiveScene();
    if (!page.hotelShown && active && active->Name() != page.firstScene) {
        page.hotelShown = true;
        PageHotelShown();
    }
    if (!goesOn) {
        page.stopped = true;
        emscripten_cancel_main_loop();
        if (world.Failure()) {
            Fail("the game cannot go on: " + *world.Failure());
        }
    }
}

const char* Answer(std::string text) {
    Page& page = ThePage();
    page.answer = std::move(text);
    return page.answer.c_str();
}

}  // namespace

extern "C" {

// The page went to the background (hidden, or being left) or came back: on a phone the game
// may be ended without notice in the background, so it saves now.
EMSCRIPTEN_KEEPALIVE void HotelBackground(int hidden) {
    Page& page = ThePage();
    if (page.world && !page.stopped) {
        page.world->GetRuntime().ApplicationPaused.Invoke(hidden != 0);
    }
}

// The game's state as the desktop's --state-out writes it.
EMSCRIPTEN_KEEPALIVE const char* HotelState() {
    Page& page = ThePage();
    if (!page.world) {
        return Answer("{}");
    }
    return Answer(Gameplay::StateDump::ToText(page.world->GetRuntime(), page.frames));
}

// Where the player sees the named object, as {"x", "y"} in drawable pixels from the top left
// with the drawable's size; {} when it is not active or not on the screen.
EMSCRIPTEN_KEEPALIVE const char* HotelObjectPoint(const char* name) {
    Page& page = ThePage();
    const GameObject* object =
        page.world ? page.world->GetRuntime().FindObject(name ? name : "") : nullptr;
    const Display* display = page.world ? page.world->GetDisplay() : nullptr;
    if (!object || !display || !object->ActiveInHierarchy()) {
        return Answer("{}");
    }
    const std::optional<Vector2> point = ScreenPoint::Of(*object);
    if (!point) {
        return Answer("{}");
    }
    nlohmann::json answer{{"x", point->x},
                          {"y", static_cast<float>(display->Height()) - point->y},
                          {"width", display->Width()},
                          {"height", display->Height()}};
    return Answer(answer.dump());
}

// The main camera's size (half the height it shows): a pinch or the wheel changes it.
EMSCRIPTEN_KEEPALIVE double HotelCameraSize() {
    const Camera* camera = Camera::Main();
    return camera ? static_cast<double>(camera->Size()) : 0.0;
}

// The work of each frame so far [ms], from the first; then forgets them.
EMSCRIPTEN_KEEPALIVE const char* HotelFrameTimes() {
    Page& page = ThePage();
    nlohmann::json times = page.frameTimes;
    page.frameTimes.clear();
    return Answer(times.dump());
}

}  // extern "C"

int main() {
    Paths::SetDataFolderName(kDataFolderName);
    // A player's page: the time away is read from the machine's clock.
    WallClock::UseSystemClock();
    World::RegisterEngineComponents();
    RegisterGameTypes();

    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    WorldOptions options;
    options.assets = HOTEL_ASSETS_DIR;
    DisplayOptions& display = options.display.emplace();
    display.title = kTitle;
    display.width = std::max(1, static_cast<int>(cssWidth));
    display.height = std::max(1, static_cast<int>(cssHeight));
    display.dpi = static_cast<float>(kDotsPerCssPixel * emscripten_get_device_pixel_ratio());

    Page& page = ThePage();
    try {
        page.world = std::make_unique<World>(options);
    } catch (const std::exception& e) {
        Fail(std::string("the hotel cannot start: ") + e.what());
        return 1;
    }
    if (!page.world->Start(0)) {
        Fail("the hotel cannot start: " +
             page.world->Failure().value_or(std::string("the first scene did not load")));
        return 1;
    }
    Vibration::Probe();  // the page's navigator.vibrate, where the browser has it
    if (const Scene* first = page.world->GetRuntime().ActiveScene()) {
        page.firstScene = first->Name();
    }
    // The browser calls Frame at each animation frame; main returns and the page lives on.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
