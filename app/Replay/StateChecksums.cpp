/*
 * Cuts the state dump into named sections with a checksum each, so a comparison can say which part
 * of the state differs. Of gives its sums in the order of Sections; Differences relies on that
 * order for the replayed sums but finds the recorded ones by name.
 */
#include "app/Replay/StateChecksums.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Input/InputRecording.h"
#include "game/Gameplay/StateDump.h"

namespace StateChecksums {
namespace {

using nlohmann::ordered_json;

// These must keep the order they have in Sections, since Of adds their sums by position.
constexpr const char* kLists[] = {"areas", "rooms", "queue", "guests", "cleaners", "parking"};

std::uint64_t Sum(const ordered_json& value) {
    return Engine::TextChecksum(value.dump());
}

}  // namespace

const std::vector<std::string>& Sections() {
    static const std::vector<std::string> names = {"clock",   "player", "hotel",  "areas",
                                                   "rooms",   "queue",  "guests", "cleaners",
                                                   "parking", "other"};
    return names;
}

std::vector<std::uint64_t> Of(const Engine::Runtime& runtime, std::uint64_t frames) {
    ordered_json dump = Gameplay::StateDump::ToJson(runtime, frames);
    const ordered_json null;
    std::vector<std::uint64_t> sums;
    sums.push_back(Sum(ordered_json::array({dump.value("time", null), dump.value("frame", null)})));
    sums.push_back(Sum(dump.value("player", null)));
    ordered_json hotel = dump.value("hotel", null);
    std::vector<std::uint64_t> lists;
    for (const char* list : kLists) {
        if (hotel.is_object() && hotel.contains(list)) {
            lists.push_back(Sum(hotel[list]));
            hotel.erase(list);
        } else {
            // A missing list still gets a sum, so those after it keep their places.
            lists.push_back(Sum(null));
        }
    }
    // Summed after the lists are cut out, so a change inside a list shows under that list's name
    // and not under hotel too.
    sums.push_back(Sum(hotel));
    sums.insert(sums.end(), lists.begin(), lists.end());
    // What remains is summed as "other", so a member of the dump without its own section still
    // counts.
    for (const char* member : {"time", "frame", "player", "hotel"}) {
        dump.erase(member);
    }
    sums.push_back(Sum(dump));
    return sums;
}

std::string Differences(const std::vector<std::string>& sections,
                        const std::vector<std::uint64_t>& recorded,
                        const std::vector<std::uint64_t>& replayed) {
    std::string names;
    const std::vector<std::string>& ours = Sections();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // If the recording's sections are player, clock, then our clock is compared with the
        // second recorded sum. A section the recording lacks is named as different; one that only
        // the recording has is passed over.
        const auto at = std::find(sections.begin(), sections.end(), ours[i]);
        const std::size_t index = static_cast<std::size_t>(at - sections.begin());
        if (at == sections.end() || index >= recorded.size() || recorded[index] != replayed[i]) {
            names += (names.empty() ? "" : ", ") + ours[i];
        }
    }
    return names;
}

}  // namespace StateChecksums
