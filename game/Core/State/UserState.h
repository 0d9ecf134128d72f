#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Gameplay/Upgrades/UpgradableData.h"

namespace Core::State {

// The player's whole progress, the one record the save file holds. The fields are the save
// file's members, in the file's order.
class UserState {
public:
    // The current format version; a record of any other version is never used.
    static constexpr const char* _version = "1.3";

    std::optional<std::string> Version;
    int32_t Level = 0;
    int32_t Money = 0;
    int32_t Exp = 0;
    bool TutorialPassed = false;
    std::optional<std::vector<Gameplay::Upgrades::UpgradableData>> UpgradableDatas;
    // Local time of the last save, round-trip ("O") form; informational only.
    std::optional<std::string> SaveTime;

    bool IsVersionEquals() const;
    void ApplyVersion();
    // A record without a version is never written.
    bool IsValidToSave() const;

    bool operator==(const UserState&) const = default;
};

// The save file's JSON form: all seven members in order, nulls written as null. With
// typeNames, every object gets a leading "$type" member and every array becomes
// {"$type": ..., "$values": [...]}.
nlohmann::ordered_json ToJson(const UserState& state, bool typeNames = false);

// The save file's text: ToJson(state, typeNames).dump(2) with invalid UTF-8 replaced (two-space
// indent, one member or element per line, line feeds, no final line feed).
std::string ToJsonText(const UserState& state, bool typeNames = false);

// Reads the record leniently: members in any order, unknown members ignored, a missing member
// leaves the field empty; arrays may also come wrapped as {"$values": [...]}. A value of the
// wrong kind (or an integer outside 32 bits) throws std::runtime_error naming the member.
void FromJson(const nlohmann::json& json, UserState& state);

}  // namespace Core::State
