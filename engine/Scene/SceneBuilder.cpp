/*
 * Builds object trees from scene and template documents in two passes. The first creates objects
 * and components, sets their placement, registers their ids and queues the field work as steps;
 * the second runs the steps, reading fields and then overrides. The ids are therefore known before
 * a reference is resolved, and a field can refer to something written later in the file. A
 * template instance has its own ids and steps, and building it recurses through the same methods.
 * CheckFields runs last, on a build without errors. Problems are collected in errors_, which is
 * set while Build runs.
 */
#include "engine/Scene/SceneBuilder.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/JsonFieldReader.h"

namespace Engine {
namespace {

// These tables list the keys a file may use; another key is reported, so a misspelt one does not
// go unnoticed. The messages print them in this order. A new key needs an entry here as well as
// the code that reads it.
constexpr std::array<std::string_view, 8> kObjectKeys = {
    "id", "name", "active", "position", "rotation", "scale", "components", "children"};
// There are no components or children here: an instance takes those from its template and changes
// them through "overrides".
constexpr std::array<std::string_view, 8> kInstanceKeys = {
    "template", "id", "name", "active", "position", "rotation", "scale", "overrides"};
// An override changes objects the template already has, so it can neither give an id nor add
// children.
constexpr std::array<std::string_view, 6> kOverrideKeys = {"name",     "active", "position",
                                                           "rotation", "scale",  "components"};
constexpr std::array<std::string_view, 3> kComponentKeys = {"type", "id", "fields"};
constexpr std::array<std::string_view, 2> kDocumentKeys = {"name", "objects"};

template <std::size_t N>
bool Allowed(const std::array<std::string_view, N>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <std::size_t N>
std::string KeyList(const std::array<std::string_view, N>& keys) {
    std::string text;
    for (std::string_view key : keys) {
        text += (text.empty() ? "" : ", ") + std::string(key);
    }
    return text;
}

// Root objects have an empty parent path and so get no leading slash.
std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

}  // namespace

// One file's objects: the scene, or one template instance. Ids of nested instances are added
// as "instance/inner" so that the file can refer into them.
struct SceneBuilder::Instance {
    // Named in error reports for what this file wrote.
    std::string file;
    // Pointers to objects and components owned elsewhere. std::less<> allows a lookup by
    // string_view without making a string.
    std::map<std::string, Object*, std::less<>> ids;
    std::vector<Step> steps;
};

// Field work, in file order: a component's fields, or a nested instance (its own fields,
// then its overrides, written in the outer file).
struct SceneBuilder::Step {
    // Set for a field step and null for an instance step; ApplySteps tells the two apart by it.
    Component* component = nullptr;
    // Points into the parsed document, which must stay in place until the steps have run.
    const Json* fields = nullptr;
    Instance* inner = nullptr;
    GameObject* root = nullptr;
    // Null when the instance has no "overrides"; the step is still needed to run the inner steps.
    const Json* overrides = nullptr;
    std::string object;  // name path in the file that wrote the step
};

// A component made by this build, with its place for CheckFields' reports.
struct SceneBuilder::Built {
    Component* component = nullptr;
    std::string file;
    std::string object;
};

// Each root gets a tree of its own. The returned reference survives growth of the list, since the
// list holds pointers.
GameObject& SceneBuilder::DetachedTrees::CreateRoot(std::string name) {
    roots.push_back(std::make_unique<ObjectTemplate>(std::move(name)));
    return roots.back()->Root();
}

// A child must be made by the tree that owns its parent, so this climbs to the topmost object and
// looks for the tree with that root.
GameObject& SceneBuilder::DetachedTrees::CreateChild(GameObject& parent, std::string name) {
    const GameObject* top = &parent;
    while (top->Parent()) {
        top = top->Parent();
    }
    for (auto& tree : roots) {
        if (&tree->Root() == top) {
            return tree->CreateChild(parent, std::move(name));
        }
    }
    // Thrown rather than reported, because it takes a wrong call from code, not a mistake in a
    // file, to get here.
    throw std::logic_error("SceneBuilder: a child of an object that is not one of its trees");
}

SceneBuilder::SceneBuilder(AssetStore& assets, Factory& factory)
    : assets_(assets), factory_(factory) {}

// Defined here because Instance is complete in this file, and destroying instances_ deletes
// objects of that type.
SceneBuilder::~SceneBuilder() = default;

// Returns an empty text when there is no usable name and reports nothing; CheckHeader reports that
// case during a build.
std::string SceneBuilder::DocumentName(const Json& document) {
    if (document.is_object()) {
        auto name = document.find("name");
        if (name != document.end() && name->is_string()) {
            return name->get<std::string>();
        }
    }
    return {};
}

// Usable only while Build runs, since errors_ is null outside it. Note the order of the last two
// parameters: field, then component.
void SceneBuilder::Error(const std::string& file, const std::string& object, std::string message,
                         std::string field, std::string component) {
    AssetError error;
    error.file = file;
    error.object = object;
    error.component = std::move(component);
    error.field = std::move(field);
    error.message = std::move(message);
    errors_->push_back(std::move(error));
}

// Returns whether this build was free of errors. They are gathered in a local list, so errors the
// caller already had do not count. Objects made before an error are not removed here; after a
// false result the factory still has them.
bool SceneBuilder::Build(const std::string& file, const Json& document, Kind kind,
                         std::vector<AssetError>& errors) {
    std::vector<AssetError> found;
    errors_ = &found;
    // Leftovers of an earlier build are dropped, as they point at that build's objects and
    // documents.
    instances_.clear();
    onePerScene_.clear();
    built_.clear();
    if (const Json* objects = CheckHeader(file, document, kind)) {
        // Instances are held by pointer, so `top` stays valid when nested instances are added to
        // the list.
        instances_.push_back(std::make_unique<Instance>());
        Instance& top = *instances_.back();
        top.file = file;
        // The file itself is the first entry, so a template that leads back to it is found as a
        // cycle.
        templateStack_ = {file};
        for (std::size_t i = 0; i < objects->size(); ++i) {
            BuildEntry((*objects)[i], nullptr, top, "", i);
        }
        // Waits until the whole file is built, so that its ids are complete.
        ApplySteps(top);
        if (found.empty()) {  // after a broken field, a check would only repeat it
            CheckComponents();
        }
    }
    // It points at the local list, which ends with this call.
    errors_ = nullptr;
    // A template placed twice is read twice, and a mistake in it is reported both times.
    RemoveDuplicateErrors(found);
    errors.insert(errors.end(), found.begin(), found.end());
    return found.empty();
}

// Returns the list of root objects, or null when there is nothing to build from. An unknown key or
// a missing name is reported without stopping, so that one run can show the mistakes further down
// as well.
const Json* SceneBuilder::CheckHeader(const std::string& file, const Json& document, Kind kind) {
    if (!document.is_object()) {
        Error(file, "",
              "a scene or template file is {\"name\": ..., \"objects\": [...]}, got " +
                  JsonFieldReader::Describe(document));
        return nullptr;
    }
    for (const auto& [key, value] : document.items()) {
        if (!Allowed(kDocumentKeys, key)) {
            Error(file, "",
                  "unknown key '" + key + "' (a file has: " + KeyList(kDocumentKeys) + ")");
        }
    }
    auto name = document.find("name");
    if (name == document.end() || !name->is_string()) {
        Error(file, "", "missing \"name\": the file's name as text");
    }
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        Error(file, "", "missing \"objects\": the list of root objects");
        return nullptr;
    }
    // BuildInstance takes the first entry as the instance's root, so zero or several roots have no
    // meaning in a template.
    if (kind == Kind::Template && objects->size() != 1) {
        Error(file, "",
              "a template has exactly one root object in \"objects\", this one has " +
                  std::to_string(objects->size()));
        return nullptr;
    }
    return &*objects;
}

// The "template" key alone decides how an entry is built. An entry is called by its position until
// it has a name: the third entry under "Lobby" is "Lobby/#2", counting from 0.
GameObject* SceneBuilder::BuildEntry(const Json& entry, GameObject* parent, Instance& instance,
                                     const std::string& parentPath, std::size_t index) {
    if (!entry.is_object()) {
        Error(instance.file, Join(parentPath, "#" + std::to_string(index)),
              "an object entry is {...}, got " + JsonFieldReader::Describe(entry));
        return nullptr;
    }
    if (entry.contains("template")) {
        return BuildInstance(entry, parent, instance, parentPath, index);
    }
    return BuildObject(entry, parent, instance, parentPath, index);
}

// Works from the object outwards: it must exist before placement, id, components and children can
// refer to it. Without a name it is still made, as "#2" for example, so that the rest of the entry
// gets checked.
GameObject* SceneBuilder::BuildObject(const Json& entry, GameObject* parent, Instance& instance,
                                      const std::string& parentPath, std::size_t index) {
    const std::string& file = instance.file;
    std::string name = "#" + std::to_string(index);
    auto nameJson = entry.find("name");
    if (nameJson != entry.end() && nameJson->is_string()) {
        name = nameJson->get<std::string>();
    } else {
        Error(file, Join(parentPath, name), "missing \"name\": every object has a name (text)");
    }
    const std::string path = Join(parentPath, name);
    for (const auto& [key, value] : entry.items()) {
        if (!Allowed(kObjectKeys, key)) {
            Error(file, path,
                  "unknown key '" + key + "' (an object has: " + KeyList(kObjectKeys) +
                      "; a template instance has \"template\")");
        }
    }
    // No parent means a root object.
    GameObject& object = parent ? factory_.CreateChild(*parent, name) : factory_.CreateRoot(name);
    ApplyPlacement(entry, object, file, path);
    if (auto id = entry.find("id"); id != entry.end()) {
        RegisterId(*id, object, instance, path);
    }
    if (auto components = entry.find("components"); components != entry.end()) {
        if (!components->is_array()) {
            Error(file, path,
                  "\"components\" is a list [...], got " + JsonFieldReader::Describe(*components));
        } else {
            for (const Json& component : *components) {
                BuildComponent(component, object, instance, path);
            }
        }
    }
    if (auto children = entry.find("children"); children != entry.end()) {
        if (!children->is_array()) {
            Error(file, path,
                  "\"children\" is a list [...], got " + JsonFieldReader::Describe(*children));
        } else {
            for (std::size_t i = 0; i < children->size(); ++i) {
                // Children share this instance, so their ids and steps belong to the same file.
                BuildEntry((*children)[i], &object, instance, path, i);
            }
        }
    }
    return &object;
}

// Attaches the component with its C++ defaults and queues its fields for the second pass. An entry
// without a usable type is reported and adds nothing.
void SceneBuilder::BuildComponent(const Json& entry, GameObject& object, Instance& instance,
                                  const std::string& path) {
    const std::string& file = instance.file;
    if (!entry.is_object()) {
        Error(file, path,
              "a component is {\"type\": ..., \"fields\": {...}}, got " +
                  JsonFieldReader::Describe(entry));
        return;
    }
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        Error(file, path, "a component is missing \"type\": its registered type name");
        return;
    }
    const std::string typeName = type->get<std::string>();
    for (const auto& [key, value] : entry.items()) {
        if (!Allowed(kComponentKeys, key)) {
            Error(file, path,
                  "unknown key '" + key + "' (a component has: " + KeyList(kComponentKeys) +
                      "; its fields go inside \"fields\")",
                  "", typeName);
        }
    }
    const ComponentType* registered = TypeRegistry::Find(typeName);
    if (!registered) {
        Error(file, path,
              "unknown component type '" + typeName +
                  "' (a namespace-qualified name registered with TypeRegistry::Register)",
              "", typeName);
        return;
    }
    // A type can be registered without a create function, in which case there is nothing to call.
    if (!registered->create) {
        Error(file, path, "the component type cannot be made by name (it is abstract)", "",
              typeName);
        return;
    }
    // The map keeps the path of the first component of the type and is shared by the whole build,
    // so one inside a template counts too. The second is reported but still made, so that its
    // fields are checked as well.
    if (registered->onePerScene) {
        auto [first, added] = onePerScene_.emplace(typeName, path);
        if (!added) {
            Error(file, path,
                  "a second " + typeName + " (the first is on '" + first->second +
                      "'): a scene holds one",
                  "", typeName);
        }
    }
    Component& component = object.AddComponent(registered->create());
    // Recorded whether or not the entry has fields, since CheckFields also applies to defaults.
    built_.push_back({&component, file, path});
    if (auto id = entry.find("id"); id != entry.end()) {
        RegisterId(*id, component, instance, path);
    }
    if (auto fields = entry.find("fields"); fields != entry.end()) {
        // Reading now would fail for references to objects further down in the file.
        Step step;
        step.component = &component;
        step.fields = &*fields;
        step.object = path;
        instance.steps.push_back(std::move(step));
    }
}

// Ids are unique within one file, not across the build: two instances of a template each have
// their own map and can hold the same ids.
void SceneBuilder::RegisterId(const Json& id, Object& target, Instance& instance,
                              const std::string& path) {
    if (!id.is_string() || id.get<std::string>().empty()) {
        Error(instance.file, path,
              "an id is a non-empty text, got " + JsonFieldReader::Describe(id), "id");
        return;
    }
    const std::string text = id.get<std::string>();
    // BuildInstance joins ids with '/', and "." stands for the template's root in overrides, so an
    // id with either meaning would be ambiguous.
    if (text.find('/') != std::string::npos || text == ".") {
        Error(instance.file, path,
              "the id '" + text + "' may not contain '/' (it separates ids of instances) or be '.'",
              "id");
        return;
    }
    // emplace does not replace, so the first holder keeps the id.
    if (!instance.ids.emplace(text, &target).second) {
        Error(instance.file, path, "the id '" + text + "' is used twice in this file", "id");
    }
}

// Sets just the keys that are present. This lets an instance or an override change the scale, say,
// and keep the template's position. A value that does not parse is reported and leaves the current
// one in place.
void SceneBuilder::ApplyPlacement(const Json& entry, GameObject& object, const std::string& file,
                                  const std::string& path) {
    if (auto active = entry.find("active"); active != entry.end()) {
        if (active->is_boolean()) {
            object.SetActive(active->get<bool>());
        } else {
            Error(file, path, "expected true or false, got " + JsonFieldReader::Describe(*active),
                  "active");
        }
    }
    Transform& transform = object.GetTransform();
    // Shared by the three blocks below; it is used after a successful Parse, which has then
    // overwritten it.
    Vector3 value;
    if (auto position = entry.find("position"); position != entry.end()) {
        if (auto error = JsonFieldReader::Parse(*position, value)) {
            Error(file, path, *error, "position");
        } else {
            transform.SetLocalPosition(value);
        }
    }
    if (auto rotation = entry.find("rotation"); rotation != entry.end()) {
        if (auto error = JsonFieldReader::Parse(*rotation, value)) {
            Error(file, path, *error + " (Euler angles in degrees)", "rotation");
        } else {
            transform.SetLocalEulerAngles(value);
        }
    }
    if (auto scale = entry.find("scale"); scale != entry.end()) {
        if (auto error = JsonFieldReader::Parse(*scale, value)) {
            Error(file, path, *error, "scale");
        } else {
            transform.SetLocalScale(value);
        }
    }
}

// Builds the template's root under `parent`, then applies the name, placement and id the entry
// gives it. Overrides are left for the second pass, because they must follow the template's own
// fields. Returns null when the template cannot be used, with the reason reported.
GameObject* SceneBuilder::BuildInstance(const Json& entry, GameObject* parent, Instance& instance,
                                        const std::string& parentPath, std::size_t index) {
    const std::string& file = instance.file;
    const Json& templateJson = entry["template"];
    // The label for messages is the name, else the id, else the position.
    std::string label = "#" + std::to_string(index);
    if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
        label = name->get<std::string>();
    } else if (auto id = entry.find("id"); id != entry.end() && id->is_string()) {
        label = id->get<std::string>();
    }
    const std::string path = Join(parentPath, label);
    for (const auto& [key, value] : entry.items()) {
        if (!Allowed(kInstanceKeys, key)) {
            Error(file, path,
                  "unknown key '" + key + "' (a template instance has: " + KeyList(kInstanceKeys) +
                      ")");
        }
    }
    if (!templateJson.is_string()) {
        Error(
            file, path,
            "expected the template's path as text, got " + JsonFieldReader::Describe(templateJson),
            "template");
        return nullptr;
    }
    // The existence check, the cycle test and the document lookup use the normalized path; the
    // message quotes the path as written.
    const std::string templatePath = AssetStore::Normalize(templateJson.get<std::string>());
    if (templatePath.empty() || !assets_.Exists(templatePath)) {
        Error(file, path, "missing asset file '" + templateJson.get<std::string>() + "'",
              "template");
        return nullptr;
    }
    // The stack holds the files being built right now, from the outermost to this one. Without
    // this test a template that contains itself would recurse without end.
    if (std::find(templateStack_.begin(), templateStack_.end(), templatePath) !=
        templateStack_.end()) {
        std::string cycle;
        auto start = std::find(templateStack_.begin(), templateStack_.end(), templatePath);
        // With the stack scene, a, b and an entry in b that uses a, the message reads "a -> b ->
        // a"; the files before the cycle are left out.
        for (auto it = start; it != templateStack_.end(); ++it) {
            cycle += *it + " -> ";
        }
        Error(file, path, "template cycle: " + cycle + templatePath, "template");
        return nullptr;
    }
    // Document is given the error list, so a failure is not reported again here.
    const Json* document = assets_.Document(templatePath, *errors_);
    if (!document) {
        return nullptr;
    }
    const Json* objects = CheckHeader(templatePath, *document, Kind::Template);
    if (!objects) {
        return nullptr;
    }
    // The instance must outlive this call, because its steps and ids are used in the second pass.
    instances_.push_back(std::make_unique<Instance>());
    Instance& inner = *instances_.back();
    inner.file = templatePath;
    templateStack_.push_back(templatePath);
    // The empty path makes errors inside the template use names as that file has them, whatever it
    // is placed under.
    GameObject* root = BuildEntry((*objects)[0], parent, inner, "", 0);
    // Popped at once, so that the same template can be used again next to this one.
    templateStack_.pop_back();
    if (!root) {
        return nullptr;
    }
    if (auto name = entry.find("name"); name != entry.end()) {
        if (name->is_string()) {
            root->SetName(name->get<std::string>());
        } else {
            Error(file, path, "expected a text, got " + JsonFieldReader::Describe(*name), "name");
        }
    }
    // Comes after the template's own placement, so the keys in the entry win.
    ApplyPlacement(entry, *root, file, path);
    if (auto id = entry.find("id"); id != entry.end()) {
        // Tells whether RegisterId took the id; a refused one must not become a prefix.
        const std::size_t before = errors_->size();
        RegisterId(*id, *root, instance, path);
        if (errors_->size() == before) {
            const std::string prefix = id->get<std::string>() + "/";
            // With the id "room1", an inner "lamp" becomes "room1/lamp" and an already nested
            // "bed/pillow" becomes "room1/bed/pillow". The results cannot clash, since ids have no
            // '/' of their own and the prefix is unique in the file. Without an id, the inner
            // objects cannot be referred to from this file.
            for (const auto& [innerId, target] : inner.ids) {
                instance.ids.emplace(prefix + innerId, target);
            }
        }
    }
    // Queued even without overrides, because it is this step that runs the template's own steps.
    Step step;
    step.inner = &inner;
    step.root = root;
    step.object = path;
    if (auto overrides = entry.find("overrides"); overrides != entry.end()) {
        step.overrides = &*overrides;
    }
    instance.steps.push_back(std::move(step));
    return root;
}

// An instance's own steps run to the end before its overrides, so the outer file has the last
// word. With nested templates this repeats at each level, and the outermost override wins.
void SceneBuilder::ApplySteps(Instance& instance) {
    for (const Step& step : instance.steps) {
        if (step.component) {
            ReadFields(*step.fields, *step.component, instance, step.object);
        } else {
            ApplySteps(*step.inner);
            if (step.overrides) {
                ApplyOverrides(step, instance);
            }
        }
    }
}

// Runs after the fields and overrides have been applied, so a component is judged on its final
// values. The report names the file that wrote the component, even if an override in another file
// set the field.
void SceneBuilder::CheckComponents() {
    for (const Built& built : built_) {
        built.component->CheckFields([&](std::string_view field, std::string message) {
            Error(built.file, built.object, std::move(message), std::string(field),
                  TypeName(TypeOf(*built.component)));
        });
    }
}

// The scope is the file that wrote the fields: references are looked up among its ids, and errors
// carry its name. `links` is local, which is enough because the reader is used up before this
// returns.
void SceneBuilder::ReadFields(const Json& fields, Component& component, Instance& scope,
                              const std::string& path) {
    JsonFieldReader::Links links;
    links.findId = [&scope](std::string_view id) -> Object* {
        auto found = scope.ids.find(id);
        return found == scope.ids.end() ? nullptr : found->second;
    };
    // A failed load adds its reasons to the list passed in, and the reader copies them along with
    // its own error.
    links.loadAsset = [this](const std::string& assetPath, std::vector<AssetError>& errors) {
        return static_cast<Object*>(assets_.Data(assetPath, errors));
    };
    links.assetExists = [this](const std::string& assetPath) { return assets_.Exists(assetPath); };
    AssetError place;
    place.file = scope.file;
    place.object = path;
    place.component = TypeName(TypeOf(component));
    JsonFieldReader reader(fields, place, links, *errors_);
    reader.ReadInto(component);
}

// Targets are looked up in the inner instance, while errors and references belong to the outer
// file, which wrote the overrides. A broken override is reported and skipped, and the rest still
// apply.
void SceneBuilder::ApplyOverrides(const Step& step, Instance& outer) {
    const Json& overrides = *step.overrides;
    const std::string& file = outer.file;
    if (!overrides.is_object()) {
        Error(file, step.object,
              "expected {\"id or name path\": {...}}, got " + JsonFieldReader::Describe(overrides),
              "overrides");
        return;
    }
    Instance& inner = *step.inner;
    for (const auto& [key, change] : overrides.items()) {
        const std::string label = key == "." ? step.object : step.object + "/" + key;
        GameObject* target = nullptr;
        // "." is the template's root, then ids are tried, then a name path from the root. An id
        // therefore hides an object whose name path is the same text. Ids of nested instances work
        // too, as in "bed/pillow".
        if (key == ".") {
            target = step.root;
        } else if (auto found = inner.ids.find(key); found != inner.ids.end()) {
            // The id map holds objects and components alike, and the cast gives null for a
            // component.
            target = dynamic_cast<GameObject*>(found->second);
            if (!target) {
                Error(file, label,
                      "'" + key +
                          "' is a component; overrides name an object and list its "
                          "components under \"components\"",
                      "overrides");
                continue;
            }
        } else {
            target = step.root->Find(key);
        }
        if (!target) {
            Error(file, label, "no object with the id or name path '" + key + "' in " + inner.file,
                  "overrides");
            continue;
        }
        if (!change.is_object()) {
            Error(file, label, "an override is {...}, got " + JsonFieldReader::Describe(change),
                  "overrides");
            continue;
        }
        for (const auto& [changeKey, value] : change.items()) {
            if (!Allowed(kOverrideKeys, changeKey)) {
                Error(file, label,
                      "unknown key '" + changeKey +
                          "' (an override has: " + KeyList(kOverrideKeys) + ")",
                      "overrides");
            }
        }
        if (auto name = change.find("name"); name != change.end()) {
            if (name->is_string()) {
                target->SetName(name->get<std::string>());
            } else {
                Error(file, label, "expected a text, got " + JsonFieldReader::Describe(*name),
                      "name");
            }
        }
        // Keys the override does not set keep what the template or the instance gave them.
        ApplyPlacement(change, *target, file, label);
        auto components = change.find("components");
        if (components == change.end()) {
            continue;
        }
        if (!components->is_object()) {
            Error(file, label,
                  "expected {\"type or component id\": {fields}}, got " +
                      JsonFieldReader::Describe(*components),
                  "components");
            continue;
        }
        for (const auto& [componentKey, fields] : components->items()) {
            Component* component = nullptr;
            // An id is tried before a type name, and once it is found the type is not looked up,
            // even if the id turns out to be unusable.
            if (auto found = inner.ids.find(componentKey); found != inner.ids.end()) {
                component = dynamic_cast<Component*>(found->second);
                // The component must sit on the object the override names; an id from elsewhere in
                // the template is treated as not found.
                if (component && &component->GetGameObject() != target) {
                    component = nullptr;
                }
            } else if (const ComponentType* type = TypeRegistry::Find(componentKey)) {
                // Takes the first component that fits and stops. Of two components of the same
                // type, the second can be reached by its id.
                for (std::size_t i = 0; i < target->ComponentCount() && !component; ++i) {
                    if (type->isInstance(target->ComponentAt(i))) {
                        component = &target->ComponentAt(i);
                    }
                }
            }
            if (!component) {
                Error(file, label,
                      "no component '" + componentKey +
                          "' on this object (name a component id or a registered type)",
                      "components");
                continue;
            }
            // Passing the outer instance makes {"ref": "door"} mean the door of the file with the
            // override, not one inside the template.
            ReadFields(fields, *component, outer, label);
        }
    }
}

}  // namespace Engine
