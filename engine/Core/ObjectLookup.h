#pragma once

#include <functional>
#include <string_view>

namespace Engine {

class Component;
class GameObject;
class SceneList;

// Finds objects and components in all loaded scenes, inactive objects included: scenes in
// load order, each object before its children, depth first. Main thread only.
class ObjectLookup {
public:
    explicit ObjectLookup(const SceneList& scenes) : scenes_(scenes) {}

    // The first component for which `match` is true, or nullptr.
    Component* FindFirstComponent(bool (*match)(const Component&)) const;
    void ForEachComponent(const std::function<void(Component&)>& visit) const;
    // The first object with this name, or nullptr.
    GameObject* FindObject(std::string_view name) const;

private:
    const SceneList& scenes_;
};

}  // namespace Engine
