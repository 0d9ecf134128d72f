#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/HierarchyKey.h"
#include "engine/Core/Transform.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Object/Object.h"

namespace Engine {

class Scene;
class Runtime;

// A scene object: a name, a transform, an active flag, a parent and children, components.
// Objects are made by Runtime::CreateObject, Runtime::Instantiate or a scene file, owned by
// their scene (or parent) and freed only by Runtime::Destroy at the end of a frame. A detached
// object (inside an ObjectTemplate) belongs to no scene and gets no lifecycle callbacks.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // The object's own flag, and whether it and all its parents are active in a loaded scene.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // The enable and disable callbacks of every component whose state changes run before this
    // returns, also when called from inside another activation's callbacks.
    void SetActive(bool active);

    Scene* GetScene() const { return scene_; }
    GameObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t index) const { return *children_.at(index); }
    // A descendant by a path of names separated by '/', or nullptr.
    GameObject* Find(std::string_view path) const;

    // Moves the object under `parent` (nullptr: a root of its scene). With keepWorldPlacement
    // the world position, rotation and scale stay; without, the local ones do. A parent inside
    // the object's own subtree is refused with an error in the log. Called while the hierarchy
    // is being walked (from activation or destruction callbacks), the move is carried out as
    // soon as that walk ends, if both objects still exist.
    void SetParent(GameObject* parent, bool keepWorldPlacement = true);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        TypeRegistry::Register<T>();
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Adds a component made elsewhere (by the type registry, for scene files and copies).
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& added = *component;
        Attach(std::move(component));
        return added;
    }

    // First component that is a T or derives from T, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_.at(index); }

    bool IsAncestorOf(const GameObject& other) const;

    // The runtime of the object's scene, or nullptr for a detached object.
    Runtime* GetRuntime() const;

    // --- Tree and lifecycle: for the runtime's parts (HierarchyKey) -----------------------
    void SetActiveInHierarchy(HierarchyKey, bool active) { activeInHierarchy_ = active; }
    // Its destruction is being carried out: it stays inactive from now on.
    bool IsDying() const { return dying_; }
    void MarkDying(HierarchyKey) { dying_ = true; }
    // Hands `object` (taken out of any tree) to `scene`: a child of `parent`, which must be in
    // `scene`, or a root when it is null. With keepWorldPlacement the world placement stays,
    // without, the local one. Sets the scene of the whole subtree. Returns the object.
    static GameObject& PlaceInScene(HierarchyKey, std::unique_ptr<GameObject> object, Scene& scene,
                                    GameObject* parent, bool keepWorldPlacement);
    // A detached child of this detached object (inside a template).
    GameObject& AddDetachedChild(HierarchyKey, std::unique_ptr<GameObject> child);
    // Takes the object out of its parent's children, or its scene's roots, and hands it over.
    std::unique_ptr<GameObject> TakeOut(HierarchyKey);
    // Takes one of its components out and hands it over.
    std::unique_ptr<Component> TakeOutComponent(HierarchyKey, Component& component);

private:
    void Attach(std::unique_ptr<Component> component);
    void SetSceneOfTree(Scene* scene);

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dying_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine
