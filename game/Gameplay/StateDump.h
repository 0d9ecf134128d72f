#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class Runtime;
}

namespace Gameplay {

// One JSON picture of the running game for tools and tests: the clock, the player record, the
// current hotel (areas, rooms, the reception line, guests, cleaners, parking places) and the
// hotel's statistics. Members come in a fixed order and positions are rounded, so two runs with
// one seed write the same text. Reading it changes nothing: no object is made, no random
// number drawn, no event raised. "hotel" is null without a Game (or before it loads a hotel),
// "player" without a GamePlayState. Main thread only.
class StateDump {
public:
    // `frames`: how many frames the run has made.
    static nlohmann::ordered_json ToJson(const Engine::Runtime& runtime, uint64_t frames);
    // ToJson with a two-space indent and a final line feed; invalid UTF-8 in names is replaced.
    static std::string ToText(const Engine::Runtime& runtime, uint64_t frames);
};

}  // namespace Gameplay
