#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace HotelTests {

// One change of a template instance, as a scene file's "overrides" writes it. With a component
// (a component id of the template or a registered type name), `values` are that component's
// fields; without one, they are the object's own changes (name, active, position, ...).
// `target` is an id inside the template, a name path below its root, or "." for the root.
// References in `values` name ids of the scene: other instances' ids, or "instance/id" inside
// one.
struct Override {
    std::string target;
    std::string component;
    nlohmann::ordered_json values;
};

// One root object of a scene: an instance of the template at `templatePath` (a path of the
// assets folder), with an id when the scene refers to it or into it.
struct Instance {
    std::string templatePath;
    std::string id;
    std::vector<Override> overrides;
};

// The text of a scene made of these template instances: how a test puts fixture files together
// and varies them case by case without copies of them. Overrides of one target add up in order;
// a later value of a field replaces an earlier one.
inline std::string SceneOf(std::string_view name, const std::vector<Instance>& instances) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const Instance& instance : instances) {
        nlohmann::ordered_json changes = nlohmann::ordered_json::object();
        for (const Override& o : instance.overrides) {
            nlohmann::ordered_json& target = changes[o.target];
            if (o.component.empty()) {
                target.update(o.values);
            } else {
                target["components"][o.component].update(o.values);
            }
        }
        nlohmann::ordered_json object = {{"template", instance.templatePath}};
        if (!instance.id.empty()) {
            object["id"] = instance.id;
        }
        if (!changes.empty()) {
            object["overrides"] = changes;
        }
        objects.push_back(object);
    }
    return nlohmann::ordered_json{{"name", name}, {"objects", objects}}.dump();
}

// A scene of one instance: also the text of a template file that is a variant of another.
inline std::string InstanceScene(std::string_view templatePath,
                                 const std::vector<Override>& overrides = {}) {
    return SceneOf(templatePath, {{std::string(templatePath), "", overrides}});
}

}  // namespace HotelTests
