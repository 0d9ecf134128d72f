#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/GuestStates.h"
#include "bench/LoadError.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Scene/Json.h"
#include "engine/Services/Log.h"
#include "engine/Services/TextFile.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Utils/SFXGamePlayer.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

// The hotel around the repeated parts, and the templates of a parking place and of a cleaner
// and its item; the rooms are the game's own room template.
const fs::path kStressAssets = HOTEL_SOURCE_DIR "/bench/stress-hotel";
constexpr double kStep = 1.0 / 60.0;

constexpr int kRooms = 100;
constexpr int kRoomsPerRow = 25;
constexpr int kPlaces = 100;  // half in a row north of the road, half south of it
constexpr int kCleaners = 10;
constexpr float kPlaceSpacing = 1.2f;
constexpr float kRoadEnd = 34.0f;  // cars appear and vanish this far left and right

Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

Json Ref(const std::string& id) {
    return {{"ref", id}};
}

// The object with this id among `objects` and their children.
Json* FindObject(Json& objects, const std::string& id) {
    for (Json& object : objects) {
        if (object.value("id", "") == id) {
            return &object;
        }
        if (object.contains("children")) {
            if (Json* found = FindObject(object["children"], id)) {
                return found;
            }
        }
    }
    return nullptr;
}

Json& Object(Json& scene, const std::string& id) {
    Json* found = FindObject(scene["objects"], id);
    if (!found) {
        throw std::runtime_error("the stress scene has no object '" + id + "'");
    }
    return *found;
}

Json& Fields(Json& object, const std::string& type) {
    for (Json& component : object["components"]) {
        if (component["type"] == type) {
            return component["fields"];
        }
    }
    throw std::runtime_error("no " + type + " on '" + object.value("name", "") + "'");
}

Json Instance(const std::string& templateFile, const std::string& id, const std::string& name,
              Json position, Json overrides) {
    return {{"template", templateFile},
            {"id", id},
            {"name", name},
            {"position", std::move(position)},
            {"overrides", std::move(overrides)}};
}

Json ComponentOverride(const std::string& type, Json fields) {
    return {{"components", {{type, std::move(fields)}}}};
}

// A grid of rooms in front of the lobby's back, first in the hotel's area order.
void AddRooms(Json& scene) {
    Json& children = Object(scene, "stressHotel")["children"];
    Json& areas = Fields(Object(scene, "stressHotel"), "Gameplay::Hotel")["_upgradableAreas"];
    Json rooms = Json::array();
    Json refs = Json::array();
    for (int i = 0; i < kRooms; ++i) {
        const std::string id = "room" + std::to_string(i);
        const std::string name = "Room " + std::to_string(i + 1);
        const float x = -18.0f + 1.5f * static_cast<float>(i % kRoomsPerRow);
        const float z = 6.0f + 2.5f * static_cast<float>(i / kRoomsPerRow);
        rooms.push_back(
            Instance("templates/room.json", id, name, Vec(x, 0, z),
                     {{".", ComponentOverride("Gameplay::Upgrades::Rooms::Room",
                                              {{"_areaName", name}, {"_locked", false}})}}));
        refs.push_back(Ref(id));
    }
    children.insert(children.begin() + 1, rooms.begin(), rooms.end());  // after the floor
    areas.insert(areas.begin(), refs.begin(), refs.end());
}

// Two rows of places facing each other across the road. Cars of the left half come from the
// left end of the road and leave by the right one, the right half the other way round, so no
// car drives more than half the road to its place.
void AddParkingPlaces(Json& scene) {
    Json& parking = Object(scene, "parking");
    Json& items = Fields(parking, "Gameplay::Upgrades::ParkingArea")["_upgradableItems"];
    const int perRow = kPlaces / 2;
    for (int i = 0; i < kPlaces; ++i) {
        const std::string id = "place" + std::to_string(i);
        const int column = i % perRow;
        const bool north = i < perRow;
        const float x = kPlaceSpacing * (static_cast<float>(column) - (perRow - 1) / 2.0f);
        const float toRoad = north ? -1.0f : 1.0f;  // local z of the road is 1.8 of these
        const bool fromRight = x > 0.0f;
        const float side = fromRight ? 1.0f : -1.0f;
        Json overrides = {
            {".", ComponentOverride(
                      "Gameplay::Upgrades::CarUpgradableItem",
                      {{"_itemName", "Place " + std::to_string(i + 1)},
                       {"_carSpawnPoint", Ref(fromRight ? "carSpawnRight" : "carSpawnLeft")},
                       {"_outPoint", Ref(fromRight ? "carSpawnLeft" : "carSpawnRight")}})},
            {"path", ComponentOverride(
                         "Engine::DrivingPath",
                         {{"points",
                           {Vec(0, 0, 0), Vec(0, 0, toRoad), Vec(0.6f * side, 0, 1.8f * toRoad),
                            Vec(2.2f * side, 0, 1.8f * toRoad),
                            Vec(side * kRoadEnd - x, 0, 1.8f * toRoad)}}})}};
        // The guests get out on the side away from the road.
        for (int g = 0; g < 4; ++g) {
            const float depth = g < 2 ? 1.1f : 1.5f;
            overrides["guest" + std::to_string(g)] = {
                {"position", Vec(g % 2 ? 0.3f : -0.3f, 0, -depth * toRoad)}};
        }
        parking["children"].push_back(
            Instance("templates/parking-place.json", id, "Place " + std::to_string(i + 1),
                     Vec(x, 0, north ? -5.2f : -8.8f), std::move(overrides)));
        items.push_back(Ref(id));
    }
}

// The hired cleaners (scene objects of their own, right after the staff room) and their items
// in the staff room.
void AddCleaners(Json& scene) {
    Json& room = Object(scene, "cleanerRoom");
    Json& fields = Fields(room, "Gameplay::Upgrades::CleanerRoom");
    Json& roomChildren = room["children"];
    Json cleaners = Json::array();
    for (int i = 0; i < kCleaners; ++i) {
        const std::string item = "cleanerItem" + std::to_string(i);
        const std::string cleaner = "cleaner" + std::to_string(i);
        const std::string name = "Cleaner " + std::to_string(i + 1);
        roomChildren.insert(
            roomChildren.begin() + i,
            Instance(
                "templates/cleaner-item.json", item, name,
                Vec(-0.9f + 0.2f * static_cast<float>(i), 0.1f, -0.05f),
                {{".", ComponentOverride("Gameplay::Upgrades::CleanerUpgradableItem",
                                         {{"_itemName", name}, {"_cleaner", Ref(cleaner)}})}}));
        fields["_upgradableItems"].push_back(Ref(item));
        fields["_cleanerCharacters"].push_back(Ref(cleaner));
        cleaners.push_back(Instance("templates/cleaner.json", cleaner, name,
                                    Vec(23.0f + 0.6f * static_cast<float>(i), 0, 9.0f),
                                    Json::object()));
    }
    Json& hotelChildren = Object(scene, "stressHotel")["children"];
    auto after = hotelChildren.begin();
    while (after != hotelChildren.end() && after->value("id", "") != "cleanerRoom") {
        ++after;
    }
    hotelChildren.insert(after + 1, cleaners.begin(), cleaners.end());
}

// A folder with the stress scene, its templates instanced, as scenes/stress.json.
void WriteStressScene(const fs::path& folder) {
    const std::optional<std::string> text =
        Engine::TextFile::Read(kStressAssets / "scenes/stress.json");
    if (!text) {
        throw std::runtime_error("cannot read the stress scene");
    }
    Json scene = Json::parse(*text);
    AddRooms(scene);
    AddParkingPlaces(scene);
    AddCleaners(scene);
    fs::create_directories(folder / "scenes");
    if (!Engine::TextFile::Write(folder / "scenes" / "stress.json", scene.dump(2))) {
        throw std::runtime_error("cannot write the stress scene");
    }
}

// One frame of the stress hotel after a simulated minute (longer if the guests are still few).
void BM_StressHotelFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    TempFolder assetsFolder("hotel-stress-assets");
    TempFolder dataFolder("hotel-stress-data");
    std::unique_ptr<HotelTests::HotelWorld> world;
    try {
        WriteStressScene(assetsFolder.Path());
        world = std::make_unique<HotelTests::HotelWorld>(
            dataFolder.Path(), 11,
            std::vector<fs::path>{HotelTests::kShippedAssets, kStressAssets, assetsFolder.Path()});
    } catch (const std::exception& error) {
        HotelBench::SkipWithLoadError(state, error, quiet);
        return;
    }
    const int64_t loadFrames = world->Frames();
    constexpr int kMinute = 3600;
    for (int frame = 0; frame < kMinute || (frame < 3 * kMinute && world->Guests() < 200);
         ++frame) {
        world->Step();
        if (frame % 600 == 0) {
            quiet.Clear();  // the capture would otherwise grow for the whole run
        }
    }
    const double warmUp = static_cast<double>(world->Frames() - loadFrames) * kStep;
    const std::size_t warningsBefore = quiet.Texts(Engine::LogLevel::Warning).size();
    const std::size_t errorsBefore = quiet.Texts(Engine::LogLevel::Error).size();
    state.counters["guestsAfterWarmUp"] = static_cast<double>(world->Guests());

    // The mean hides the slow frames: those where a guest pays, checks in or the line moves.
    HotelBench::FrameTimes frames;
    for (auto _ : state) {
        frames.Time([&] { world->Step(); });
    }
    frames.Report(state);

    // A lookup that finds nothing walks every object, and nothing caches the miss.
    constexpr int kLookups = 100;
    const auto lookupStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kLookups; ++i) {
        benchmark::DoNotOptimize(Utils::SFXGamePlayer::Instance());
    }
    state.counters["missingServiceLookupUs"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - lookupStart)
            .count() /
        kLookups;

    state.counters["warmUpSeconds"] = warmUp;
    state.counters["guests"] = static_cast<double>(world->Guests());
    state.counters["cars"] = static_cast<double>(world->Cars());
    state.counters["warningsTimed"] =
        static_cast<double>(quiet.Texts(Engine::LogLevel::Warning).size() - warningsBefore);
    state.counters["errorsTimed"] =
        static_cast<double>(quiet.Texts(Engine::LogLevel::Error).size() - errorsBefore);
    const Gameplay::Hotel* hotel = world->Hotel();
    const Gameplay::CharactersQueue& line = *hotel->ReceptionQueue();
    state.counters["line"] = static_cast<double>(line.Tickets().size());

    // Each check-in moves the whole line up, and every guest in it plans a path that frame.
    const auto pathStart = std::chrono::steady_clock::now();
    for (const Gameplay::CharactersQueue::Ticket& ticket : line.Tickets()) {
        if (ticket.Character) {
            benchmark::DoNotOptimize(
                Engine::Navigation::CalculatePath(ticket.Character->GetTransform().Position(),
                                                  line.GetPositionForIndex(ticket.Index - 1)));
        }
    }
    state.counters["lineMovePathsMs"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pathStart)
            .count();
    state.counters["freeEnergy"] = hotel->EnergyRoom()->GetFreeEnergy();
    state.counters["navPolygons"] = Engine::Navigation::Mesh().PolygonCount();

    HotelBench::ReportGuestStates(state, world->Runtime(), world->Frames());
}
// A fixed number of frames (a simulated minute), so that the percentiles compare across runs.
BENCHMARK(BM_StressHotelFrame)->Unit(benchmark::kMillisecond)->Iterations(3600);

}  // namespace
