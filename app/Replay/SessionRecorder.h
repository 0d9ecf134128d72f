#pragma once

#include <memory>

#include "app/RunPart.h"

// --record FILE: keeps every input the game receives (touches, mouse, wheel, trackpad, keys,
// trips to the background and back) with the frame update that read it, every reading of the
// calendar clock (the time away is read from it), the time of every frame, the seed, the
// picture's size and density, the first scene and the player record the run started from, and
// the state's checksums (StateChecksums) after the first frame of every second of play and
// after the last frame; written (atomically) when the run ends, also when it ends on a
// failure. `hotel --replay FILE` plays it again.
std::unique_ptr<RunPart> MakeSessionRecorder(ProgramRun& run);
