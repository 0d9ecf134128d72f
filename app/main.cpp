#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "engine/Services/Paths.h"
#include "engine/Services/Random.h"

int main(int argc, char** argv) {
    std::string error;
    auto line = CommandLine::Parse(argc, argv, error);
    if (!line) {
        std::fprintf(stderr, "hotel: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (line->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (line->dataDir) {
        Engine::Paths::SetPersistentDataPath(*line->dataDir);
    }
    if (line->seed) {
        Engine::Random::Seed(*line->seed);
    }
    if (!line->headless) {
        Engine::Log::Info("no window yet: running headless");
    }

    Engine::Runtime runtime;
    runtime.SetTargetFrameRate(120);
    Engine::FrameLoopOptions options;
    options.fixedStep = line->fixedDt > 0.0 ? line->fixedDt : 1.0 / 60.0;
    options.maxFrames = line->frames;
    options.maxSeconds = line->seconds;
    if (options.maxFrames == 0 && options.maxSeconds == 0.0) {
        options.maxSeconds = 5.0;
    }
    Engine::FrameLoop loop(runtime);
    const auto frames = loop.Run(options);
    Engine::Log::Info("ran " + std::to_string(frames) + " frames, " +
                      std::to_string(runtime.GetClock().Time()) + " simulated seconds");
    return 0;
}
