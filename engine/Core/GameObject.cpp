/*
 * Keeps the object tree: an object owns its children and components, and a root is owned by its
 * scene. A move takes the owning pointer out of one list, puts it into another and updates the
 * parent and transform links, and the scene if it changes. Objects in a scene report their changes
 * to the runtime's activation and additions; detached ones have no runtime and take shorter paths.
 */
#include "engine/Core/GameObject.h"

#include <algorithm>

#include "engine/Core/Activation.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Services/Log.h"

namespace Engine {

namespace {

// Moves the owning pointer out of the list and closes the gap, keeping the order of the rest. The
// item must be in the list, since the search result is used as it is.
template <class T>
std::unique_ptr<T> TakeFrom(std::vector<std::unique_ptr<T>>& list, const T& item) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& owned) { return owned.get() == &item; });
    std::unique_ptr<T> owned = std::move(*it);
    list.erase(it);
    return owned;
}

}  // namespace

GameObject::GameObject(std::string name) {
    name_ = std::move(name);
}

// Components go first, so none outlives the object it reads through GetGameObject().
GameObject::~GameObject() {
    components_.clear();
    children_.clear();
}

Runtime* GameObject::GetRuntime() const {
    return scene_ ? &scene_->GetRuntime() : nullptr;
}

void GameObject::SetActive(bool active) {
    Runtime* runtime = GetRuntime();
    if (!runtime) {
        activeSelf_ = active;
        return;
    }
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    runtime->GetActivation().Propagate(HierarchyKey(), *this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPlacement) {
    // Such a move would make the object its own ancestor and cut the subtree off from its scene.
    if (parent == this || (parent && IsAncestorOf(*parent))) {
        Log::Error("cannot move '" + name_ + "' under '" + parent->Name() +
                   "': it is that object or one of its ancestors");
        return;
    }
    Runtime* runtime = GetRuntime();
    if (!runtime) {
        if (parent && parent->scene_) {
            Log::Error("cannot move the detached object '" + name_ +
                       "' into a scene; use Runtime::Instantiate");
            return;
        }
        // Inside a template: move the ownership between detached objects.
        if (!parent_ || !parent) {
            Log::Error("a template's root cannot be moved, nor become a root: '" + name_ + "'");
            return;
        }
        // The old parent's list is reached through parent_, so the object is taken out before
        // parent_ changes.
        parent->children_.push_back(TakeFrom(parent_->children_, *this));
        parent_ = parent;
        transform_.AttachTo(&parent->transform_, keepWorldPlacement);
        return;
    }
    if (parent && parent->GetRuntime() != runtime) {
        Log::Error("cannot move '" + name_ + "' under an object of another runtime");
        return;
    }
    Activation& activation = runtime->GetActivation();
    if (activation.IsWalking()) {
        // The tree must not change under a running walk, so the move waits as a call. hadParent
        // tells the two null cases apart: a parent destroyed in the meantime drops the move, while
        // a null parent asked for still makes the object a root.
        activation.Defer(HierarchyKey(),
                         [self = Ref<GameObject>(this), target = Ref<GameObject>(parent),
                          hadParent = parent != nullptr, keepWorldPlacement] {
                             if (self && (target || !hadParent)) {
                                 self->SetParent(target.Get(), keepWorldPlacement);
                             }
                         });
        return;
    }
    // Tested only when no walk is running: with a move from A to B already waiting, a later call
    // back to A must wait too, although the parent is still A.
    if (parent_ == parent) {
        return;
    }
    // An object that becomes a root stays in its present scene; under a parent it joins the
    // parent's scene.
    Scene& scene = parent ? *parent->scene_ : *scene_;
    PlaceInScene(HierarchyKey(), TakeOut(HierarchyKey()), scene, parent, keepWorldPlacement);
    activation.Propagate(HierarchyKey(), *this);
}

bool GameObject::IsAncestorOf(const GameObject& other) const {
    for (const GameObject* object = other.parent_; object; object = object->parent_) {
        if (object == this) {
            return true;
        }
    }
    return false;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    // An empty path gives this object. "Arm/Hand" takes the first child named "Arm", then looks
    // for "Hand" among its children; if that fails, a second child named "Arm" is not tried.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->Name() == name) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The component gets its object before the additions and the activation hear of it.
    component->SetGameObject(HierarchyKey(), *this);
    Component& added = *component;
    components_.push_back(std::move(component));
    Runtime* runtime = GetRuntime();
    if (runtime) {
        runtime->GetAdditions(HierarchyKey()).NoteComponent(added);
    }
    if (runtime && activeInHierarchy_) {
        runtime->GetActivation().Attached(HierarchyKey(), added);
    }
}

void GameObject::SetSceneOfTree(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) {
        child->SetSceneOfTree(scene);
    }
}

GameObject& GameObject::PlaceInScene(HierarchyKey key, std::unique_ptr<GameObject> object,
                                     Scene& scene, GameObject* parent, bool keepWorldPlacement) {
    GameObject& placed = *object;
    // A whole subtree shares one scene, so a move within the same scene can skip the walk over it.
    if (placed.scene_ != &scene) {
        placed.SetSceneOfTree(&scene);
    }
    placed.parent_ = parent;
    placed.transform_.AttachTo(parent ? &parent->transform_ : nullptr, keepWorldPlacement);
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        scene.AddRoot(key, std::move(object));
    }
    scene.GetRuntime().GetAdditions(key).NoteObject(placed);
    return placed;
}

GameObject& GameObject::AddDetachedChild(HierarchyKey, std::unique_ptr<GameObject> child) {
    GameObject& added = *child;
    added.parent_ = this;
    added.transform_.AttachTo(&transform_, false);
    children_.push_back(std::move(child));
    return added;
}

std::unique_ptr<GameObject> GameObject::TakeOut(HierarchyKey key) {
    // parent_ and scene_ keep their old values here; PlaceInScene sets them when the object goes
    // back into a tree.
    return parent_ ? TakeFrom(parent_->children_, *this) : scene_->TakeRoot(key, *this);
}

std::unique_ptr<Component> GameObject::TakeOutComponent(HierarchyKey, Component& component) {
    return TakeFrom(components_, component);
}

}  // namespace Engine
