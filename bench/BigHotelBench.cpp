#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/GuestStates.h"
#include "bench/LoadError.h"
#include "engine/Core/GameObject.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Scene/Json.h"
#include "engine/Services/Log.h"
#include "engine/Services/TextFile.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

// Copies of the game's first hotel, each with its own desk, line, rooms, staff and parking,
// in a grid far enough apart that no two floors touch: every guest walks its own short hotel.
constexpr int kCopies = 440;
constexpr int kColumns = 16;
constexpr float kColumnSpacing = 10.0f;  // [Units: world]
constexpr float kRowSpacing = 16.0f;     // [Units: world]
const std::string kCopyPrefix = "Big Hotel Copy ";

// Every id given in `node` and below.
void CollectIds(const Json& node, std::set<std::string>& ids) {
    if (node.is_object()) {
        if (node.contains("id") && node["id"].is_string()) {
            ids.insert(node["id"].get<std::string>());
        }
        for (const auto& [key, value] : node.items()) {
            CollectIds(value, ids);
        }
    } else if (node.is_array()) {
        for (const Json& value : node) {
            CollectIds(value, ids);
        }
    }
}

// Gives every id of `ids` in `node` (its own and the references to it) the suffix, so that a
// copy refers to its own parts and still to what lies outside it.
void RenameIds(Json& node, const std::set<std::string>& ids, const std::string& suffix) {
    if (node.is_object()) {
        for (const char* key : {"id", "ref"}) {
            if (node.contains(key) && node[key].is_string() &&
                ids.count(node[key].get<std::string>())) {
                node[key] = node[key].get<std::string>() + suffix;
            }
        }
        for (auto& [key, value] : node.items()) {
            RenameIds(value, ids, suffix);
        }
    } else if (node.is_array()) {
        for (Json& value : node) {
            RenameIds(value, ids, suffix);
        }
    }
}

// The scene object that the game component lists first among its levels, and the list that
// holds it.
Json* FindObject(Json& objects, const std::string& id, Json*& holder) {
    for (Json& object : objects) {
        if (object.value("id", "") == id) {
            holder = &objects;
            return &object;
        }
        if (object.contains("children")) {
            if (Json* found = FindObject(object["children"], id, holder)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string FirstLevelId(const Json& objects) {
    for (const Json& object : objects) {
        for (const Json& component : object.value("components", Json::array())) {
            if (component.value("type", "") == "Gameplay::Game") {
                return component["fields"]["_levels"].at(0)["ref"].get<std::string>();
            }
        }
        if (object.contains("children")) {
            const std::string found = FirstLevelId(object["children"]);
            if (!found.empty()) {
                return found;
            }
        }
    }
    return {};
}

// A folder with the game scene and the copies of its first hotel next to it, as
// scenes/game.json. The copies start inactive, as levels the game does not show do.
void WriteBigScene(const fs::path& folder) {
    const fs::path shipped = HotelTests::kShippedAssets / "scenes" / "game.json";
    const std::optional<std::string> text = Engine::TextFile::Read(shipped);
    if (!text) {
        throw std::runtime_error("cannot read " + shipped.string());
    }
    Json scene = Json::parse(*text);
    const std::string firstId = FirstLevelId(scene["objects"]);
    Json* holder = nullptr;
    const Json* first = firstId.empty() ? nullptr : FindObject(scene["objects"], firstId, holder);
    if (!first) {
        throw std::runtime_error("the game scene names no first hotel");
    }
    const Json original = *first;
    std::set<std::string> ids;
    CollectIds(original, ids);
    const Json position = original.value("position", Json::array({0.0, 0.0, 0.0}));
    for (int i = 0; i < kCopies; ++i) {
        Json copy = original;
        RenameIds(copy, ids, "_copy" + std::to_string(i));
        // The original keeps its place in the grid's first cell.
        const int cell = i + 1;
        copy["name"] = kCopyPrefix + std::to_string(i + 1);
        copy["active"] = false;
        copy["position"] = {
            position[0].get<float>() + kColumnSpacing * static_cast<float>(cell % kColumns),
            position[1].get<float>(),
            position[2].get<float>() + kRowSpacing * static_cast<float>(cell / kColumns)};
        holder->push_back(std::move(copy));
    }
    fs::create_directories(folder / "scenes");
    if (!Engine::TextFile::Write(folder / "scenes" / "game.json", scene.dump(2))) {
        throw std::runtime_error("cannot write the big scene");
    }
}

// Every copy opened as the game opens its current hotel: active, and set up from the record.
std::vector<Gameplay::Hotel*> OpenCopies(HotelTests::HotelWorld& world) {
    const auto& record = Core::State::GamePlayState::Instance()->UserState().UpgradableDatas;
    std::vector<Gameplay::Hotel*> copies;
    for (Gameplay::Hotel* hotel : world.Runtime().FindObjectsOfType<Gameplay::Hotel>()) {
        if (hotel->GetGameObject().Name().rfind(kCopyPrefix, 0) == 0) {
            hotel->GetGameObject().SetActive(true);
            hotel->Setup(record);
            copies.push_back(hotel);
        }
    }
    return copies;
}

// One frame of about 2,000 guests after the hotels filled up: each copy of the first hotel with
// every area bought, its line and rooms busy.
void BM_TwoThousandGuestsFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    TempFolder scratch("hotel-big-scratch");
    TempFolder assetsFolder("hotel-big-assets");
    TempFolder dataFolder("hotel-big-data");
    std::unique_ptr<HotelTests::HotelWorld> world;
    std::vector<Gameplay::Hotel*> copies;
    try {
        HotelTests::HotelWorld::WriteSave(
            dataFolder.Path(), HotelTests::HotelWorld::EverythingBought(scratch.Path(), 3));
        WriteBigScene(assetsFolder.Path());
        world = std::make_unique<HotelTests::HotelWorld>(
            dataFolder.Path(), 13,
            std::vector<fs::path>{HotelTests::kShippedAssets, assetsFolder.Path()});
        copies = OpenCopies(*world);
        if (copies.size() != static_cast<std::size_t>(kCopies)) {
            throw std::runtime_error("opened " + std::to_string(copies.size()) + " copies");
        }
    } catch (const std::exception& error) {
        HotelBench::SkipWithLoadError(state, error, quiet);
        return;
    }
    const int64_t loadFrames = world->Frames();
    constexpr int kMinute = 3600;
    constexpr std::size_t kGuests = 2000;
    // Counting the guests walks every object: once a simulated second is enough.
    std::size_t guests = 0;
    for (int frame = 0; frame < kMinute || (frame < 4 * kMinute && guests < kGuests); ++frame) {
        world->Step();
        if (frame % 60 == 0) {
            guests = world->Guests();
        }
        if (frame % 600 == 0) {
            quiet.Clear();  // the capture would otherwise grow for the whole run
        }
    }
    state.counters["warmUpSeconds"] =
        static_cast<double>(world->Frames() - loadFrames) * HotelTests::kFixedStep;
    state.counters["guestsAfterWarmUp"] = static_cast<double>(world->Guests());
    const std::size_t warningsBefore = quiet.Texts(Engine::LogLevel::Warning).size();
    const std::size_t errorsBefore = quiet.Texts(Engine::LogLevel::Error).size();

    HotelTests::HotelWorld& running = *world;
    HotelBench::FrameTimes frames;
    for (auto _ : state) {
        frames.Time([&] { running.Step(); });
    }
    frames.Report(state);

    state.counters["hotels"] = static_cast<double>(copies.size() + 1);
    state.counters["guests"] = static_cast<double>(world->Guests());
    state.counters["cars"] = static_cast<double>(world->Cars());
    state.counters["navPolygons"] = Engine::Navigation::Mesh().PolygonCount();
    state.counters["warningsTimed"] =
        static_cast<double>(quiet.Texts(Engine::LogLevel::Warning).size() - warningsBefore);
    state.counters["errorsTimed"] =
        static_cast<double>(quiet.Texts(Engine::LogLevel::Error).size() - errorsBefore);
    std::size_t inLines = 0;
    for (const Gameplay::Hotel* hotel : copies) {
        inLines += hotel->ReceptionQueue()->Tickets().size();
    }
    state.counters["inLines"] = static_cast<double>(inLines);

    HotelBench::ReportGuestStates(state, world->Runtime(), world->Frames());
}
// A fixed number of frames (20 simulated seconds), so that the percentiles compare across runs.
BENCHMARK(BM_TwoThousandGuestsFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
