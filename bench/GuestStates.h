#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Scene/Json.h"
#include "game/Gameplay/StateDump.h"

namespace HotelBench {

// What the guests are doing, as counters "in<State>" of how many guests are in each state, for
// reading a frame figure.
inline void ReportGuestStates(benchmark::State& state, Engine::Runtime& runtime, int64_t frames) {
    const Engine::Json dump = Gameplay::StateDump::ToJson(runtime, frames);
    std::map<std::string, int> states;
    for (const Engine::Json& guest : dump["hotel"]["guests"]) {
        std::string name = guest["state"].is_string() ? guest["state"].get<std::string>() : "none";
        name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        ++states[name];
    }
    for (const auto& [name, count] : states) {
        state.counters["in" + name] = count;
    }
}

}  // namespace HotelBench
