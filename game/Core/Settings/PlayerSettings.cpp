/*
 * Turns the settings into JSON text and back, one member per field. ToJson and FromJson spell the
 * member names separately and must agree: a name changed in only one of them reads as missing, and
 * that setting silently falls back to its default.
 */
#include "game/Core/Settings/PlayerSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Services/JsonText.h"

namespace Core::Settings {
namespace {

// An absent member leaves `value` untouched, so what the caller put there serves as the default.
// Nothing is coerced: 1, "true" and null all throw.
void Read(const nlohmann::json& json, const char* name, bool& value) {
    const auto it = json.find(name);
    if (it == json.end()) {
        return;
    }
    if (!it->is_boolean()) {
        throw std::runtime_error("settings member \"" + std::string(name) +
                                 "\" should be true or false, got " + it->type_name() + " (" +
                                 Engine::JsonText::Excerpt(*it) + ")");
    }
    value = it->get<bool>();
}

}  // namespace

nlohmann::ordered_json ToJson(const PlayerSettings& settings) {
    // The ordered type keeps insertion order; plain nlohmann::json would sort the names and put
    // BatterySaver first.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["SoundEffects"] = settings.SoundEffects;
    json["Music"] = settings.Music;
    json["Vibration"] = settings.Vibration;
    json["BatterySaver"] = settings.BatterySaver;
    return json;
}

std::string ToJsonText(const PlayerSettings& settings, bool /*typeNames*/) {
    return ToJson(settings).dump(2);
}

void FromJson(const nlohmann::json& json, PlayerSettings& settings) {
    if (!json.is_object()) {
        throw std::runtime_error(std::string("the settings should be an object, got ") +
                                 json.type_name());
    }
    // A throw here leaves the earlier members already assigned, so callers should fill a scratch
    // object, as the save store's Load does.
    Read(json, "SoundEffects", settings.SoundEffects);
    Read(json, "Music", settings.Music);
    Read(json, "Vibration", settings.Vibration);
    Read(json, "BatterySaver", settings.BatterySaver);
}

}  // namespace Core::Settings
