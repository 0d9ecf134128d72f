#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/CommandLine.h"

namespace Engine {
class FrameLoop;
class InputScriptPlayer;
class World;
}  // namespace Engine

// What a run of the program is made of, for the parts that options add to it.
struct ProgramRun {
    const CommandLine& line;
    Engine::World& world;
    Engine::FrameLoop& loop;
    // Frames run, once the driver has ended.
    std::uint64_t frames = 0;
    // The player of scripted touches that an input script and the bot share; made by the first
    // part that asks (PlayerFor).
    std::unique_ptr<Engine::InputScriptPlayer> player;
    // The time of each frame by its number, when a part gives it (a replay); else the driver's
    // own step.
    std::function<double(std::uint64_t frame)> frameSteps;
};

// A piece of a run that an option asks for (screenshots, the bot, the state dump, ...): made
// with the world, before its first scene; it adds its own frame systems. Each hook runs for
// every part in the order of the option table.
class RunPart {
public:
    virtual ~RunPart() = default;

    // The first scene is loaded, no frame has run yet.
    virtual void Started() {}
    // In a headless run: whether the current frame must be drawn (it is saved).
    virtual bool NeedsDrawing() const { return false; }
    // The driver has ended without a failure; the quitting handlers have not run. Returns
    // false when what the part writes could not be written (the run exits 1).
    virtual bool Finish() { return true; }
    // After the quitting handlers (the game's last save).
    virtual void AfterQuit() {}
};

// Makes the part that an option adds to a run; throws std::runtime_error when its input
// cannot be read (the run exits 2).
using RunPartMaker = std::unique_ptr<RunPart> (*)(ProgramRun& run);
