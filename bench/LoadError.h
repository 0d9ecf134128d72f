#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/Services/Log.h"

namespace HotelBench {

// Skips the benchmark with why its world did not load: the exception, and the first error the
// load logged, which usually names the file.
inline void SkipWithLoadError(benchmark::State& state, const std::exception& error,
                              const Engine::LogCapture& log) {
    const std::vector<std::string> errors = log.Texts(Engine::LogLevel::Error);
    state.SkipWithError(
        (std::string(error.what()) + (errors.empty() ? std::string() : ": " + errors.front()))
            .c_str());
}

}  // namespace HotelBench
