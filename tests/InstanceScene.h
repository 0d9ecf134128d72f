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
struct Override {
    std::string target;
    std::string component;
    nlohmann::ordered_json values;
};

// The text of a scene that holds one instance of the template at `templatePath` (a path of the
// assets folder) with these overrides: how a test varies a fixture file case by case without a
// copy of it. Overrides of one target add up in order; a later value of a field replaces an earlier
// one.
inline std::string InstanceScene(std::string_view templatePath,
                                 const std::vector<Override>& overrides = {},
                                 std::string_view instanceId = "") {
    nlohmann::ordered_json changes = nlohmann::ordered_json::object();
    for (const Override& o : overrides) {
        nlohmann::ordered_json& target = changes[o.target];
        if (o.component.empty()) {
            target.update(o.values);
        } else {
            target["components"][o.component].update(o.values);
        }
    }
    nlohmann::ordered_json instance = {{"template", templatePath}};
    if (!instanceId.empty()) {
        instance["id"] = instanceId;
    }
    if (!changes.empty()) {
        instance["overrides"] = changes;
    }
    return nlohmann::ordered_json{{"name", std::string(templatePath)},
                                  {"objects", nlohmann::ordered_json::array({instance})}}
        .dump();
}

}  // namespace HotelTests
