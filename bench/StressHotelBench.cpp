#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Navigation/NavigationComponents.h"
#include "engine/Path/PathComponents.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/Json.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"
#include "engine/Services/TextFile.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/StateDump.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Utils/SFXGamePlayer.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

const fs::path kShippedAssets = HOTEL_SOURCE_DIR "/assets";
constexpr double kStep = 1.0 / 60.0;

constexpr int kRooms = 100;
constexpr int kRoomsPerRow = 25;
constexpr int kPlaces = 100;  // half in a row north of the road, half south of it
constexpr int kCleaners = 10;
constexpr int kGenerators = 4;
constexpr int kSeatColumns = 4;  // two rows of seats
constexpr int kPlaceLevel = 3;   // the level at which cars bring 2 to 4 guests
constexpr float kPlaceSpacing = 1.2f;
constexpr float kRoadZ = -7.0f;
constexpr float kRoadEnd = 34.0f;  // cars appear and vanish this far left and right
constexpr float kQueueSpacing = 0.6f;
constexpr int kLongestLine = 4 * kPlaces;  // every guest of every car in line at once
const float kQueueX = 30.0f;
const float kQueueZ = 1.0f;

Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

Json Sprite(const std::string& image, float width, float height, const std::string& color = "",
            int sortingOrder = 0) {
    Json fields = {{"sprite", "images/" + image}, {"size", {width, height}}};
    if (!color.empty()) {
        fields["color"] = color;
    }
    if (sortingOrder != 0) {
        fields["sortingOrder"] = sortingOrder;
    }
    return {{"type", "Engine::SpriteRenderer"}, {"fields", fields}};
}

Json Marker(const std::string& id, const std::string& name, Json position) {
    return {{"id", id}, {"name", name}, {"position", std::move(position)}};
}

// An inactive marker object with one sprite: the arrows and locks every area and item needs.
Json Hidden(const std::string& id, const std::string& name, const std::string& image) {
    return {{"id", id},
            {"name", name},
            {"active", false},
            {"position", Vec(0, 1, 0)},
            {"components", {Sprite(image, 0.4f, 0.4f)}}};
}

Json Ref(const std::string& id) {
    return {{"ref", id}};
}

Json Stat(int value, float coefficient) {
    return {{"Value", value}, {"Coefficient", coefficient}};
}

Json AreaFields(const std::string& id, const std::string& name, Json items) {
    return {{"_areaName", name},
            {"_arrowAnimation", Ref(id + "Arrow")},
            {"_lockedArea", Ref(id + "Lock")},
            {"_locked", false},
            {"_upgradableItems", std::move(items)}};
}

// The item fields shared by every kind; the kind adds its stats.
Json ItemFields(const std::string& id, const std::string& name, int level) {
    return {{"_itemName", name},
            {"_arrowAnimation", Ref(id + "Arrow")},
            {"_levels", {Ref(id + "Stage")}},
            {"_unlockPrice", 60},
            {"_upgradePrice", 90},
            {"_upgradeCoefficient", 1.3},
            {"_level", level}};
}

Json Item(const std::string& id, const std::string& type, Json fields, Json position,
          std::vector<Json> extraChildren = {}) {
    Json children = Json::array({{{"id", id + "Stage"},
                                  {"name", "Stage 1"},
                                  {"components", {Sprite("generator.svg", 0.4f, 0.4f)}}},
                                 Hidden(id + "Arrow", "Item Arrow", "arrow.svg")});
    for (Json& child : extraChildren) {
        children.push_back(std::move(child));
    }
    return {{"id", id},
            {"name", fields["_itemName"]},
            {"position", std::move(position)},
            {"components", {{{"type", type}, {"fields", std::move(fields)}}}},
            {"children", std::move(children)}};
}

Json Figure(const std::string& id, const std::string& skin) {
    const std::string skeleton = "skeletons/guest.json";
    return {{"id", id},
            {"name", "Figure"},
            {"scale", Vec(0.5f, 0.5f, 0.5f)},
            {"components",
             {{{"type", "Engine::SkeletonAnimation"},
               {"fields",
                {{"skeletonData", skeleton},
                 {"initialSkin", skin},
                 {"initialAnimation", skeleton + "#idle"}}}},
              {{"type", "Gameplay::Character::CharacterAnimation"},
               {"fields",
                {{"_idleAnimation", skeleton + "#idle"},
                 {"_walkAnimation", skeleton + "#walk"},
                 {"_sleepAnimation", skeleton + "#sleep"}}}}}}};
}

Json Bar(const std::string& id, bool lookAtCamera) {
    Json components = {{{"type", "Gameplay::ProgressBarController"},
                        {"fields", {{"_spriteRenderer", Ref(id + "Fill")}}}}};
    if (lookAtCamera) {
        components.push_back({{"type", "Utils::LookCamera"}});
    }
    return {{"id", id},
            {"name", "Progress Bar"},
            {"position", Vec(0, 1.25f, 0)},
            {"components", std::move(components)},
            {"children",
             {{{"name", "Background"},
               {"components", {Sprite("bar.svg", 0.8f, 0.16f, "#202020c0", 5)}}},
              {{"id", id + "Fill"},
               {"name", "Fill"},
               {"position", Vec(-0.38f, 0, -0.01f)},
               {"components", {Sprite("bar.svg", 0.76f, 0.1f, "#7CFC00", 6)}}}}}};
}

// The room template with its own name, at one place of a grid in front of the lobby's back.
Json Rooms(Json& areaRefs) {
    Json rooms = Json::array();
    for (int i = 0; i < kRooms; ++i) {
        const std::string id = "room" + std::to_string(i);
        const float x = -18.0f + 1.5f * static_cast<float>(i % kRoomsPerRow);
        const float z = 6.0f + 2.5f * static_cast<float>(i / kRoomsPerRow);
        rooms.push_back(
            {{"template", "templates/room.json"},
             {"id", id},
             {"name", "Room " + std::to_string(i + 1)},
             {"position", Vec(x, 0, z)},
             {"overrides",
              {{".",
                {{"components",
                  {{"Gameplay::Upgrades::Rooms::Room",
                    {{"_areaName", "Room " + std::to_string(i + 1)}, {"_locked", false}}}}}}}}}});
        areaRefs.push_back(Ref(id));
    }
    return rooms;
}

Json Restaurant() {
    Json seats = Json::array();
    Json children = Json::array({Item(
                                     "table", "Gameplay::Upgrades::RestaurantUpgradableItem",
                                     [] {
                                         Json fields = ItemFields("table", "Table", 1);
                                         fields["_rewardStat"] = Stat(8, 1.1f);
                                         fields["_energyStat"] = Stat(0, 1);
                                         return fields;
                                     }(),
                                     Vec(0, 0.1f, -0.05f)),
                                 Hidden("restaurantArrow", "Arrow", "arrow.svg"),
                                 Hidden("restaurantLock", "Lock", "lock.svg")});
    // Seat points in the restaurant's tilted plane: down and forward land on the floor.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < kSeatColumns; ++column) {
            const std::string id = "seat" + std::to_string(row * kSeatColumns + column);
            const float depth = row == 0 ? 0.566f : 0.99f;
            children.push_back(Marker(
                id, "Seat", Vec(-0.75f + 0.5f * static_cast<float>(column), -depth, -depth)));
            seats.push_back(Ref(id));
        }
    }
    Json fields = AreaFields("restaurant", "Restaurant", {Ref("table")});
    fields["_unlockPrice"] = 100;
    fields["_points"] = std::move(seats);
    return {{"id", "restaurant"},
            {"name", "Restaurant"},
            {"position", Vec(-26.0f, 0, 5.0f)},
            {"rotation", Vec(45, 0, 0)},
            {"components",
             {Sprite("block.svg", 2.0f, 1.4f, "#c8e0b0"),
              {{"type", "Gameplay::Upgrades::RestaurantUpgradable"}, {"fields", fields}}}},
            {"children", std::move(children)}};
}

// Generators enough for the beds and the parking places: 4 x 200 against 100 x 4 + 100 x 2.
Json EnergyRoom() {
    Json items = Json::array();
    Json children = Json::array();
    for (int i = 0; i < kGenerators; ++i) {
        const std::string id = "generator" + std::to_string(i);
        Json fields = ItemFields(id, "Generator " + std::to_string(i + 1), 1);
        fields["_energyStat"] = Stat(200, 1);
        children.push_back(Item(id, "Gameplay::Upgrades::EnergyUpgradableItem", std::move(fields),
                                Vec(-0.6f + 0.4f * static_cast<float>(i), 0.1f, -0.05f)));
        items.push_back(Ref(id));
    }
    children.push_back(Hidden("energyRoomArrow", "Arrow", "arrow.svg"));
    children.push_back(Hidden("energyRoomLock", "Lock", "lock.svg"));
    children.push_back(Marker("energyPoint", "Point", Vec(0, -0.495f, -0.495f)));
    Json fields = AreaFields("energyRoom", "Energy Room", std::move(items));
    fields["Point"] = Ref("energyPoint");
    return {{"id", "energyRoom"},
            {"name", "Energy Room"},
            {"position", Vec(26.0f, 0, 5.0f)},
            {"rotation", Vec(45, 0, 0)},
            {"components",
             {Sprite("block.svg", 2.0f, 1.6f, "#b0c8e8"),
              {{"type", "Gameplay::Upgrades::EnergyRoom"}, {"fields", fields}}}},
            {"children", std::move(children)}};
}

// The staff room and its hired cleaners (the cleaners are scene objects of their own).
Json CleanerRoom(Json& cleaners) {
    Json items = Json::array();
    Json characters = Json::array();
    Json children = Json::array();
    for (int i = 0; i < kCleaners; ++i) {
        const std::string item = "cleanerItem" + std::to_string(i);
        const std::string cleaner = "cleaner" + std::to_string(i);
        Json fields = ItemFields(item, "Cleaner " + std::to_string(i + 1), 1);
        fields["_speedStat"] = Stat(1, 1.1f);
        fields["_energyStat"] = Stat(0, 1);
        fields["_cleaner"] = Ref(cleaner);
        children.push_back(Item(item, "Gameplay::Upgrades::CleanerUpgradableItem",
                                std::move(fields),
                                Vec(-0.9f + 0.2f * static_cast<float>(i), 0.1f, -0.05f)));
        items.push_back(Ref(item));
        characters.push_back(Ref(cleaner));
        cleaners.push_back(
            {{"id", cleaner},
             {"name", "Cleaner " + std::to_string(i + 1)},
             {"position", Vec(23.0f + 0.6f * static_cast<float>(i), 0, 9.0f)},
             {"components",
              {{{"type", "Gameplay::Character::CleanerCharacter"},
                {"fields",
                 {{"_characterAnimation", Ref(cleaner + "Figure")},
                  {"_movingSpeed", 2.5},
                  {"_workingSpeedMultiplier", 1.6},
                  {"_progressBarController", Ref(cleaner + "Bar")}}}}}},
             {"children", {Figure(cleaner + "Figure", "cleaner"), Bar(cleaner + "Bar", true)}}});
    }
    children.push_back(Hidden("cleanerRoomArrow", "Arrow", "arrow.svg"));
    children.push_back(Hidden("cleanerRoomLock", "Lock", "lock.svg"));
    Json fields = AreaFields("cleanerRoom", "Cleaners Room", std::move(items));
    fields["_cleanerCharacters"] = std::move(characters);
    return {{"id", "cleanerRoom"},
            {"name", "Cleaners Room"},
            {"position", Vec(26.0f, 0, 10.0f)},
            {"rotation", Vec(45, 0, 0)},
            {"components",
             {Sprite("block.svg", 2.4f, 1.3f, "#d0b0d8"),
              {{"type", "Gameplay::Upgrades::CleanerRoom"}, {"fields", fields}}}},
            {"children", std::move(children)}};
}

// Two rows of places facing each other across the road. Cars of the left half come from the
// left end of the road and leave by the right one, the right half the other way round, so no
// car drives more than half the road to its place.
Json Parking() {
    Json items = Json::array();
    Json children = Json::array(
        {Marker("carSpawnLeft", "Car Spawn Left", Vec(-kRoadEnd, 0, kRoadZ)),
         Marker("carSpawnRight", "Car Spawn Right", Vec(kRoadEnd, 0, kRoadZ)),
         Hidden("parkingArrow", "Arrow", "arrow.svg"), Hidden("parkingLock", "Lock", "lock.svg")});
    const int perRow = kPlaces / 2;
    for (int i = 0; i < kPlaces; ++i) {
        const std::string id = "place" + std::to_string(i);
        const int column = i % perRow;
        const bool north = i < perRow;
        const float x = kPlaceSpacing * (static_cast<float>(column) - (perRow - 1) / 2.0f);
        const float z = north ? -5.2f : -8.8f;
        const float toRoad = north ? -1.0f : 1.0f;  // local z of the road is 1.8 of these
        const bool fromRight = x > 0.0f;
        const float side = fromRight ? 1.0f : -1.0f;
        const float arrivalEnd = side * kRoadEnd - x;

        Json path = {{"id", id + "Path"},
                     {"name", "Path"},
                     {"components",
                      {{{"type", "Engine::DrivingPath"},
                        {"fields",
                         {{"points",
                           {Vec(0, 0, 0), Vec(0, 0, toRoad), Vec(0.6f * side, 0, 1.8f * toRoad),
                            Vec(2.2f * side, 0, 1.8f * toRoad), Vec(arrivalEnd, 0, 1.8f * toRoad)}},
                          {"mode", "Smooth"}}}}}}};
        std::vector<Json> extra = {Hidden(id + "Lock", "Lock", "lock.svg"), std::move(path),
                                   Marker(id + "Spot", "Spot", Vec(0, 0, 0))};
        Json spawnPoints = Json::array();
        for (int g = 0; g < 4; ++g) {
            const std::string spawn = id + "Guest" + std::to_string(g);
            const float depth = g < 2 ? 1.1f : 1.5f;
            extra.push_back(
                Marker(spawn, "Guest Spawn", Vec(g % 2 ? 0.3f : -0.3f, 0, -depth * toRoad)));
            spawnPoints.push_back(Ref(spawn));
        }

        Json fields = ItemFields(id, "Place " + std::to_string(i + 1), kPlaceLevel);
        fields["_rewardStat"] = Stat(1, 1.2f);
        fields["_energyStat"] = Stat(0, 1);
        fields["_lock"] = Ref(id + "Lock");
        fields["_path"] = Ref(id + "Path");
        fields["_carSpeed"] = 5;
        fields["_carSpawnPoint"] = Ref(fromRight ? "carSpawnRight" : "carSpawnLeft");
        fields["_parkingPoint"] = Ref(id + "Spot");
        fields["_outPoint"] = Ref(fromRight ? "carSpawnLeft" : "carSpawnRight");
        fields["_spawnPoints"] = std::move(spawnPoints);
        children.push_back(Item(id, "Gameplay::Upgrades::CarUpgradableItem", std::move(fields),
                                Vec(x, 0, z), std::move(extra)));
        items.push_back(Ref(id));
    }
    Json guests = Json::array();
    for (const Json& skins :
         {Json{"guest1", "guest2"}, Json{"guest1", "guest2"}, Json{"guest2", "guest1", "guest2"},
          Json{"guest1", "guest2", "guest2", "guest1"}}) {
        guests.push_back({{"Tips", static_cast<int>(skins.size())}, {"SkinNames", skins}});
    }
    Json fields = AreaFields("parking", "Parking", std::move(items));
    fields["_carTemplate"] = "templates/car.json";
    fields["_guests"] = std::move(guests);
    return {{"id", "parking"},
            {"name", "Parking"},
            {"components", {{{"type", "Gameplay::Upgrades::ParkingArea"}, {"fields", fields}}}},
            {"children", std::move(children)}};
}

// The desk at the right of the lobby; the line runs left from it, through the lobby and on
// along a corridor long enough for every guest at once.
std::vector<Json> Reception() {
    Json desk = {
        {"id", "desk"},
        {"name", "Reception Desk"},
        {"position", Vec(kQueueX + 0.6f, 0, kQueueZ)},
        {"components",
         {{{"type", "Engine::NavMeshSurface"},
           {"fields", {{"walkable", false}, {"rectangles", {{-0.25f, -0.8f, 0.5f, 1.6f}}}}}}}},
        {"children", {Marker("rewardPoint", "Reward Point", Vec(0, 1.1f, 0)), [] {
                          Json bar = Bar("queueBar", false);
                          bar["name"] = "Check-in Bar";
                          return bar;
                      }()}}};
    Json queue = {{"id", "queue"},
                  {"name", "Reception"},
                  {"position", Vec(kQueueX, 0, kQueueZ)},
                  {"components",
                   {{{"type", "Gameplay::CharactersQueue"},
                     {"fields",
                      {{"_distance", kQueueSpacing},
                       {"_direction", Vec(-1, 0, 0)},
                       {"_rewardPoint", Ref("rewardPoint")},
                       {"_progressBarController", Ref("queueBar")}}}}}}};
    return {std::move(desk), std::move(queue)};
}

Json Floor() {
    const float lineEnd = kQueueX - kQueueSpacing * static_cast<float>(kLongestLine + 2);
    return {{"id", "floor"},
            {"name", "Floor"},
            {"components",
             {{{"type", "Engine::NavMeshSurface"},
               {"fields",
                {{"rectangles",
                  {// the lobby with the rooms, the restaurant and the staff
                   {-32.0f, -2.6f, 64.0f, 17.0f},
                   // both rows of parking places and the road between them
                   {-32.0f, -10.8f, 64.0f, 8.3f},
                   // the rest of the reception line, to the left of the lobby
                   {lineEnd - 1.0f, kQueueZ - 0.8f, -31.5f - lineEnd + 1.0f, 1.6f}}}}}}}}};
}

std::string StressScene() {
    Json areas = Json::array();
    Json cleaners = Json::array();
    Json hotelChildren = Json::array({Floor()});
    for (Json& room : Rooms(areas)) {
        hotelChildren.push_back(std::move(room));
    }
    for (Json& part : Reception()) {
        hotelChildren.push_back(std::move(part));
    }
    hotelChildren.push_back(Restaurant());
    hotelChildren.push_back(EnergyRoom());
    hotelChildren.push_back(CleanerRoom(cleaners));
    for (Json& cleaner : cleaners) {
        hotelChildren.push_back(std::move(cleaner));
    }
    hotelChildren.push_back(Parking());
    for (const char* area : {"restaurant", "energyRoom", "parking", "cleanerRoom"}) {
        areas.push_back(Ref(area));
    }

    Json camera = {{"id", "camera"},
                   {"name", "Camera"},
                   {"position", Vec(0, 0.7f, -20)},
                   {"components",
                    {{{"type", "Engine::Camera"}, {"fields", {{"size", 6.4}, {"isMain", true}}}},
                     {{"type", "WorldMap::WorldMapCameraController"},
                      {"fields",
                       {{"_trevelCamera", Ref("camera")},
                        {"_travelCameraZ", -20},
                        {"_root", Ref("worldRoot")},
                        {"_minOrtographicSize", 3},
                        {"_maxOrtographicSize", 40},
                        {"_orthographicSize", 6.4},
                        {"_worldLimit", {-40, -12, 80, 30}},
                        {"_travelCameraPosition", Vec(0, 0.7f, -20)}}}}}}};
    Json scene = {
        {"name", "Stress"},
        {"objects",
         {{{"id", "worldRoot"},
           {"name", "World Root"},
           {"rotation", Vec(45, 0, 0)},
           {"children", {std::move(camera)}}},
          {{"name", "Game"},
           {"components",
            {{{"type", "Gameplay::Game"}, {"fields", {{"_levels", {Ref("stressHotel")}}}}}}}},
          {{"id", "stressHotel"},
           {"name", "Stress Hotel"},
           {"components",
            {{{"type", "Gameplay::Hotel"},
              {"fields",
               {{"_receptionQueue", Ref("queue")},
                {"_passedExp", 40},
                {"_upgradableAreas", std::move(areas)}}}}}},
           {"children", std::move(hotelChildren)}}}}};
    return scene.dump(2);
}

// An assets folder with the stress scene as build index 1 behind the shipped start-up scene,
// and the shipped templates, skeletons, images and data linked in.
void WriteStressAssets(const fs::path& folder) {
    fs::create_directories(folder / "scenes");
    for (const char* shared : {"templates", "skeletons", "images", "data"}) {
        fs::create_directory_symlink(kShippedAssets / shared, folder / shared);
    }
    fs::create_symlink(kShippedAssets / "scenes" / "startup.json",
                       folder / "scenes" / "startup.json");
    if (!Engine::TextFile::Write(folder / "scenes" / "stress.json", StressScene()) ||
        !Engine::TextFile::Write(folder / "build.json",
                                 R"({"scenes": ["scenes/startup.json", "scenes/stress.json"]})")) {
        throw std::runtime_error("cannot write the stress assets");
    }
}

// One frame of the stress hotel after a simulated minute (longer if the guests are still few).
void BM_StressHotelFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    TempFolder assetsFolder("hotel-stress-assets");
    TempFolder dataFolder("hotel-stress-data");
    std::unique_ptr<HotelTests::HotelWorld> world;
    try {
        WriteStressAssets(assetsFolder.Path());
        world =
            std::make_unique<HotelTests::HotelWorld>(dataFolder.Path(), 11, assetsFolder.Path());
    } catch (const std::exception& error) {
        const std::vector<std::string> errors = quiet.Texts(Engine::LogLevel::Error);
        state.SkipWithError(
            (std::string(error.what()) + (errors.empty() ? std::string() : ": " + errors.front()))
                .c_str());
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

    // The mean hides the frames that pay money: those look up services the scene lacks.
    double worstFrame = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world->Step();
        worstFrame = std::max(worstFrame, std::chrono::duration<double, std::milli>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
    }
    state.counters["worstFrameMs"] = worstFrame;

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

    // What the guests are doing, by state, for reading the figure.
    const Json dump = Gameplay::StateDump::ToJson(world->Runtime(), world->Frames());
    std::map<std::string, int> states;
    for (const Json& guest : dump["hotel"]["guests"]) {
        std::string name = guest["state"].is_string() ? guest["state"].get<std::string>() : "none";
        name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        ++states[name];
    }
    for (const auto& [name, count] : states) {
        state.counters["in" + name] = count;
    }
}
BENCHMARK(BM_StressHotelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
