/*
 * Converts the player record to and from its JSON form and holds the record's version checks.
 * Writing runs from ToJsonText through ToJson, which builds the members in insertion order and
 * lets Array add type wrappers on request. Reading runs through FromJson, which fetches each
 * member with a Read helper; a value of the wrong kind ends in WrongKind, which throws. Neither
 * direction checks or sets the version, so callers combine them with IsVersionEquals, ApplyVersion
 * and IsValidToSave.
 */
#include "game/Core/State/UserState.h"

#include <limits>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Services/JsonText.h"

namespace Core::State {
namespace {

using Gameplay::Upgrades::UpgradableData;
using nlohmann::json;
using nlohmann::ordered_json;

// These strings are written to the "$type" members. The readers here do not look at them, so they
// have no effect on loading.
constexpr const char* kUserStateType = "Core::State::UserState";
constexpr const char* kUpgradableDataType = "Gameplay::Upgrades::UpgradableData";
constexpr const char* kDatasType = "std::vector<Gameplay::Upgrades::UpgradableData>";
constexpr const char* kPartsType = "std::vector<int32_t>";

// An empty string stays a string and only an absent one becomes null, so the two remain distinct
// when read back.
ordered_json Text(const std::optional<std::string>& text) {
    return text ? ordered_json(*text) : ordered_json(nullptr);
}

// Without typeNames the array passes through bare. With it, "$type" is inserted before "$values",
// and ordered_json keeps that order in the text.
ordered_json Array(ordered_json values, const char* type, bool typeNames) {
    if (!typeNames) {
        return values;
    }
    ordered_json wrapped = ordered_json::object();
    wrapped["$type"] = type;
    wrapped["$values"] = std::move(values);
    return wrapped;
}

// No list gives null and an empty list gives an empty array, a difference that ReadArea restores
// on loading.
ordered_json Parts(const std::optional<std::vector<int32_t>>& parts, bool typeNames) {
    if (!parts) {
        return nullptr;
    }
    ordered_json array = ordered_json::array();
    for (int32_t level : *parts) {
        array.push_back(level);
    }
    return Array(std::move(array), kPartsType, typeNames);
}

std::string KindOf(const json& value) {
    return value.type_name();
}

// Marked noreturn because ReadInteger ends with this call and has no return after it. The message
// carries an excerpt of the offending value.
[[noreturn]] void WrongKind(std::string_view member, std::string_view wanted, const json& value) {
    throw std::runtime_error("save member \"" + std::string(member) + "\" should be " +
                             std::string(wanted) + ", got " + KindOf(value) + " (" +
                             Engine::JsonText::Excerpt(value) + ")");
}

// The pointer leads into the given object, so it is valid only while that object lives unchanged.
// nullptr means the member is missing; a member that holds null still gives a pointer.
const json* Member(const json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Missing and null both give nullopt, so after loading they can no longer be told apart.
std::optional<std::string> ReadText(const json& object, const char* name) {
    const json* value = Member(object, name);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        WrongKind(name, "a string or null", *value);
    }
    return value->get<std::string>();
}

int32_t ReadInteger(const json& value, std::string_view name) {
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    // Tested first because is_number_integer is also true for unsigned values. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range test; here it exceeds 2147483647
    // and falls through to WrongKind.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= static_cast<uint64_t>(high)) {
            return static_cast<int32_t>(value.get<uint64_t>());
        }
    } else if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number >= low && number <= high) {
            return static_cast<int32_t>(number);
        }
    }
    // Reached by out-of-range integers and by everything that is not an integer, including 5.0,
    // which the library stores as a floating-point number.
    WrongKind(name, "a whole number within 32 bits", value);
}

// The fallback covers a missing member only. A member present as null goes to the other overload
// and throws, unlike in ReadText.
int32_t ReadInteger(const json& object, const char* name, int32_t empty) {
    const json* value = Member(object, name);
    return value ? ReadInteger(*value, name) : empty;
}

// A missing member counts as false, but null, 0 or 1 throws.
bool ReadBoolean(const json& object, const char* name) {
    const json* value = Member(object, name);
    if (!value) {
        return false;
    }
    if (!value->is_boolean()) {
        WrongKind(name, "true or false", *value);
    }
    return value->get<bool>();
}

// An array, or null (nullptr result); a {"$values": [...]} wrapper stands for its array.
const json* ReadArray(const json* value, std::string_view name) {
    if (!value || value->is_null()) {
        return nullptr;
    }
    if (value->is_object()) {
        // A wrapper whose "$values" is missing or not an array falls through to the array test
        // below and throws as a wrong kind.
        const json* values = Member(*value, "$values");
        if (values && values->is_array()) {
            return values;
        }
    }
    if (!value->is_array()) {
        WrongKind(name, "an array or null", *value);
    }
    return value;
}

UpgradableData ReadArea(const json& value) {
    if (!value.is_object()) {
        WrongKind("UpgradableDatas", "an array of objects", value);
    }
    UpgradableData area;
    // A missing or null ID becomes an empty string, because this field, unlike Version, has no
    // absent state.
    area.ID = ReadText(value, "ID").value_or(std::string());
    // Parts stays absent when the member is missing or null; an empty array still creates an empty
    // list through emplace.
    if (const json* parts = ReadArray(Member(value, "Parts"), "Parts")) {
        std::vector<int32_t>& levels = area.Parts.emplace();
        levels.reserve(parts->size());
        for (const json& level : *parts) {
            // One bad element throws and so rejects the whole document, not just this area.
            levels.push_back(ReadInteger(level, "Parts"));
        }
    }
    return area;
}

}  // namespace

// An exact text match: with the current "1.3", both "1.2" and "1.30" fail, and so does a record
// without a version.
bool UserState::IsVersionEquals() const {
    return Version && *Version == _version;
}

void UserState::ApplyVersion() {
    Version = _version;
}

// Tests presence only, so a record with an outdated version also passes; ApplyVersion is what
// makes it current.
bool UserState::IsValidToSave() const {
    return Version.has_value();
}

ordered_json ToJson(const UserState& state, bool typeNames) {
    ordered_json root = ordered_json::object();
    if (typeNames) {
        root["$type"] = kUserStateType;
    }
    root["Version"] = Text(state.Version);
    root["Level"] = state.Level;
    root["Money"] = state.Money;
    root["Exp"] = state.Exp;
    root["TutorialPassed"] = state.TutorialPassed;
    if (state.UpgradableDatas) {
        ordered_json areas = ordered_json::array();
        for (const UpgradableData& data : *state.UpgradableDatas) {
            ordered_json area = ordered_json::object();
            if (typeNames) {
                area["$type"] = kUpgradableDataType;
            }
            area["ID"] = data.ID;
            area["Parts"] = Parts(data.Parts, typeNames);
            areas.push_back(std::move(area));
        }
        root["UpgradableDatas"] = Array(std::move(areas), kDatasType, typeNames);
    } else {
        root["UpgradableDatas"] = nullptr;
    }
    root["SaveTime"] = Text(state.SaveTime);
    return root;
}

std::string ToJsonText(const UserState& state, bool typeNames) {
    // The default error handler would throw on invalid UTF-8. The replacing one writes U+FFFD
    // instead, so one damaged string does not prevent the text from being produced. The false
    // leaves valid non-ASCII characters unescaped.
    return ToJson(state, typeNames).dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

void FromJson(const json& document, UserState& state) {
    if (!document.is_object()) {
        throw std::runtime_error("the save file should hold one JSON object, got " +
                                 KindOf(document));
    }
    // Filled as a separate record and moved into state at the very end, so a throw from any reader
    // leaves the caller's record as it was. It also means that missing members get their defaults,
    // not the values state held before.
    UserState read;
    read.Version = ReadText(document, "Version");
    read.Level = ReadInteger(document, "Level", 0);
    read.Money = ReadInteger(document, "Money", 0);
    read.Exp = ReadInteger(document, "Exp", 0);
    read.TutorialPassed = ReadBoolean(document, "TutorialPassed");
    if (const json* areas = ReadArray(Member(document, "UpgradableDatas"), "UpgradableDatas")) {
        auto& list = read.UpgradableDatas.emplace();
        list.reserve(areas->size());
        for (const json& area : *areas) {
            list.push_back(ReadArea(area));
        }
    }
    read.SaveTime = ReadText(document, "SaveTime");
    state = std::move(read);
}

}  // namespace Core::State
