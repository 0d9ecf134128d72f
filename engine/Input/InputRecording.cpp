/*
 * Turns a recording into JSON text and back, and grows its lists of frame times and clock readings
 * as runs of equal values. Writing and reading mirror each other: ToText and Parse share the name
 * table, the finger test and the row layouts, so a change to one side needs the same change to the
 * other. The small readers check a value's type and throw through Bad. Parse catches that and
 * hands the message to its caller, so a bad file yields an error and not a half-filled recording.
 * The checksum at the end stands apart from the JSON work.
 */
#include "engine/Input/InputRecording.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Services/DateTime.h"
#include "engine/Services/JsonText.h"

namespace Engine {
namespace {

using nlohmann::json;
using Kind = Input::RawEvent::Kind;

constexpr const char* kFormat = "hotel-recording";

// Read in both directions: kind to name when writing, name to kind when reading. The names are
// part of the file format, so renaming one makes existing recordings unreadable.
constexpr std::array<std::pair<Kind, const char*>, 10> kKinds = {{
    {Kind::FingerDown, "fingerDown"},
    {Kind::FingerMove, "fingerMove"},
    {Kind::FingerUp, "fingerUp"},
    {Kind::FingerCancel, "fingerCancel"},
    {Kind::PointerDown, "pointerDown"},
    {Kind::PointerMove, "pointerMove"},
    {Kind::PointerUp, "pointerUp"},
    {Kind::Scroll, "scroll"},
    {Kind::Magnify, "magnify"},
    {Kind::KeyDown, "key"},
}};

// A kind without a table row is written as "?", which EntryFromJson refuses as unknown.
const char* NameOf(Kind kind) {
    for (const auto& [k, name] : kKinds) {
        if (k == kind) {
            return name;
        }
    }
    return "?";
}

// Decides whether a row carries a finger id before its values. Writer and reader both ask it,
// which keeps their column positions in step.
bool IsFinger(Kind kind) {
    return kind == Kind::FingerDown || kind == Kind::FingerMove || kind == Kind::FingerUp ||
           kind == Kind::FingerCancel;
}

// Zero-padded to 16 digits, the exact length Parse demands: 255 becomes 00000000000000ff. The
// buffer's 17th char holds the terminator.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

[[noreturn]] void Bad(const std::string& what) {
    throw std::runtime_error(what);
}

// The JSON library stores a literal such as 5 as unsigned, but -5 as signed and 5.0 as floating
// point, so both of those are refused here.
std::uint64_t Whole(const json& value, const char* what) {
    if (!value.is_number_unsigned()) {
        Bad(std::string(what) + " should be a whole number of 0 or more");
    }
    return value.get<std::uint64_t>();
}

double Number(const json& value, const char* what) {
    if (!value.is_number()) {
        Bad(std::string(what) + " should be a number");
    }
    return value.get<double>();
}

// The range test is written as a negated "inside" so that NaN, which fails every comparison, is
// refused too. The bound also keeps the narrowing to float within float's range.
float Coordinate(const json& value) {
    const double number = Number(value, "an event's value");
    if (!(number >= -1e9 && number <= 1e9)) {
        Bad("an event's value is out of range");
    }
    return static_cast<float>(number);
}

constexpr std::size_t kEntriesPerLine = 8;
constexpr std::size_t kChecksPerLine = 3;

// `rows` as a JSON list, `perLine` of them to a line.
std::string Lines(const std::vector<json>& rows, std::size_t perLine) {
    std::string text = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The comma goes before each row but the first, so none trails. With three to a line, rows
        // 0, 3 and 6 start a new line and the others follow after a space.
        text += (i == 0 ? "" : ",") + std::string(i % perLine == 0 ? "\n  " : " ") + rows[i].dump();
    }
    return text + "\n ]";
}

// Builds [update, kind, values...], for example [12, "fingerDown", 0, 100.0, 200.0] or [40,
// "pause", true]. EntryFromJson relies on this order.
json EntryToJson(const InputRecording::Entry& entry) {
    json row = json::array({entry.update});
    if (entry.pause) {
        row.push_back("pause");
        row.push_back(entry.paused);
        return row;
    }
    const Input::RawEvent& e = entry.event;
    row.push_back(NameOf(e.kind));
    if (IsFinger(e.kind)) {
        row.push_back(e.finger);
    }
    if (e.kind == Kind::KeyDown) {
        row.push_back(e.key == KeyCode::Back ? "Back" : "Escape");
    } else if (e.kind == Kind::Magnify) {
        // A magnify has one value, so y is not written and keeps its default when read back.
        row.push_back(e.value.x);
    } else {
        row.push_back(e.value.x);
        row.push_back(e.value.y);
    }
    return row;
}

InputRecording::Entry EntryFromJson(const json& row) {
    // The size is tested before row[1] is touched, because indexing a const JSON array past its
    // end is not checked. At least three members also makes row[2] valid for every kind below.
    if (!row.is_array() || row.size() < 3 || !row[1].is_string()) {
        Bad("an entry should be [update, kind, values...]");
    }
    InputRecording::Entry entry;
    entry.update = Whole(row[0], "an entry's update");
    const std::string kind = row[1].get<std::string>();
    // "pause" is not in kKinds, so it has to be handled before the table lookup.
    if (kind == "pause") {
        if (row.size() != 3 || !row[2].is_boolean()) {
            Bad("a pause entry should be [update, \"pause\", true or false]");
        }
        entry.pause = true;
        entry.paused = row[2].get<bool>();
        return entry;
    }
    bool known = false;
    for (const auto& [k, name] : kKinds) {
        if (kind == name) {
            entry.event.kind = k;
            known = true;
        }
    }
    if (!known) {
        Bad("unknown entry kind '" + kind + "'");
    }
    Input::RawEvent& e = entry.event;
    // Index of the first unread member. A finger id moves it from 2 to 3, so a finger row must
    // have 3 + 2 = 5 members, a scroll 2 + 2 = 4 and a key 2 + 1 = 3.
    std::size_t at = 2;
    if (IsFinger(e.kind)) {
        if (!row[at].is_number_integer()) {
            Bad("a finger event's finger should be a whole number");
        }
        e.finger = row[at++].get<std::int64_t>();
    }
    const std::size_t values = e.kind == Kind::KeyDown || e.kind == Kind::Magnify ? 1 : 2;
    // Requires the exact length, which is what makes row[at + 1] valid further down.
    if (row.size() != at + values) {
        Bad("a '" + kind + "' entry has " + std::to_string(row.size()) + " members");
    }
    if (e.kind == Kind::KeyDown) {
        if (row[at] != "Escape" && row[at] != "Back") {
            Bad("a key entry names Escape or Back");
        }
        e.key = row[at] == "Back" ? KeyCode::Back : KeyCode::Escape;
    } else if (e.kind == Kind::Magnify) {
        e.value.x = Coordinate(row[at]);
    } else {
        e.value = {Coordinate(row[at]), Coordinate(row[at + 1])};
    }
    return entry;
}

}  // namespace

std::uint64_t TextChecksum(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // The cast keeps bytes of 0x80 and above from being sign-extended where char is signed,
        // which would give another sum on those machines. The multiplication wraps modulo 2^64 by
        // design of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Compares with the last run only, and exactly, so order and values survive: 0.02, 0.02, 0.03,
// 0.02 becomes (0.02, 2), (0.03, 1), (0.02, 1).
void InputRecording::AddStep(double step) {
    if (!steps.empty() && steps.back().first == step) {
        ++steps.back().second;
    } else {
        steps.emplace_back(step, 1);
    }
}

// Groups like AddStep. Two missing readings compare equal, so a stretch of nullopt is one run as
// well.
void InputRecording::AddClockReading(const std::optional<std::string>& reading) {
    if (!clock.empty() && clock.back().first == reading) {
        ++clock.back().second;
    } else {
        clock.emplace_back(reading, 1);
    }
}

// Sums the run lengths, not the number of runs: (0.02, 2), (0.03, 1) gives 3.
std::uint64_t InputRecording::FrameCount() const {
    std::uint64_t frames = 0;
    for (const auto& [step, count] : steps) {
        frames += count;
    }
    return frames;
}

std::string InputRecording::ToText() const {
    json root = json::object();
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["seed"] = seed;
    root["size"] = {width, height};
    root["dpi"] = dpi;
    root["scene"] = scene;
    root["record"] = record ? json(*record) : json(nullptr);
    // Made an array explicitly, so that no readings are written as [] and not as null, which Parse
    // would refuse.
    json readings = json::array();
    for (const auto& [reading, count] : clock) {
        readings.push_back({reading ? json(*reading) : json(nullptr), count});
    }
    root["clock"] = std::move(readings);
    json runs = json::array();
    for (const auto& [step, count] : steps) {
        runs.push_back({step, count});
    }
    root["steps"] = std::move(runs);
    root["sections"] = sections;
    // A few entries and checks to a line: a recording reads, and diffs, line by line.
    std::string text = root.dump(1);
    // An indented dump ends with a newline and the brace, and newlines inside strings are escaped,
    // so the last newline is the one before the brace. The text stays an open object until the
    // final return closes it.
    text.erase(text.rfind('\n'));  // the closing brace: the lists follow
    std::vector<json> rows;
    for (const Entry& entry : entries) {
        rows.push_back(EntryToJson(entry));
    }
    text += ",\n \"entries\": " + Lines(rows, kEntriesPerLine);
    rows.clear();
    for (const Check& check : checks) {
        json sums = json::array();
        for (const std::uint64_t sum : check.sums) {
            sums.push_back(Hex(sum));
        }
        rows.push_back(json::array({check.frame, check.time, sums}));
    }
    return text + ",\n \"checks\": " + Lines(rows, kChecksPerLine) + "\n}\n";
}

// On success `error` is left as it was. Members are read with at(), which throws when one is
// missing; only "clock" may be absent.
std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string& error) {
    std::string parseError;
    const std::optional<json> parsed = JsonText::Parse<json>(text, parseError);
    if (!parsed) {
        error = "not valid JSON: " + parseError;
        return std::nullopt;
    }
    const json& root = *parsed;
    try {
        if (!root.is_object() || root.value("format", "") != kFormat) {
            Bad("not a recording (no \"format\": \"hotel-recording\")");
        }
        // Checked ahead of the other members, so a file of another version is reported as such and
        // not as one with a missing or malformed member.
        if (root.value("version", 0) != kVersion) {
            Bad("a recording of another version (this program reads version " +
                std::to_string(kVersion) + ")");
        }
        InputRecording recording;
        recording.seed = Whole(root.at("seed"), "\"seed\"");
        const json& size = root.at("size");
        if (!size.is_array() || size.size() != 2) {
            Bad("\"size\" should be [width, height]");
        }
        recording.width = static_cast<int>(Whole(size[0], "the width"));
        recording.height = static_cast<int>(Whole(size[1], "the height"));
        recording.dpi = Number(root.at("dpi"), "\"dpi\"");
        recording.scene = static_cast<int>(Whole(root.at("scene"), "\"scene\""));
        if (const json& record = root.at("record"); record.is_string()) {
            recording.record = record.get<std::string>();
        } else if (!record.is_null()) {
            Bad("\"record\" should be the save file's text or null");
        }
        if (const auto readings = root.find("clock"); readings != root.end()) {
            if (!readings->is_array()) {
                Bad("\"clock\" should be a list of [reading, readings]");
            }
            for (const json& run : *readings) {
                // The null test comes first, then the string test, so the time parser is given
                // only strings. The text itself is stored, not the parsed time, and so is written
                // back unchanged.
                if (!run.is_array() || run.size() != 2 ||
                    !(run[0].is_null() || (run[0].is_string() && DateTime::TryParseRoundTrip(
                                                                     run[0].get<std::string>())))) {
                    Bad("a \"clock\" entry should be [a time like "
                        "2027-01-04T20:00:00.0000000Z or null, readings]");
                }
                recording.clock.emplace_back(
                    run[0].is_null() ? std::nullopt
                                     : std::optional<std::string>(run[0].get<std::string>()),
                    Whole(run[1], "a clock entry's readings"));
            }
        }
        // Runs are kept as the file splits them; equal neighbours are not merged as AddStep would
        // do.
        for (const json& run : root.at("steps")) {
            if (!run.is_array() || run.size() != 2) {
                Bad("a \"steps\" entry should be [seconds, frames]");
            }
            recording.steps.emplace_back(Number(run[0], "a step"),
                                         Whole(run[1], "a step's frames"));
        }
        // Must be read before "checks", whose rows are measured against the number of names found
        // here: two sections require two sums in each check.
        for (const json& name : root.at("sections")) {
            if (!name.is_string()) {
                Bad("\"sections\" should be names");
            }
            recording.sections.push_back(name.get<std::string>());
        }
        for (const json& row : root.at("entries")) {
            recording.entries.push_back(EntryFromJson(row));
        }
        for (const json& row : root.at("checks")) {
            if (!row.is_array() || row.size() != 3 || !row[2].is_array() ||
                row[2].size() != recording.sections.size()) {
                Bad("a check should be [frame, time, [one checksum per section]]");
            }
            Check check{Whole(row[0], "a check's frame"), Number(row[1], "a check's time"), {}};
            for (const json& sum : row[2]) {
                // Sixteen hexadecimal digits are 64 bits, so the conversion below cannot overflow.
                if (!sum.is_string() || sum.get<std::string>().size() != 16) {
                    Bad("a checksum should be 16 hexadecimal digits");
                }
                check.sums.push_back(std::stoull(sum.get<std::string>(), nullptr, 16));
            }
            recording.checks.push_back(std::move(check));
        }
        return recording;
    } catch (const std::exception& e) {  // json's own errors (a missing member) come here too
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace Engine
