#pragma once

#include "app/RunPart.h"

// The parts that options add to a run (RunPartMaker), each in RunParts.cpp.
namespace RunParts {

std::unique_ptr<RunPart> Screenshot(ProgramRun& run);        // --screenshot
std::unique_ptr<RunPart> ScreenshotSeries(ProgramRun& run);  // --screenshot-every
std::unique_ptr<RunPart> InputScript(ProgramRun& run);       // --input
std::unique_ptr<RunPart> StateDump(ProgramRun& run);         // --state-out
std::unique_ptr<RunPart> Bot(ProgramRun& run);               // --bot (and --bot-report)
std::unique_ptr<RunPart> StartupWatch(ProgramRun& run);      // --startup-times
std::unique_ptr<RunPart> FrameTimes(ProgramRun& run);        // --frame-times

}  // namespace RunParts
