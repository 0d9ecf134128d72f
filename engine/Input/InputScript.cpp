/*
 * Turns JSON text into a list of checked actions, or into one message that says what is wrong.
 * Parse checks the outer object and then runs a fresh ActionReader over each list entry, which
 * finds the type first and uses the table from Types() to decide which fields may appear. A
 * problem found on the way is thrown as ParseError and becomes the caller's error text in Parse,
 * so the first bad action rejects the whole script. Load adds reading the file and puts its path
 * before a parse message.
 */
#include "engine/Input/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Services/JsonText.h"
#include "engine/Services/TextFile.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
using ActionType = InputScript::ActionType;

// One row per action type, used both to recognise the name while parsing and to print it in
// TypeName. The views point at string literals, so they stay valid for the whole run.
struct TypeInfo {
    ActionType type;
    std::string_view name;
    std::vector<std::string_view> fields;  // besides "type" and "time"
};

// A new action type needs a row here with the array size raised, a case in ActionReader::Read, its
// name in ReadType's message, and handling in InputScriptPlayer::Start. The table is built on
// first use and never changes, so references into it can be kept.
const std::array<TypeInfo, 7>& Types() {
    static const std::array<TypeInfo, 7> types{{
        {ActionType::Tap, "tap", {"at", "hold"}},
        {ActionType::Drag, "drag", {"from", "to", "duration"}},
        {ActionType::Pinch, "pinch", {"center", "fromDistance", "toDistance", "duration", "angle"}},
        {ActionType::Down, "down", {"at", "finger"}},
        {ActionType::Move, "move", {"at", "finger"}},
        {ActionType::Up, "up", {"at", "finger"}},
        {ActionType::Key, "key", {"key"}},
    }};
    return types;
}

// Keeps every number well inside float range.
bool InRange(double value) {
    // The finite test comes first because the later cast to float must not meet an infinity or a
    // NaN.
    return std::isfinite(value) && std::fabs(value) <= 1e9;
}

// A private type, so that Parse can turn its own complaints into a message while other exceptions,
// such as running out of memory, still reach the caller.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the fields of one action; every complaint names the action and the field.
class ActionReader {
public:
    // Keeps a reference to the entry, so the reader must not outlive the parsed document; Parse
    // uses it as a temporary.
    ActionReader(const Json& json, std::size_t index) : json_(json), index_(index) {}

    InputScript::Action Read() {
        if (!json_.is_object()) {
            Fail("", "must be an object");
        }
        // Must come before the other fields: it yields the list of allowed names and sets
        // typeName_, which later messages include.
        const TypeInfo& info = ReadType();
        for (const auto& [name, value] : json_.items()) {
            const bool known =
                name == "type" || name == "time" ||
                std::find(info.fields.begin(), info.fields.end(), name) != info.fields.end();
            // Unknown names are errors, so a misspelt optional field is not silently replaced by
            // its default: "hold" in a drag gives `action 2 (drag), field "hold": is not a field
            // of drag`.
            if (!known) {
                Fail(name, "is not a field of " + std::string(info.name));
            }
        }
        InputScript::Action action;
        action.index = index_;
        action.type = info.type;
        action.time = NonNegative("time", true, 0.0);
        // Members a type has no field for keep the defaults of Action.
        switch (info.type) {
            case ActionType::Tap:
                action.from = ReadPoint("at");
                action.duration = NonNegative("hold", false, 0.0);
                break;
            case ActionType::Drag:
                action.from = ReadPoint("from");
                action.to = ReadPoint("to");
                action.duration = NonNegative("duration", true, 0.0);
                break;
            case ActionType::Pinch:
                action.from = ReadPoint("center");
                action.fromDistance = static_cast<float>(NonNegative("fromDistance", true, 0.0));
                action.toDistance = static_cast<float>(NonNegative("toDistance", true, 0.0));
                action.duration = NonNegative("duration", true, 0.0);
                // The one plain Number among the action fields: a pinch may have a negative angle,
                // and without one the fingers lie on a horizontal line.
                action.angle = static_cast<float>(Number("angle", false, 0.0));
                break;
            case ActionType::Down:
            case ActionType::Move:
            case ActionType::Up:
                action.from = ReadPoint("at");
                action.finger = ReadFinger();
                break;
            case ActionType::Key:
                action.key = ReadKey();
                break;
        }
        return action;
    }

private:
    // Marked noreturn so that methods with a return value may end in this call. An empty field
    // leaves that part out, as for an entry that is not an object.
    [[noreturn]] void Fail(std::string_view field, std::string_view message) const {
        std::string text = "action " + std::to_string(index_);
        if (!typeName_.empty()) {
            text += " (" + typeName_ + ")";
        }
        if (!field.empty()) {
            text += ", field \"" + std::string(field) + "\"";
        }
        throw ParseError(text + ": " + std::string(message));
    }

    const TypeInfo& ReadType() {
        const auto it = json_.find("type");
        if (it == json_.end()) {
            Fail("type", "is missing");
        }
        if (!it->is_string()) {
            Fail("type", "must be a string");
        }
        const std::string name = it->get<std::string>();
        for (const TypeInfo& info : Types()) {
            if (info.name == name) {
                // Set only on a match, so a message about an unknown type carries the action's
                // index but no type in brackets.
                typeName_ = name;
                return info;
            }
        }
        Fail("type", "unknown action \"" + name + "\" (tap, drag, pinch, down, move, up or key)");
    }

    double Number(std::string_view field, bool required, double fallback) const {
        const auto it = json_.find(field);
        if (it == json_.end()) {
            if (required) {
                Fail(field, "is missing");
            }
            // A fallback skips the range check below, so callers must pass a usable one.
            return fallback;
        }
        if (!it->is_number()) {
            Fail(field, "must be a number");
        }
        const double value = it->get<double>();
        if (!InRange(value)) {
            Fail(field, "must be between -1e9 and 1e9");
        }
        return value;
    }

    double NonNegative(std::string_view field, bool required, double fallback) const {
        const double value = Number(field, required, fallback);
        if (value < 0.0) {
            Fail(field, "must not be negative");
        }
        return value;
    }

    int ReadFinger() const {
        const auto it = json_.find("finger");
        if (it == json_.end()) {
            return 0;
        }
        // The integer test guards the conversions after it, and 1.0 fails it because JSON reads it
        // as a floating-point number. The upper limit keeps script fingers below the ids the
        // player gives its own gestures.
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
            it->get<std::int64_t>() > 1000) {
            Fail("finger", "must be a whole number from 0 to 1000");
        }
        return it->get<int>();
    }

    KeyCode ReadKey() const {
        const auto it = json_.find("key");
        if (it == json_.end()) {
            Fail("key", "is missing");
        }
        // Comparing the JSON value itself needs no type check: a number or a list is simply
        // unequal and ends in the message below. The names are case-sensitive.
        if (*it == "Escape") {
            return KeyCode::Escape;
        }
        if (*it == "Back") {
            return KeyCode::Back;
        }
        Fail("key", "must be \"Escape\" or \"Back\"");
    }

    InputScript::Point ReadPoint(std::string_view field) const {
        const auto it = json_.find(field);
        if (it == json_.end()) {
            Fail(field, "is missing");
        }
        const Json& value = *it;
        if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
            const double x = value[0].get<double>();
            const double y = value[1].get<double>();
            // Numbers out of range fall through to the shared message at the end rather than
            // getting one of their own.
            if (InRange(x) && InRange(y)) {
                return {Vector2{static_cast<float>(x), static_cast<float>(y)}, {}};
            }
        }
        // The order of the tests matters, since a const JSON object may only be indexed by a key
        // it has. An empty name is refused because an empty Point::object means a fixed position
        // to the player.
        if (value.is_object() && value.size() == 1 && value.contains("object") &&
            value["object"].is_string() && !value["object"].get<std::string>().empty()) {
            return {Vector2{}, value["object"].get<std::string>()};
        }
        Fail(field, "must be [x, y] in screen pixels or {\"object\": \"name\"}");
    }

    const Json& json_;
    std::size_t index_;
    std::string typeName_;
};

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view json, std::string* error) {
    try {
        std::string parseError;
        std::optional<Json> parsed = JsonText::Parse<Json>(json, parseError);
        if (!parsed) {
            throw ParseError("not valid JSON: " + parseError);
        }
        const Json root = std::move(*parsed);
        // The contains test has to precede the lookup for the same reason: root is const, and
        // indexing it never adds a missing key.
        if (!root.is_object() || !root.contains("actions") || !root["actions"].is_array()) {
            throw ParseError("expected an object with an \"actions\" list");
        }
        for (const auto& [name, value] : root.items()) {
            if (name != "actions") {
                throw ParseError("\"" + name + "\" is not a field of an input script");
            }
        }
        InputScript script;
        const Json& actions = root["actions"];
        for (std::size_t i = 0; i < actions.size(); ++i) {
            // Reading in list order makes action.index the place in the file, counted from 0, and
            // matches the index in messages.
            script.actions_.push_back(ActionReader(actions[i], i).Read());
        }
        return script;
    } catch (const ParseError& e) {
        if (error) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& path,
                                             std::string* error) {
    const std::optional<std::string> text = TextFile::Read(path, error);
    if (!text) {
        return std::nullopt;
    }
    // Collected locally because the path goes in front of it, and because the caller's error may
    // be null. A failed read has already returned above, with error handed to TextFile::Read.
    std::string message;
    std::optional<InputScript> script = Parse(*text, &message);
    if (!script && error) {
        *error = path.string() + ": " + message;
    }
    return script;
}

std::string_view InputScript::TypeName(ActionType type) {
    for (const TypeInfo& info : Types()) {
        if (info.type == type) {
            return info.name;
        }
    }
    // Reached only for a value that has no row in the table.
    return "?";
}

}  // namespace Engine
