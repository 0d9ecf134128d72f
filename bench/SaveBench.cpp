#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Core/Save/GameSaver.h"
#include "game/Core/Save/LocalStorageDataSaver.h"
#include "game/Core/State/UserState.h"
#include "tests/game/SaveWorld.h"

namespace {

namespace fs = std::filesystem;
using Core::Save::GameSaver;
using Core::Save::LocalStorageDataSaver;
using Core::State::UserState;

// A late-game record: 30 unlocked areas of 8 items each.
void FillAreas(UserState& state) {
    auto& areas = state.UpgradableDatas.emplace();
    for (int area = 0; area < 30; ++area) {
        areas.push_back(
            {"Room " + std::to_string(area + 1), std::vector<int32_t>{12, 7, 30, 4, 18, 9, 25, 3}});
    }
}

// A folder with the shipped save configs and the services scene.
struct BenchAssets {
    BenchAssets() {
        SaveTests::WriteAssets(fs::path(__FILE__).parent_path().parent_path() / "assets" / "data",
                               root.Path() / "assets");
    }
    TempFolder root{"hotel-save-bench"};
};

// The services loaded, the record loaded (fresh) and given 30 areas.
struct Bench : BenchAssets {
    Bench() {
        world.Initialize();
        FillAreas(world.State().UserState());
    }
    ~Bench() { GameSaver::WaitForPendingWrites(); }

    fs::path SavePath() const { return root.Path() / "data" / "saves" / "save.json"; }

    SaveTests::SaveWorld world{root.Path() / "assets", root.Path() / "data"};
};

// GamePlayState::SaveState as the main thread pays for it: stamping the time, serialising the
// record and handing the text to the writer queue (the write itself runs on a worker). A frame
// runs, untimed, every 64 saves so that finished saves are collected. Budget: 50 us a save.
void BM_SaveOnMainThread(benchmark::State& state) {
    Bench bench;
    int saves = 0;
    for (auto _ : state) {
        bench.world.State().SaveState();
        if (++saves % 64 == 0) {
            state.PauseTiming();
            bench.world.Runtime().RunFrame(1.0 / 60);
            state.ResumeTiming();
        }
    }
    GameSaver::WaitForPendingWrites();
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(bench.SavePath()));
}
BENCHMARK(BM_SaveOnMainThread)->Unit(benchmark::kMicrosecond);

// The serialisation alone.
void BM_SerializeRecord(benchmark::State& state) {
    UserState record;
    record.ApplyVersion();
    record.SaveTime = "2026-12-22T19:45:01.1234567+01:00";
    FillAreas(record);
    for (auto _ : state) {
        std::string text = Core::State::ToJsonText(record);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SerializeRecord)->Unit(benchmark::kMicrosecond);

// The main thread's part of a load: parsing the file's text into the record.
void BM_ParseRecord(benchmark::State& state) {
    UserState record;
    record.ApplyVersion();
    FillAreas(record);
    const std::string text = Core::State::ToJsonText(record);
    for (auto _ : state) {
        UserState read;
        Core::State::FromJson(nlohmann::json::parse(text), read);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ParseRecord)->Unit(benchmark::kMicrosecond);

// One whole load as GameSaver does it: the file read and parsed at the call (the loop runs
// frames only if the task were still pending).
void BM_LoadEndToEnd(benchmark::State& state) {
    Bench bench;
    bench.world.State().SaveState();
    GameSaver::WaitForPendingWrites();
    const fs::path path = bench.SavePath();
    for (auto _ : state) {
        LocalStorageDataSaver reader(path);
        Engine::Task<std::optional<UserState>> load = reader.LoadDataAsync<UserState>();
        while (!load.IsCompleted()) {
            bench.world.Runtime().RunFrame(1.0 / 60);
        }
        benchmark::DoNotOptimize(load.Result());
    }
}
BENCHMARK(BM_LoadEndToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

// Loading a save of `range(0)` area records of 8 items each, far more than any hotel has:
// the file read, decoded, parsed and turned into the record. Parsing must stay linear in the
// file's size (a 320,000-record save is some 40 MB).
void BM_LoadLargeSave(benchmark::State& state) {
    TempFolder folder("hotel-large-save-bench");
    const fs::path path = folder.Path() / "save.json";
    {
        UserState record;
        record.ApplyVersion();
        auto& areas = record.UpgradableDatas.emplace();
        for (int64_t area = 0; area < state.range(0); ++area) {
            areas.push_back({"Area " + std::to_string(area), std::vector<int32_t>(8, 3)});
        }
        LocalStorageDataSaver(path).SaveData(record);
    }
    const auto bytes = static_cast<double>(fs::file_size(path));
    for (auto _ : state) {
        LocalStorageDataSaver reader(path);
        Engine::Task<std::optional<UserState>> load = reader.LoadDataAsync<UserState>();
        if (!load.IsCompleted() || !load.Result() ||
            static_cast<int64_t>(load.Result()->UpgradableDatas->size()) != state.range(0)) {
            state.SkipWithError("the save did not load whole");
            break;
        }
    }
    state.counters["file_MB"] = bytes / 1e6;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLargeSave)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(160000)
    ->Arg(320000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
