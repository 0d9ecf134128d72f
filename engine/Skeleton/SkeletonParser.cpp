/*
 * Turns the text of a skeleton file into a SkeletonData by walking the parsed JSON section by
 * section: bones, slots, skins, then animations. That order matters, because later sections name
 * bones and slots of earlier ones and are stored with the indices those names resolve to. The
 * small readers at the top check and convert single members, and the section parsers build on
 * them. They all report through one shared error string in which the first failure wins, so code
 * may run on for a few lines after a failure and test for it once. A failure anywhere makes Parse
 * drop the partly filled data and return null.
 */
#include "engine/Skeleton/SkeletonParser.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "engine/Services/JsonText.h"

namespace Engine {

namespace {

// Words the kind of a JSON value for "expected ..., got ..." messages. The library's three number
// kinds share one wording, since a file's writer doesn't tell them apart.
const char* TypeName(Json::value_t type) {
    switch (type) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "text";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::number_float:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a number";
        case Json::value_t::null:
            return "null";
        // Binary and discarded values end up here.
        default:
            return "something else";
    }
}

// Callers ask for number_float to mean any number. A plain type comparison would refuse "x": 10,
// which the library stores as an integer, while accepting "x": 10.0.
bool OfType(const Json& json, Json::value_t type) {
    if (type == Json::value_t::number_float) {
        return json.is_number();
    }
    return json.type() == type;
}

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

}  // namespace

// Keeps only the first error. Later calls are ignored, so follow-on problems caused by a bad value
// can't replace the message about its cause. The text built here is never empty, even with an
// empty file name, which is what lets Failed() test the string alone. An empty element stands for
// the document as a whole and is left out of the message.
void SkeletonParser::Fail(const std::string& element, const std::string& problem) {
    if (!Failed()) {
        error_ = file_ + ": " + (element.empty() ? std::string() : element + ": ") + problem;
    }
}

// Reports the first key that is not in the known list; the comparison is exact, so "scalex" is
// refused where "scaleX" is known. The object must already be known to be a JSON object. A new
// member in the format has to be added to the caller's list as well as read there.
bool SkeletonParser::CheckMembers(const Json& object, const std::string& element,
                                  std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view name : known) {
            found = found || name == key;
        }
        if (!found) {
            Fail(element, "unknown member " + Quoted(key));
            return false;
        }
    }
    return true;
}

// Looks up one member and checks its type. Null comes back both for an absent optional member,
// which is no error, and for a missing required or wrongly typed one, which is; callers that must
// tell these apart test Failed(). An explicit JSON null counts as a wrong type, not as absent. The
// pointer leads into the caller's document and lives only as long as that does.
const Json* SkeletonParser::Member(const Json& object, std::string_view key,
                                   const std::string& element, Json::value_t type, bool required) {
    const auto found = object.find(key);
    if (found == object.end()) {
        if (required) {
            Fail(element, "missing " + Quoted(key));
        }
        return nullptr;
    }
    if (!OfType(*found, type)) {
        Fail(element + "." + std::string(key),
             std::string("expected ") + TypeName(type) + ", got " + TypeName(found->type()));
        return nullptr;
    }
    return &*found;
}

// Gives the fallback both when the member is absent and when it is unusable; only the second case
// records an error.
float SkeletonParser::Number(const Json& object, std::string_view key, const std::string& element,
                             float fallback) {
    const Json* json = Member(object, key, element, Json::value_t::number_float, false);
    if (!json) {
        return fallback;
    }
    // Checked in double precision: a float cannot hold what lies beyond its range.
    const double value = json->get<double>();
    // The comparison is negated so that a NaN, for which every comparison is false, is refused
    // too. 1e39 is a finite double but lies above the largest float, about 3.4e38, so it fails
    // here instead of reaching the cast.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        Fail(element + "." + std::string(key), "not a finite number");
        return fallback;
    }
    return static_cast<float>(value);
}

// An absent member, a wrongly typed one and an empty text all give an empty string. Callers treat
// empty as "not given" for optional members and test Failed() for required ones.
std::string SkeletonParser::Text(const Json& object, std::string_view key,
                                 const std::string& element, bool required) {
    const Json* json = Member(object, key, element, Json::value_t::string, required);
    return json ? json->get<std::string>() : std::string();
}

// Reads a key's "curve" member: absent, empty or "linear" gives false, "stepped" gives true. Other
// text is an error and also gives false, a value that is never used because the parse then fails.
bool SkeletonParser::Stepped(const Json& key, const std::string& element) {
    const std::string curve = Text(key, "curve", element, false);
    if (!curve.empty() && curve != "linear" && curve != "stepped") {
        Fail(element + ".curve", "expected \"linear\" or \"stepped\", got \"" + curve + "\"");
    }
    return curve == "stepped";
}

std::shared_ptr<SkeletonData> SkeletonParser::Parse(std::string_view text) {
    // A parser can be used again: an error left from an earlier call would make Failed() true at
    // once and keep new errors from being recorded.
    error_.clear();
    std::string parseError;
    std::optional<Json> parsed = JsonText::Parse<Json>(text, parseError);
    if (!parsed) {
        Fail("", "malformed JSON: " + parseError);
        return nullptr;
    }
    // The document stays alive in this local until the end of the function, since the section
    // parsers work with pointers and references into it.
    const Json root = std::move(*parsed);
    if (!root.is_object()) {
        Fail("", std::string("expected an object at the top, got ") + TypeName(root.type()));
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->file_ = file_;
    // A failed check skips the bones here and, through the tests of Failed() below, the other
    // sections too.
    if (CheckMembers(root, "", {"bones", "slots", "skins", "animations"})) {
        ParseBones(root, *data);
    }
    if (!Failed()) {
        ParseSlots(root, *data);
    }
    if (!Failed()) {
        ParseSkins(root, *data);
    }
    if (!Failed()) {
        ParseAnimations(root, *data);
    }
    if (Failed()) {
        return nullptr;
    }
    return data;
}

// Appends the bones in file order, so a bone's position in the list becomes the index that slots
// and timelines refer to.
void SkeletonParser::ParseBones(const Json& root, SkeletonData& data) {
    const Json* bones = Member(root, "bones", "", Json::value_t::array, true);
    if (!bones) {
        return;
    }
    if (bones->empty()) {
        Fail("bones", "a skeleton needs at least one bone");
        return;
    }
    // A bad number does not leave the loop body at once: the bone is still appended, then this
    // condition ends the loop and Parse discards the data.
    for (std::size_t i = 0; i < bones->size() && !Failed(); ++i) {
        std::string element = "bones[" + std::to_string(i) + "]";
        const Json& json = (*bones)[i];
        if (!json.is_object()) {
            Fail(element, std::string("expected an object, got ") + TypeName(json.type()));
            return;
        }
        SkeletonData::Bone bone;
        // The name is read before the other members are checked so that later errors can carry it:
        // "bones[2]" becomes "bones[2] 'arm'" from here on.
        bone.name = Text(json, "name", element, true);
        if (Failed()) {
            return;
        }
        element += " " + Quoted(bone.name);
        if (!CheckMembers(json, element,
                          {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"})) {
            return;
        }
        // The data holds only the bones before this one, so this finds the second of two equal
        // names and blames the later entry.
        if (data.FindBone(bone.name) >= 0) {
            Fail(element + ".name", "a second bone named " + Quoted(bone.name));
            return;
        }
        // An absent or empty parent leaves the index at -1, making the bone a root. Otherwise the
        // lookup sees earlier bones only, so a bone naming itself or a later one is refused. Every
        // parent index is therefore smaller than its child's, which rules out cycles and lets one
        // forward pass visit parents first.
        const std::string parent = Text(json, "parent", element, false);
        if (!parent.empty()) {
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) {
                Fail(element + ".parent",
                     "no bone " + Quoted(parent) + " before this one (parents are listed first)");
                return;
            }
        }
        bone.x = Number(json, "x", element, 0.0f);
        bone.y = Number(json, "y", element, 0.0f);
        bone.rotation = Number(json, "rotation", element, 0.0f);
        bone.scaleX = Number(json, "scaleX", element, 1.0f);
        bone.scaleY = Number(json, "scaleY", element, 1.0f);
        data.bones_.push_back(std::move(bone));
    }
}

// Appends the slots in file order, which is also their draw order. The section is optional; the
// null test in the loop condition covers its absence as well as a wrong type, which has already
// been reported.
void SkeletonParser::ParseSlots(const Json& root, SkeletonData& data) {
    const Json* slots = Member(root, "slots", "", Json::value_t::array, false);
    for (std::size_t i = 0; slots && i < slots->size() && !Failed(); ++i) {
        std::string element = "slots[" + std::to_string(i) + "]";
        const Json& json = (*slots)[i];
        if (!json.is_object()) {
            Fail(element, std::string("expected an object, got ") + TypeName(json.type()));
            return;
        }
        SkeletonData::Slot slot;
        slot.name = Text(json, "name", element, true);
        if (Failed()) {
            return;
        }
        element += " " + Quoted(slot.name);
        if (!CheckMembers(json, element, {"name", "bone", "attachment", "color"})) {
            return;
        }
        if (data.FindSlot(slot.name) >= 0) {
            Fail(element + ".name", "a second slot named " + Quoted(slot.name));
            return;
        }
        const std::string bone = Text(json, "bone", element, true);
        slot.bone = data.FindBone(bone);
        // When "bone" is missing or not text, that error is already recorded and the lookup result
        // means nothing, so the message about an unknown bone is left out.
        if (!Failed() && slot.bone < 0) {
            Fail(element + ".bone", "no bone " + Quoted(bone));
            return;
        }
        slot.attachment = Text(json, "attachment", element, false);
        const std::string color = Text(json, "color", element, false);
        // Without a color the slot keeps the white it was created with.
        if (!color.empty()) {
            const std::optional<Color> parsed = Color::FromHex(color);
            if (!parsed) {
                Fail(element + ".color",
                     "expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + color + "\"");
                return;
            }
            slot.color = *parsed;
        }
        data.slots_.push_back(std::move(slot));
    }
}

// Reads skins as nested objects: skin name, slot name, attachment name, attachment. Slot names are
// replaced by slot indices, so the slots must have been parsed before. Names are object keys here
// and thus unique after parsing, which is why there is no check for duplicates as for bones and
// slots.
void SkeletonParser::ParseSkins(const Json& root, SkeletonData& data) {
    const Json* skins = Member(root, "skins", "", Json::value_t::object, false);
    if (!skins) {
        return;
    }
    for (const auto& [skinName, skinJson] : skins->items()) {
        const std::string skinElement = "skins." + skinName;
        if (!skinJson.is_object()) {
            Fail(skinElement, std::string("expected an object, got ") + TypeName(skinJson.type()));
            return;
        }
        SkeletonData::Skin skin;
        skin.name = skinName;
        for (const auto& [slotName, slotJson] : skinJson.items()) {
            const std::string slotElement = skinElement + "." + slotName;
            const int slot = data.FindSlot(slotName);
            if (slot < 0) {
                Fail(slotElement, "no slot " + Quoted(slotName));
                return;
            }
            if (!slotJson.is_object()) {
                Fail(slotElement,
                     std::string("expected an object, got ") + TypeName(slotJson.type()));
                return;
            }
            for (const auto& [name, json] : slotJson.items()) {
                const std::string element = slotElement + "." + name;
                if (!json.is_object()) {
                    Fail(element, std::string("expected an object, got ") + TypeName(json.type()));
                    return;
                }
                if (!CheckMembers(json, element,
                                  {"image", "width", "height", "x", "y", "rotation", "pivot"})) {
                    return;
                }
                SkeletonData::Attachment attachment;
                attachment.image = Text(json, "image", element, true);
                attachment.size = {Number(json, "width", element, 0.0f),
                                   Number(json, "height", element, 0.0f)};
                // Width and height fall back to 0 when absent, so this one test catches a missing
                // size as well as a zero or negative one.
                if (!Failed() && (attachment.size.x <= 0.0f || attachment.size.y <= 0.0f)) {
                    Fail(element, "needs a positive 'width' and 'height'");
                }
                attachment.offset = {Number(json, "x", element, 0.0f),
                                     Number(json, "y", element, 0.0f)};
                attachment.rotation = Number(json, "rotation", element, 0.0f);
                if (const Json* pivot =
                        Member(json, "pivot", element, Json::value_t::array, false)) {
                    // List elements don't go through Number, so its type and float range checks
                    // are repeated here before the conversion to float.
                    const auto isFloat = [](const Json& number) {
                        return number.is_number() &&
                               std::fabs(number.get<double>()) <= std::numeric_limits<float>::max();
                    };
                    // The size is tested first because the two index accesses need both elements
                    // to exist.
                    if (pivot->size() != 2 || !isFloat((*pivot)[0]) || !isFloat((*pivot)[1])) {
                        Fail(element + ".pivot", "expected [x, y] with numbers 0..1");
                        return;
                    }
                    attachment.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
                }
                // One test covers all the reads above; it must come before the attachment is
                // stored and the next one started.
                if (Failed()) {
                    return;
                }
                // Indexing creates the slot's inner map at its first attachment, so a slot listed
                // with an empty object gets no entry in the skin.
                skin.attachments[slot].emplace(name, std::move(attachment));
            }
        }
        data.skins_.push_back(std::move(skin));
    }
}

// Owns the checks that all timelines share and passes each key on with its path and time. The
// callback reports problems through Fail, which the loop condition sees before the next key. The
// template is defined in this source file, so only code here can instantiate it, and a timeline
// with no keys never gets past its first test.
template <class Each>
void SkeletonParser::ForEachKey(const Json& keys, const std::string& element, Each each) {
    if (!keys.is_array() || keys.empty()) {
        Fail(element, "expected a non-empty list of keys");
        return;
    }
    float last = 0.0f;
    for (std::size_t i = 0; i < keys.size() && !Failed(); ++i) {
        const std::string keyElement = element + "[" + std::to_string(i) + "]";
        const Json& key = keys[i];
        if (!key.is_object()) {
            Fail(keyElement, std::string("expected an object, got ") + TypeName(key.type()));
            return;
        }
        const float time = Number(key, "time", keyElement, 0.0f);
        // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5, 0.4 fails at the second key. An
        // absent time reads as 0, so it is an error once an earlier key has a time above 0.
        if (!Failed() && (time < 0.0f || (i > 0 && time < last))) {
            Fail(keyElement + ".time", "keys go in time order from 0");
            return;
        }
        last = time;
        each(key, keyElement, time);
    }
}

// Fills one animation with its bone timelines, then its slot timelines, resolving names to indices
// through the bones and slots already in the data. On failure the animation may be left half
// filled; the caller must test Failed() and drop it.
void SkeletonParser::ParseAnimation(const Json& json, const std::string& element,
                                    const SkeletonData& data, Animation& animation) {
    if (!CheckMembers(json, element, {"bones", "slots"})) {
        return;
    }
    if (const Json* bones = Member(json, "bones", element, Json::value_t::object, false)) {
        for (const auto& [boneName, timelines] : bones->items()) {
            const std::string boneElement = element + ".bones." + boneName;
            const int bone = data.FindBone(boneName);
            if (bone < 0) {
                Fail(boneElement, "no bone " + Quoted(boneName));
                return;
            }
            // The type test comes first so that only an object is searched for unknown members. If
            // that search fails, its more exact message stays and the general one below is
            // ignored.
            if (!timelines.is_object() ||
                !CheckMembers(timelines, boneElement, {"rotate", "translate", "scale"})) {
                Fail(boneElement, "expected an object of 'rotate', 'translate' and 'scale'");
                return;
            }
            for (const auto& [kind, keys] : timelines.items()) {
                Animation::BoneTimeline timeline;
                timeline.bone = bone;
                // The check above let only three names through, so what is neither "rotate" nor
                // "translate" must be "scale". A new kind of timeline needs a branch here too.
                timeline.property = kind == "rotate"      ? Animation::BoneProperty::Rotate
                                    : kind == "translate" ? Animation::BoneProperty::Translate
                                                          : Animation::BoneProperty::Scale;
                const bool rotate = timeline.property == Animation::BoneProperty::Rotate;
                // A component left out of a key takes the neutral value of its property. A scale
                // key with only "x": 2 gives 2 and 1, where a fallback of 0 would flatten the
                // image; a translate key with only "x": 2 gives 2 and 0.
                const float fallback =
                    timeline.property == Animation::BoneProperty::Scale ? 1.0f : 0.0f;
                ForEachKey(keys, boneElement + "." + kind,
                           [&](const Json& key, const std::string& keyElement, float time) {
                               if (rotate) {
                                   // The result can be ignored: a failure is recorded, the rest of
                                   // the callback does no harm, and the timeline is dropped after
                                   // the loop.
                                   CheckMembers(key, keyElement, {"time", "angle", "curve"});
                               } else {
                                   CheckMembers(key, keyElement, {"time", "x", "y", "curve"});
                               }
                               Animation::Key k;
                               k.time = time;
                               k.stepped = Stepped(key, keyElement);
                               k.x = Number(key, rotate ? "angle" : "x", keyElement, fallback);
                               k.y = rotate ? 0.0f : Number(key, "y", keyElement, fallback);
                               timeline.keys.push_back(k);
                           });
                if (Failed()) {
                    return;
                }
                animation.BoneTimelines().push_back(std::move(timeline));
            }
        }
    }
    // A "bones" member of the wrong type skips the block above just like an absent one, so the
    // error has to be tested for here.
    if (Failed()) {
        return;
    }
    if (const Json* slots = Member(json, "slots", element, Json::value_t::object, false)) {
        for (const auto& [slotName, timelines] : slots->items()) {
            const std::string slotElement = element + ".slots." + slotName;
            const int slot = data.FindSlot(slotName);
            if (slot < 0) {
                Fail(slotElement, "no slot " + Quoted(slotName));
                return;
            }
            if (!timelines.is_object() ||
                !CheckMembers(timelines, slotElement, {"attachment", "color"})) {
                Fail(slotElement, "expected an object of 'attachment' and 'color'");
                return;
            }
            if (const auto keys = timelines.find("attachment"); keys != timelines.end()) {
                Animation::AttachmentTimeline timeline;
                timeline.slot = slot;
                ForEachKey(*keys, slotElement + ".attachment",
                           [&](const Json& key, const std::string& keyElement, float time) {
                               CheckMembers(key, keyElement, {"time", "name"});
                               Animation::AttachmentKey k;
                               k.time = time;
                               // Looked up directly because null is a legal value here, which
                               // Member would refuse as a wrong type. The name must still be
                               // written out: leaving it off is an error, so that hiding an
                               // attachment is always explicit.
                               const auto name = key.find("name");
                               if (name == key.end()) {
                                   Fail(keyElement, "missing 'name' (null shows nothing)");
                               } else if (name->is_string()) {
                                   k.attachment = name->get<std::string>();
                               } else if (!name->is_null()) {
                                   Fail(keyElement + ".name", "expected text or null");
                               }
                               timeline.keys.push_back(std::move(k));
                           });
                animation.AttachmentTimelines().push_back(std::move(timeline));
            }
            // Reached even when the attachment keys failed. That error stays the reported one, and
            // the test after this block ends the parse.
            if (const auto keys = timelines.find("color"); keys != timelines.end()) {
                Animation::ColorTimeline timeline;
                timeline.slot = slot;
                ForEachKey(
                    *keys, slotElement + ".color",
                    [&](const Json& key, const std::string& keyElement, float time) {
                        CheckMembers(key, keyElement, {"time", "color", "curve"});
                        Animation::ColorKey k;
                        k.time = time;
                        k.stepped = Stepped(key, keyElement);
                        const std::string text = Text(key, "color", keyElement, true);
                        const std::optional<Color> color = Color::FromHex(text);
                        if (!Failed() && !color) {
                            Fail(keyElement + ".color",
                                 "expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
                        }
                        // White only stands in after a failed conversion, to keep the optional
                        // from being read while empty; such a timeline never reaches a caller of
                        // Parse.
                        k.color = color.value_or(Color::White);
                        timeline.keys.push_back(k);
                    });
                animation.ColorTimelines().push_back(std::move(timeline));
            }
            if (Failed()) {
                return;
            }
        }
    }
}

// Runs last, since timelines refer to both bones and slots. Each animation is built in a local and
// moved into the data only once it has parsed without error.
void SkeletonParser::ParseAnimations(const Json& root, SkeletonData& data) {
    const Json* animations = Member(root, "animations", "", Json::value_t::object, false);
    if (!animations) {
        return;
    }
    for (const auto& [name, json] : animations->items()) {
        const std::string element = "animations." + name;
        if (!json.is_object()) {
            Fail(element, std::string("expected an object, got ") + TypeName(json.type()));
            return;
        }
        Animation animation(name);
        ParseAnimation(json, element, data, animation);
        if (Failed()) {
            return;
        }
        // Has to wait until ParseAnimation has added every timeline, and to come before the move
        // below gives the animation away.
        animation.UpdateDuration();
        data.animations_.push_back(std::move(animation));
    }
}

}  // namespace Engine
