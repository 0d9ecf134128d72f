#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

// Checksums of the game's state, in named sections of the state dump (game/Gameplay/
// StateDump), so that a replay can say where it first parts from its recording:
//   clock     the dump's time and frame
//   player    the player record
//   hotel     the current hotel's members other than its lists
//   areas, rooms, queue, guests, cleaners, parking   the hotel's lists
//   other     every other member of the dump (the running counts)
// A section the dump lacks (no hotel yet) sums to the checksum of "null".
namespace StateChecksums {

const std::vector<std::string>& Sections();

// One checksum per name of Sections(), of the dump the game would write after `frames` frames.
std::vector<std::uint64_t> Of(const Engine::Runtime& runtime, std::uint64_t frames);

// The names of the sections whose checksums differ, comma-separated; empty when none does.
std::string Differences(const std::vector<std::string>& sections,
                        const std::vector<std::uint64_t>& recorded,
                        const std::vector<std::uint64_t>& replayed);

}  // namespace StateChecksums
