/*
 * Fills the fields a target declares from JSON, collecting errors instead of stopping at the
 * first. A stack of frames mirrors the lists and records being read. A visit starts with Lookup,
 * which finds the value in the top frame, notes the name as declared and stores the field path;
 * Error then reports under that stored path, so no other Lookup may come between the two. Closing
 * a record reports its undeclared keys, and Finish does the same for the outermost object once the
 * visit is over.
 */
#include "engine/Scene/JsonFieldReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/Core/EventBinder.h"
#include "engine/Core/GameObject.h"
#include "engine/Services/JsonText.h"

namespace Engine {
namespace {

// What the mixer decodes; the case of the extension does not matter.
bool IsAudioFile(std::string_view path) {
    // "music/Theme.OGG" gives ".OGG", which is lowered to ".ogg" and accepted.
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII text.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav" || extension == ".ogg";
}

// An empty list reads "none", so that a message does not end in a blank.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "none" : text;
}

// A number a float can hold: converting one beyond its range is undefined.
bool IsFloat(const Json& json) {
    // The type test comes first because get<double> throws on a value that is not a number. 1e39
    // is a valid double but beyond the float limit of about 3.4e38, so it is refused.
    return json.is_number() && std::fabs(json.get<double>()) <= std::numeric_limits<float>::max();
}

// Returns the error text, or nullopt on success. The elements are checked in a first pass and
// stored in a second, so [1, "a"] leaves `out` untouched. `out` must have room for `count` floats.
std::optional<std::string> ParseFloats(const Json& json, float* out, std::size_t count,
                                       const char* form) {
    if (!json.is_array() || json.size() != count) {
        return std::string("expected ") + form + ", got " + JsonFieldReader::Describe(json);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsFloat(json[i])) {
            return std::string("expected ") + form + ", got " + JsonFieldReader::Describe(json);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = json[i].get<float>();
    }
    return std::nullopt;
}

}  // namespace

// `links` and `errors` are held by reference and the frames point into `fields`, so these must
// outlive the reader; `place` is kept as its own copy.
JsonFieldReader::JsonFieldReader(const Json& fields, AssetError place, const Links& links,
                                 std::vector<AssetError>& errors)
    : place_(std::move(place)), links_(links), errors_(errors) {
    frames_.push_back({&fields, "", 0, {}});
    // The null node makes Lookup find nothing, so a target visited after this keeps its defaults
    // and the wrong shape is reported once rather than once per field.
    if (!fields.is_object()) {
        AssetError error = place_;
        error.message = "fields are written as a JSON object, got " + Describe(fields);
        errors_.push_back(std::move(error));
        frames_.back().node = nullptr;
    }
}

std::string JsonFieldReader::Describe(const Json& json) {
    const std::string text = JsonText::Excerpt(json);
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean (" + text + ")";
        case Json::value_t::string:
            return "a string (" + text + ")";
        case Json::value_t::array:
            return "a list (" + text + ")";
        case Json::value_t::object:
            return "an object (" + text + ")";
        // Signed, unsigned and floating-point numbers are separate JSON types and all end up here.
        default:
            return "a number (" + text + ")";
    }
}

// A list item is named by its index and the name passed in is ignored. For item 1 of "stops" this
// gives "stops[1]"; with that record open, the field "wait" becomes "stops[1].wait".
std::string JsonFieldReader::FieldPath(std::string_view name) const {
    const Frame& frame = frames_.back();
    if (frame.node && frame.node->is_array()) {
        return frame.path + "[" + std::to_string(frame.item) + "]";
    }
    if (frame.path.empty()) {
        return std::string(name);
    }
    return frame.path + "." + std::string(name);
}

const Json* JsonFieldReader::Lookup(std::string_view name) {
    Frame& frame = frames_.back();
    // Stored before any return, since callers may report an error on a field the JSON does not
    // set, as VisitChecked does.
    lastPath_ = FieldPath(name);
    if (!frame.node) {
        return nullptr;
    }
    if (frame.node->is_array()) {
        // An index past the end counts as not set, so the element keeps its value.
        return frame.item < frame.node->size() ? &(*frame.node)[frame.item] : nullptr;
    }
    std::string key(name);
    // Noted even when the JSON lacks the key, so that messages list the optional fields too. A
    // name looked up twice is listed once.
    if (std::find(frame.declared.begin(), frame.declared.end(), key) == frame.declared.end()) {
        frame.declared.push_back(key);
    }
    auto found = frame.node->find(key);
    return found == frame.node->end() ? nullptr : &*found;
}

// The name is ignored: the path stored by the latest Lookup already includes the enclosing lists
// and records.
void JsonFieldReader::Error(std::string_view, std::string message) {
    AssetError error = place_;
    error.field = lastPath_;
    error.message = std::move(message);
    errors_.push_back(std::move(error));
}

// Compares the keys present with the names looked up while the frame was open, so it must run
// after the fields of that frame were visited. Lists and null nodes have no keys to compare.
void JsonFieldReader::ReportUnknown(const Frame& frame) {
    if (!frame.node || !frame.node->is_object()) {
        return;
    }
    for (const auto& [key, value] : frame.node->items()) {
        if (std::find(frame.declared.begin(), frame.declared.end(), key) == frame.declared.end()) {
            AssetError error = place_;
            error.field = frame.path.empty() ? key : frame.path + "." + key;
            error.message =
                "unknown field (the declared fields are: " + JoinNames(frame.declared) + ")";
            errors_.push_back(std::move(error));
        }
    }
}

// Covers the outermost object alone, as EndRecord has handled the nested ones. The frame stays on
// the stack, so a second call would report the same names again.
void JsonFieldReader::Finish() {
    if (!frames_.empty()) {
        ReportUnknown(frames_.front());
    }
}

void JsonFieldReader::Visit(std::string_view name, bool& value) {
    if (const Json* json = Lookup(name)) {
        if (json->is_boolean()) {
            value = json->get<bool>();
        } else {
            Error(name, "expected true or false, got " + Describe(*json));
        }
    }
}

// The range is tested in 64 bits before narrowing: 3000000000 is above 2147483647 and is reported
// instead of wrapping to a negative number. A number written as 2.0 is stored as floating point
// and is refused as well.
void JsonFieldReader::Visit(std::string_view name, int& value) {
    const Json* json = Lookup(name);
    if (!json) {
        return;
    }
    // is_number_integer is also true for unsigned values, so this test has to come first;
    // otherwise a huge unsigned number would be read as a signed one.
    if (json->is_number_unsigned()) {
        auto number = json->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            value = static_cast<int>(number);
            return;
        }
    } else if (json->is_number_integer()) {
        auto number = json->get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            value = static_cast<int>(number);
            return;
        }
    }
    Error(name, "expected a whole number in the range of int, got " + Describe(*json));
}

// Whole numbers are accepted too, so 40 and 40.0 both work.
void JsonFieldReader::Visit(std::string_view name, float& value) {
    if (const Json* json = Lookup(name)) {
        if (IsFloat(*json)) {
            value = json->get<float>();
        } else {
            Error(name, "expected a number in the range of float, got " + Describe(*json));
        }
    }
}

void JsonFieldReader::Visit(std::string_view name, std::string& value) {
    if (const Json* json = Lookup(name)) {
        if (json->is_string()) {
            value = json->get<std::string>();
        } else {
            Error(name, "expected a text, got " + Describe(*json));
        }
    }
}

void JsonFieldReader::VisitChecked(std::string_view name, std::string& value,
                                   const TextRule& rule) {
    // Visit returns nothing, so growth of the error list is the sign that it failed. A field the
    // JSON does not set passes this test, and its default value is then held to the rule as well.
    const std::size_t before = errors_.size();
    Visit(name, value);
    // A mistyped value has been reported already.
    if (errors_.size() == before && !rule.accepts(value)) {
        Error(name, "expected " + std::string(rule.expected) + ", got \"" + value + "\"");
    }
}

std::optional<std::string> JsonFieldReader::Parse(const Json& json, Vector2& value) {
    float xy[2];
    auto error = ParseFloats(json, xy, 2, "[x, y]");
    if (!error) {
        value = {xy[0], xy[1]};
    }
    return error;
}

std::optional<std::string> JsonFieldReader::Parse(const Json& json, Vector3& value) {
    float xyz[3];
    auto error = ParseFloats(json, xyz, 3, "[x, y, z]");
    if (!error) {
        value = {xyz[0], xyz[1], xyz[2]};
    }
    return error;
}

std::optional<std::string> JsonFieldReader::Parse(const Json& json, Rect& value) {
    float r[4];
    auto error = ParseFloats(json, r, 4, "[x, y, width, height]");
    if (!error) {
        value = {r[0], r[1], r[2], r[3]};
    }
    return error;
}

// Accepts hex text or three or four numbers. Text that is no valid colour and lists that do not
// parse fall through to the one message at the end, which names the accepted forms.
std::optional<std::string> JsonFieldReader::Parse(const Json& json, Color& value) {
    if (json.is_string()) {
        if (auto color = Color::FromHex(json.get<std::string>())) {
            value = *color;
            return std::nullopt;
        }
    } else if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
        float c[4] = {0, 0, 0, 1};
        // A returned value means failure. The form text is empty because that message is dropped
        // in favour of the one below.
        if (!ParseFloats(json, c, json.size(), "")) {
            value = {c[0], c[1], c[2], c[3]};
            return std::nullopt;
        }
    }
    return "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] (0 to 1), got " +
           Describe(json);
}

// For this and the other multi-number values, Parse decides and leaves the field alone on failure;
// the visit adds the place and path to its reason.
void JsonFieldReader::Visit(std::string_view name, Vector2& value) {
    if (const Json* json = Lookup(name)) {
        if (auto error = Parse(*json, value)) {
            Error(name, *error);
        }
    }
}

void JsonFieldReader::Visit(std::string_view name, Vector3& value) {
    if (const Json* json = Lookup(name)) {
        if (auto error = Parse(*json, value)) {
            Error(name, *error);
        }
    }
}

void JsonFieldReader::Visit(std::string_view name, Color& value) {
    if (const Json* json = Lookup(name)) {
        if (auto error = Parse(*json, value)) {
            Error(name, *error);
        }
    }
}

void JsonFieldReader::Visit(std::string_view name, Rect& value) {
    if (const Json* json = Lookup(name)) {
        if (auto error = Parse(*json, value)) {
            Error(name, *error);
        }
    }
}

// The kind set on the field decides which forms are allowed. The checks work on local copies, and
// the reference is written after the last one, so a refused text keeps the old path and item
// together. Null clears both, and so does an empty text.
void JsonFieldReader::Visit(std::string_view name, AssetRef& value) {
    const Json* json = Lookup(name);
    if (!json) {
        return;
    }
    if (json->is_null()) {
        value.path.clear();
        value.item.clear();
        return;
    }
    if (!json->is_string()) {
        Error(name, "expected an asset path (text), got " + Describe(*json));
        return;
    }
    std::string text = json->get<std::string>();
    std::string path = text;
    std::string item;
    // The split is at the first '#': "skeletons/cat.json#run" gives the path "skeletons/cat.json"
    // and the item "run".
    std::size_t hash = text.find('#');
    if (hash != std::string::npos) {
        path = text.substr(0, hash);
        item = text.substr(hash + 1);
    }
    // Refuses both "skeletons/cat.json" and "skeletons/cat.json#", since neither names an
    // animation.
    if (value.kind == AssetKind::Animation && !text.empty() && item.empty()) {
        Error(name,
              "an animation is written \"skeletons/file.json#animation\", got \"" + text + "\"");
        return;
    }
    // Tests for the '#' itself rather than the item, so a trailing '#' is refused too.
    if (value.kind != AssetKind::Animation && hash != std::string::npos) {
        Error(name, "only animation references take a '#name' part, got \"" + text + "\"");
        return;
    }
    if (value.kind == AssetKind::AudioClip && !path.empty() && !IsAudioFile(path)) {
        Error(name, "an audio clip is a .wav or .ogg file, got '" + path + "'");
        return;
    }
    // Without an assetExists function the path is taken unchecked.
    if (!path.empty() && links_.assetExists && !links_.assetExists(path)) {
        Error(name, "missing asset file '" + path + "'");
        return;
    }
    value.path = std::move(path);
    value.item = std::move(item);
}

// Stores the position of the matching name: for Idle, Walk, Run the text "Run" sets 2. Case
// matters. Numbers are refused, including those the printer writes for values without a name.
void JsonFieldReader::VisitEnum(std::string_view name, int& value,
                                std::span<const std::string_view> names) {
    const Json* json = Lookup(name);
    if (!json) {
        return;
    }
    std::vector<std::string> known(names.begin(), names.end());
    if (json->is_string()) {
        const std::string text = json->get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                value = static_cast<int>(i);
                return;
            }
        }
        Error(name, "unknown value '" + text + "' (the values are: " + JoinNames(known) + ")");
        return;
    }
    Error(name, "expected one of " + JoinNames(known) + " as text, got " + Describe(*json));
}

// Null resets the reference, an asset path is loaded, and an id is looked up among the ids of the
// file being read. In the failing cases the reference is not reset first.
void JsonFieldReader::VisitRef(std::string_view name, RefBase& ref, bool (*accepts)(const Object*),
                               Type target) {
    const Json* json = Lookup(name);
    if (!json) {
        return;
    }
    const std::string wanted = TypeName(target);
    if (json->is_null()) {
        ref.Reset();
        return;
    }
    // One key exactly: the printer's {"ref": ..., "component": ...} form is for people to read and
    // is not accepted here. contains must precede the [] access, because [] on a const object
    // requires the key to exist.
    const bool isRef = json->is_object() && json->size() == 1 && json->contains("ref") &&
                       (*json)["ref"].is_string();
    const bool isAsset = json->is_object() && json->size() == 1 && json->contains("asset") &&
                         (*json)["asset"].is_string();
    if (isAsset) {
        const std::string path = (*json)["asset"].get<std::string>();
        if (!links_.loadAsset) {
            Error(name, "data assets cannot be referred to here");
            return;
        }
        // Tested before loading, so that a wrong path gives this one short message.
        if (links_.assetExists && !links_.assetExists(path)) {
            Error(name, "missing asset file '" + path + "'");
            return;
        }
        // A list of its own lets the reasons for a failed load go in first, followed by the field
        // that wanted the asset.
        std::vector<AssetError> assetErrors;
        Object* asset = links_.loadAsset(path, assetErrors);
        if (!asset) {
            errors_.insert(errors_.end(), assetErrors.begin(), assetErrors.end());
            Error(name, "the data asset '" + path + "' did not load");
            return;
        }
        if (!ref.Assign(asset, accepts)) {
            Error(name, "'" + path + "' is a " + TypeName(TypeOf(*asset)) +
                            ", but the field refers to a " + wanted);
        }
        return;
    }
    if (!isRef) {
        Error(name,
              "expected {\"ref\": \"id\"}, {\"asset\": \"path\"} or null, got " + Describe(*json));
        return;
    }
    const std::string id = (*json)["ref"].get<std::string>();
    Object* found = links_.findId ? links_.findId(id) : nullptr;
    if (!found) {
        Error(name, "refers to '" + id + "', but no object or component in this file has that id");
        return;
    }
    // Tried directly first, which covers an object id for an object field and a component id for a
    // component field.
    if (ref.Assign(found, accepts)) {
        return;
    }
    // An object id given for a component reference: the object's first component that fits.
    if (auto* object = dynamic_cast<GameObject*>(found)) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            if (ref.Assign(&object->ComponentAt(i), accepts)) {
                return;
            }
        }
        Error(name, "refers to the object '" + id + "', which has no " + wanted + " component");
        return;
    }
    // Reached when the id belongs to something other than an object, and the field does not accept
    // it.
    Error(name, "refers to '" + id + "', a " + TypeName(TypeOf(*found)) +
                    ", but the field refers to a " + wanted);
}

void JsonFieldReader::VisitEvent(std::string_view name, Event<>& event) {
    // Kept now because reading the bindings may look up nested fields, which replaces the stored
    // path. The loop below builds its errors from this copy for the same reason.
    const std::string path = FieldPath(name);
    const std::size_t before = errors_.size();
    if (!Lookup(name)) {
        return;
    }
    FieldVisitor::VisitEvent(name, event);
    // Binding is tried when the list was read without error; otherwise a broken entry would be
    // reported a second time as one that does not resolve.
    if (errors_.size() != before) {
        return;
    }
    for (const EventBinder::Problem& problem : EventBinder::Bind(event)) {
        AssetError error = place_;
        // The second binding of "onClick" is reported as "onClick[1]".
        error.field = path + "[" + std::to_string(problem.index) + "]";
        error.message = problem.message;
        errors_.push_back(std::move(error));
    }
}

// False means no frame was pushed, so the caller must not call EndList, and the existing elements
// stay. On success `count` becomes the JSON list's size, which tells the caller how many items to
// read.
bool JsonFieldReader::BeginList(std::string_view name, std::size_t& count) {
    const Json* json = Lookup(name);
    if (!json) {
        return false;
    }
    if (!json->is_array()) {
        Error(name, "expected a list [...], got " + Describe(*json));
        return false;
    }
    count = json->size();
    // The stored path is copied into the frame before the next Lookup replaces it; the paths of
    // the items are built on it.
    frames_.push_back({json, lastPath_, 0, {}});
    return true;
}

// Nothing is reported here, since items are found by index and not by name.
void JsonFieldReader::EndList() {
    frames_.pop_back();
}

// Must be called before an item's fields are visited, as Lookup reads the element at this index.
void JsonFieldReader::BeginItem(std::size_t index) {
    frames_.back().item = index;
}

// Inside a list, Lookup yields the current item, so the new frame's path is for example
// "stops[1]". As with lists, false means there is no frame to close.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    const Json* json = Lookup(name);
    if (!json) {
        return false;
    }
    if (!json->is_object()) {
        Error(name, "expected a record {...}, got " + Describe(*json));
        return false;
    }
    frames_.push_back({json, lastPath_, 0, {}});
    return true;
}

void JsonFieldReader::EndRecord() {
    // Must come before the pop, which destroys the frame and its list of declared names.
    ReportUnknown(frames_.back());
    frames_.pop_back();
}

}  // namespace Engine
