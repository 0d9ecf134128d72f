#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input/KeyCode.h"
#include "engine/Math/Vector2.h"

namespace Engine {

// Timed touch actions for headless runs, read from JSON (the format is described in
// docs/input-script.md). Times are seconds of the engine clock, positions screen pixels with
// the origin at the bottom-left, or a scene object's name resolved when the action is due.
class InputScript {
public:
    enum class ActionType { Tap, Drag, Pinch, Down, Move, Up, Key };

    // A fixed screen position, or the name of a scene object whose projected position counts.
    struct Point {
        Vector2 position;
        std::string object;  // non-empty: use the object's position instead
    };

    struct Action {
        std::size_t index = 0;  // place in the file's list
        ActionType type = ActionType::Tap;
        double time = 0.0;          // when it starts [s]
        double duration = 0.0;      // drag and pinch length; a tap's hold [s]
        Point from;                 // tap, down, move, up: "at"; drag: "from"; pinch: "center"
        Point to;                   // drag: "to"
        float fromDistance = 0.0f;  // pinch: distance between the fingers [px]
        float toDistance = 0.0f;
        float angle = 0.0f;  // pinch: direction from the first finger to the second [degrees]
        int finger = 0;      // down, move, up: the script's own finger number
        KeyCode key = KeyCode::Escape;  // key: the key pressed
    };

    // Nullopt on failure, with `error` set to a message that names the action index and field.
    static std::optional<InputScript> Parse(std::string_view json, std::string* error = nullptr);
    // As Parse, the message starting with the path.
    static std::optional<InputScript> Load(const std::filesystem::path& path,
                                           std::string* error = nullptr);

    // In the order of the file.
    const std::vector<Action>& Actions() const { return actions_; }

    static std::string_view TypeName(ActionType type);

private:
    std::vector<Action> actions_;
};

}  // namespace Engine
