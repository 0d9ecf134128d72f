/*
 * Searches the scenes of the scene list for components and objects through one shared depth-first
 * walk. The walk takes scenes, roots and children in list order, an object before its children,
 * and ends as soon as the visitor returns true. Inactive objects are visited too, as the active
 * flag is not tested.
 */
#include "engine/Core/ObjectLookup.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneList.h"

namespace Engine {
namespace {

template <class Visit>
bool WalkTree(const GameObject& object, Visit& visit) {
    if (visit(object)) {
        return true;
    }
    // The count is read again on each turn, so a child that the visitor appends to this object is
    // still reached.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (WalkTree(object.Child(i), visit)) {
            return true;
        }
    }
    return false;
}

// Visits objects until `visit` returns true; returns whether one did.
template <class Visit>
bool WalkObjects(const SceneList& scenes, Visit&& visit) {
    for (std::size_t s = 0; s < scenes.Count(); ++s) {
        const Scene& scene = scenes.At(s);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            if (WalkTree(scene.Root(r), visit)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Component* ObjectLookup::FindFirstComponent(bool (*match)(const Component&)) const {
    Component* found = nullptr;
    WalkObjects(scenes_, [&](const GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            if (match(object.ComponentAt(i))) {
                // Components are tested in the order they are held, and the true below ends the
                // whole walk, not just this object.
                found = &object.ComponentAt(i);
                return true;
            }
        }
        return false;
    });
    return found;
}

void ObjectLookup::ForEachComponent(const std::function<void(Component&)>& visit) const {
    WalkObjects(scenes_, [&](const GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            visit(object.ComponentAt(i));
        }
        // False after every object carries the walk through to the last scene.
        return false;
    });
}

GameObject* ObjectLookup::FindObject(std::string_view name) const {
    const GameObject* found = nullptr;
    WalkObjects(scenes_, [&](const GameObject& object) {
        if (object.Name() == name) {
            found = &object;
            return true;
        }
        return false;
    });
    return const_cast<GameObject*>(found);
}

}  // namespace Engine
