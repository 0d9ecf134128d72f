/*
 * Collects references from scene files by walking their JSON, without building any objects. One
 * search gathers images and follows the JSON files it meets through a worklist; the other stays in
 * the scene file and picks ids out of one field of one component type. Both use the same reader,
 * which drops load errors and gives null for a file that cannot be read.
 */
#include "engine/Scene/SceneImages.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/Scene/AssetStore.h"

namespace Engine {

namespace {

// Only the text is lowered, so the ending must be given in lower case: "Bed.PNG" matches ".png".
// The length test comes first because the iterator would otherwise start before the text.
bool EndsWith(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
        // The cast is needed because tolower is undefined for negative char values, which bytes
        // outside ASCII can be.
        return std::tolower(static_cast<unsigned char>(b)) == a;
    });
}

const Json* Read(AssetStore& assets, std::string_view path) {
    std::vector<AssetError> errors;
    return assets.Exists(path) ? assets.Document(path, errors) : nullptr;
}

}  // namespace

std::vector<std::string> SceneImages::Of(AssetStore& assets, std::string_view scenePath,
                                         const std::set<std::string>& leaveOut) {
    std::set<std::string> images;
    std::set<std::string> read;
    std::vector<std::string> files{std::string(scenePath)};
    std::function<void(const Json&)> walk = [&](const Json& value) {
        if (value.is_object()) {
            const auto id = value.find("id");
            // Returning before the members are walked leaves out the whole subtree. A file named
            // in it is still read if something outside it names it too.
            if (id != value.end() && id->is_string() && leaveOut.contains(id->get<std::string>())) {
                return;
            }
            for (const auto& member : value.items()) {
                walk(member.value());
            }
        } else if (value.is_array()) {
            for (const Json& element : value) {
                walk(element);
            }
        } else if (value.is_string()) {
            const std::string path = AssetStore::Normalize(value.get_ref<const std::string&>());
            if (path.empty()) {
                return;
            }
            if (EndsWith(path, ".svg") || EndsWith(path, ".png")) {
                if (assets.Exists(path)) {
                    images.insert(path);
                }
            } else if (EndsWith(path, ".json")) {
                // Queued rather than read here, so the recursion only goes as deep as one document
                // is nested.
                files.push_back(path);
            }
        }
    };
    while (!files.empty()) {
        // Copied before the pop, since the walk pushes to this vector and a reference into it
        // would not survive.
        const std::string file = files.back();
        files.pop_back();
        // Marking a file before it is walked also ends cycles: if a names b and b names a, the
        // second a is skipped.
        if (!read.insert(file).second) {
            continue;
        }
        if (const Json* document = Read(assets, file)) {
            walk(*document);
        }
    }
    // The set has already sorted the paths and dropped repeats.
    return {images.begin(), images.end()};
}

std::vector<std::string> SceneImages::Refs(AssetStore& assets, std::string_view scenePath,
                                           std::string_view componentType, std::string_view field) {
    std::vector<std::string> ids;
    std::function<void(const Json&)> walk = [&](const Json& value) {
        if (value.is_object()) {
            const auto type = value.find("type");
            const auto fields = value.find("fields");
            // The kinds are tested before use, so an object that merely has a "type" of another
            // kind is passed over and its members are still searched.
            if (type != value.end() && type->is_string() && *type == componentType &&
                fields != value.end() && fields->is_object()) {
                const auto list = fields->find(field);
                if (list != fields->end() && list->is_array()) {
                    for (const Json& entry : *list) {
                        const auto ref = entry.is_object() ? entry.find("ref") : entry.end();
                        // Entries without a string "ref", such as null, are skipped. An id listed
                        // twice is returned twice.
                        if (entry.is_object() && ref != entry.end() && ref->is_string()) {
                            ids.push_back(ref->get<std::string>());
                        }
                    }
                }
            }
            // The walk goes on below a matching component too, so components of child objects are
            // found at any depth.
            for (const auto& member : value.items()) {
                walk(member.value());
            }
        } else if (value.is_array()) {
            for (const Json& element : value) {
                walk(element);
            }
        }
    };
    if (const Json* document = Read(assets, scenePath)) {
        walk(*document);
    }
    return ids;
}

}  // namespace Engine
