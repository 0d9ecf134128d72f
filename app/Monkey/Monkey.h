#pragma once

#include <memory>

#include "app/RunPart.h"

// --monkey SEED: the program plays random input (MonkeyInput) from that seed and holds the
// game to MonkeyChecks after every frame. The first broken promise is printed with its frame
// and ends the run (exit 1); otherwise the run ends as its options say, with a line of what was
// played and checked. With --record the session can be replayed. Plays alone: no --input,
// --bot or --replay.
std::unique_ptr<RunPart> MakeMonkey(ProgramRun& run);
