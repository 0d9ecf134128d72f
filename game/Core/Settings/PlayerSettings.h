#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Core::Settings {

// The player's settings: the settings file's members, in the file's order. Kept in a file of
// their own beside the record, never in it.
class PlayerSettings {
public:
    bool SoundEffects = true;
    bool Music = true;
    // Used where the device can vibrate.
    bool Vibration = true;
    // Caps drawing at 60 frames per second instead of 120.
    bool BatterySaver = false;

    bool operator==(const PlayerSettings&) const = default;
};

// The settings file's JSON form: the four members in order.
nlohmann::ordered_json ToJson(const PlayerSettings& settings);
// ToJson(settings).dump(2); typeNames is ignored (the file has no type tags).
std::string ToJsonText(const PlayerSettings& settings, bool typeNames = false);
// Reads leniently: members in any order, unknown members ignored, a missing member keeps its
// default. Anything but an object, or a member that is not true or false, throws
// std::runtime_error naming it.
void FromJson(const nlohmann::json& json, PlayerSettings& settings);

}  // namespace Core::Settings
