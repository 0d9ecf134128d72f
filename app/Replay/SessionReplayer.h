#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/RunPart.h"

// --replay FILE: plays a recording (SessionRecorder) again, headless, at its frame times, from
// its seed, its calendar clock's readings (none past the last) and its player record (written
// into a new temporary data folder, or into --data-dir when that holds no record yet), feeding
// its inputs and trips to the background to the frame updates that read them. After each
// frame that the recording checked it compares the state's checksums: at the first difference
// it says which frame and which sections differ and ends the run (exit 1; a --state-out dump
// then shows that frame); at the end it says that every checksum matched. Plays alone: no
// --input, --bot or --monkey.
std::unique_ptr<RunPart> MakeSessionReplayer(ProgramRun& run);

// What --replay sets before the world is made: the size, density, first scene, frame count and
// step of the recording in `path`, and a headless run. False when the file is not a recording
// (the part then says why).
bool ReadReplaySettings(const std::string& path, CommandLine& line);
