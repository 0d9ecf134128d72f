#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Services/Log.h"
#include "engine/Services/Random.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "tests/TempFolder.h"
#include "tests/game/HotelWorld.h"

namespace {

using HotelTests::HotelWorld;

// A hotel (the first unless told) with every area bought, run for a simulated minute so that
// cars, guests and cleaners are under way.
struct BoughtHotel {
    explicit BoughtHotel(int32_t hotelLevel = 0) {
        HotelWorld::WriteSave(data.Path(),
                              HotelWorld::EverythingBought(scratch.Path(), 1, hotelLevel));
        world = std::make_unique<HotelWorld>(data.Path(), 7);
        for (int frame = 0; frame < 3600; ++frame) {
            world->Step();
        }
    }

    Engine::LogCapture quiet;
    TempFolder scratch{"hotel-bench"};
    TempFolder data{"hotel-bench"};
    std::unique_ptr<HotelWorld> world;
};

void BM_FirstHotelFrame(benchmark::State& state) {
    BoughtHotel hotel;
    for (auto _ : state) {
        hotel.world->Step();
    }
}
BENCHMARK(BM_FirstHotelFrame)->Unit(benchmark::kMicrosecond);

void BM_SecondHotelFrame(benchmark::State& state) {
    BoughtHotel hotel(1);
    for (auto _ : state) {
        hotel.world->Step();
    }
}
BENCHMARK(BM_SecondHotelFrame)->Unit(benchmark::kMicrosecond);

// The work of the level-up's switch of hotels, all in one frame: every hotel disposed and
// hidden, the next one shown and set up, and the walking floor built again for it (the first
// path query after the switch builds it). Alternates between the two hotels.
void BM_LevelUpSwitch(benchmark::State& state) {
    BoughtHotel hotel;
    Gameplay::Game& game = *Gameplay::Game::Instance();
    Core::State::UserState& record = Core::State::GamePlayState::Instance()->UserState();
    int32_t level = 0;
    for (auto _ : state) {
        level = 1 - level;
        record.Level = level;
        game.LoadGame();
        benchmark::DoNotOptimize(Engine::Navigation::Mesh().PolygonCount());
    }
}
BENCHMARK(BM_LevelUpSwitch)->Unit(benchmark::kMillisecond);

// Where the characters walk: every room's point, the restaurant, the line's free slot.
std::vector<Engine::Vector3> Destinations(const Gameplay::Hotel& hotel) {
    std::vector<Engine::Vector3> points;
    for (const auto& room : hotel.Rooms()) {
        points.push_back(room->Point());
    }
    if (hotel.Restaurant()) {
        points.push_back(hotel.Restaurant()->Point());
    }
    if (hotel.ReceptionQueue()) {
        points.push_back(hotel.ReceptionQueue()->GetNextFreeSlot());
    }
    return points;
}

void BM_FirstHotelPathQuery(benchmark::State& state) {
    BoughtHotel hotel;
    const std::vector<Engine::Vector3> points = Destinations(*hotel.world->Hotel());
    const Engine::NavMesh& mesh = Engine::Navigation::Mesh();
    std::size_t i = 0;
    for (auto _ : state) {
        const Engine::Vector3& from = points[i % points.size()];
        const Engine::Vector3& to = points[(i * 7 + 3) % points.size()];
        benchmark::DoNotOptimize(mesh.CalculatePath(from, to));
        ++i;
    }
    state.counters["polygons"] = static_cast<double>(mesh.PolygonCount());
}
BENCHMARK(BM_FirstHotelPathQuery)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FirstHotelMeshBuild(benchmark::State& state) {
    BoughtHotel hotel;
    Engine::NavMesh mesh;
    for (auto _ : state) {
        if (!mesh.BuildFor(hotel.world->Runtime())) {
            state.SkipWithError("the first hotel built no mesh");
            break;
        }
    }
    state.counters["polygons"] = static_cast<double>(mesh.PolygonCount());
}
BENCHMARK(BM_FirstHotelMeshBuild)->Unit(benchmark::kMillisecond);

// One simulated hour at 1/60 s without rendering: 216,000 frames, timed whole.
void BM_FirstHotelSimulatedHour(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BoughtHotel hotel;
        state.ResumeTiming();
        for (int frame = 0; frame < 216000; ++frame) {
            hotel.world->Step();
        }
        state.PauseTiming();
        hotel.world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstHotelSimulatedHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
