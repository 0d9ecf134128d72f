#include "engine/Core/GameObject.h"

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Services/Log.h"

namespace Engine {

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
    runtime->Propagate(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPlacement) {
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
        auto& siblings = parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == this) {
                std::unique_ptr<GameObject> self = std::move(*it);
                siblings.erase(it);
                parent->children_.push_back(std::move(self));
                break;
            }
        }
        parent_ = parent;
        transform_.AttachTo(&parent->transform_, keepWorldPlacement);
        return;
    }
    if (parent && parent->GetRuntime() != runtime) {
        Log::Error("cannot move '" + name_ + "' under an object of another runtime");
        return;
    }
    if (runtime->IsWalkingHierarchy()) {
        runtime->Defer([self = Ref<GameObject>(this), target = Ref<GameObject>(parent),
                        hadParent = parent != nullptr, keepWorldPlacement] {
            if (self && (target || !hadParent)) {
                self->SetParent(target.Get(), keepWorldPlacement);
            }
        });
        return;
    }
    runtime->MoveObject(*this, parent, keepWorldPlacement);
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
    component->gameObject_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    Runtime* runtime = GetRuntime();
    if (!runtime || !activeInHierarchy_) {
        return;
    }
    runtime->EnterWalk();
    if (!added.awoken_) {
        added.awoken_ = true;
        added.Awake();
    }
    runtime->RefreshComponent(added);
    runtime->LeaveWalk();
}

}  // namespace Engine
