#include "engine/Core/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Core/TemplateCopier.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/TaskScheduler.h"

namespace Engine {
namespace {

Runtime* current = nullptr;

// A callback can flip an object's state back while it is being changed; past this many
// corrections in one call the object is left as it is and the loop is reported.
constexpr int kMaxActivationPasses = 8;

bool ParentActive(const GameObject& object) {
    if (object.Parent()) {
        return object.Parent()->ActiveInHierarchy();
    }
    return object.GetScene() && object.GetScene()->IsLoaded();
}

void SetSceneRecursive(GameObject& object, Scene* scene, auto& setter) {
    setter(object, scene);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SetSceneRecursive(object.Child(i), scene, setter);
    }
}

}  // namespace

Runtime::Runtime()
    : tasks_(std::make_unique<TaskScheduler>()),
      taskScope_(std::make_unique<TaskScheduler::Scope>(*tasks_)) {
    // Delays started in an update count from this frame's clock, not the last task step's.
    tasks_->SetClock([this] { return clock_.Time(); });
    static std::uint64_t serials = 0;
    serial_ = ++serials;
    previous_ = current;
    current = this;
}

Runtime::~Runtime() {
    EnterWalk();
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Scene& scene = **it;
        while (!scene.roots_.empty()) {
            DestroyNow(*scene.roots_.back());
        }
    }
    walkDepth_ = 0;
    deferred_.clear();
    scenes_.clear();
    taskScope_.reset();
    tasks_.reset();
    current = previous_;
}

Runtime& Runtime::Current() {
    if (!current) {
        throw std::logic_error("no engine runtime exists");
    }
    return *current;
}

bool Runtime::HasCurrent() {
    return current != nullptr;
}

// --- Frame loop ---------------------------------------------------------------------------

void Runtime::RunFrame(double elapsedSeconds) {
    clock_.Advance(elapsedSeconds);
    const float dt = clock_.DeltaTime();
    RunSystems(FramePhase::Input, dt);
    RunStarts();
    RunSystems(FramePhase::Start, dt);
    RunUpdates(updates_, false, dt);
    RunSystems(FramePhase::Update, dt);
    tasks_->RunFrame(clock_.Time());
    RunSystems(FramePhase::Tasks, dt);
    RunSystems(FramePhase::Animate, dt);
    RunUpdates(lateUpdates_, true, dt);
    RunSystems(FramePhase::Late, dt);
    RunSystems(FramePhase::Render, dt);
    FlushDestroyed();
    Compact(updates_, false);
    Compact(lateUpdates_, true);
    std::erase_if(systems_, [](const System& system) { return !system.run; });
}

Runtime::SystemId Runtime::AddSystem(FramePhase phase, std::function<void(float)> system) {
    SystemId id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(system)});
    return id;
}

void Runtime::RemoveSystem(SystemId id) {
    for (System& system : systems_) {
        if (system.id == id) {
            system.run = nullptr;  // erased at the end of the frame; the list may be walked now
        }
    }
}

void Runtime::RunSystems(FramePhase phase, float deltaTime) {
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (systems_[i].phase == phase && systems_[i].run) {
            auto run = systems_[i].run;  // the system may remove itself
            run(deltaTime);
        }
    }
}

void Runtime::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (const Ref<Component>& entry : batch) {
            Component* component = entry.Get();
            if (!component) {
                continue;
            }
            component->startQueued_ = false;
            if (component->started_ || !component->enabledInScene_ ||
                component->IsBeingDestroyed()) {
                continue;
            }
            component->started_ = true;
            component->Start();
        }
    }
}

void Runtime::RunUpdates(std::vector<Component*>& list, bool late, float deltaTime) {
    // Components enabled during the walk are appended and first run next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component || !component->started_) {
            continue;
        }
        if (late) {
            component->LateUpdate(deltaTime);
            if (component->noLateUpdate_ && list[i] == component) {
                list[i] = nullptr;
                component->lateUpdateSlot_ = Component::kNoSlot;
            }
        } else {
            component->Update(deltaTime);
            if (component->noUpdate_ && list[i] == component) {
                list[i] = nullptr;
                component->updateSlot_ = Component::kNoSlot;
            }
        }
    }
}

void Runtime::Compact(std::vector<Component*>& list, bool late) {
    std::size_t kept = 0;
    for (Component* component : list) {
        if (component) {
            (late ? component->lateUpdateSlot_ : component->updateSlot_) = kept;
            list[kept++] = component;
        }
    }
    list.resize(kept);
}

// --- Lifecycle ------------------------------------------------------------------------------

void Runtime::Propagate(GameObject& object) {
    EnterWalk();
    for (int pass = 0;; ++pass) {
        const bool desired = object.activeSelf_ && !object.dying_ && ParentActive(object);
        if (desired == object.activeInHierarchy_) {
            break;
        }
        if (pass == kMaxActivationPasses) {
            Log::Error("activation of '" + object.Name() +
                       "' keeps being reversed by its own callbacks; left as it is");
            break;
        }
        object.activeInHierarchy_ = desired;
        // Indices, not iterators: callbacks may add components and children, which are
        // activated by their own creation and need no visit here.
        const std::size_t componentCount = object.components_.size();
        const std::size_t childCount = object.children_.size();
        if (desired) {
            for (std::size_t i = 0; i < componentCount && object.activeInHierarchy_; ++i) {
                Component& component = *object.components_[i];
                if (!component.awoken_) {
                    component.awoken_ = true;
                    component.Awake();
                }
            }
            for (std::size_t i = 0; i < componentCount; ++i) {
                RefreshComponent(*object.components_[i]);
            }
            for (std::size_t i = 0; i < childCount && i < object.children_.size(); ++i) {
                Propagate(*object.children_[i]);
            }
        } else {
            for (std::size_t i = 0; i < childCount && i < object.children_.size(); ++i) {
                Propagate(*object.children_[i]);
            }
            for (std::size_t i = 0; i < componentCount; ++i) {
                RefreshComponent(*object.components_[i]);
            }
        }
    }
    LeaveWalk();
}

void Runtime::RefreshComponent(Component& component) {
    const bool should = component.enabled_ && component.gameObject_->activeInHierarchy_;
    if (should == component.enabledInScene_) {
        return;
    }
    component.enabledInScene_ = should;
    if (should) {
        if (!component.awoken_) {
            component.awoken_ = true;
            component.Awake();
        }
        Enlist(component);
        component.OnEnable();
    } else {
        Delist(component);
        component.OnDisable();
    }
}

void Runtime::Enlist(Component& component) {
    if (component.IsBeingDestroyed()) {
        return;
    }
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        startQueue_.emplace_back(&component);
    }
    if (!component.noUpdate_ && component.updateSlot_ == Component::kNoSlot) {
        component.updateSlot_ = updates_.size();
        updates_.push_back(&component);
    }
    if (!component.noLateUpdate_ && component.lateUpdateSlot_ == Component::kNoSlot) {
        component.lateUpdateSlot_ = lateUpdates_.size();
        lateUpdates_.push_back(&component);
    }
}

void Runtime::Delist(Component& component) {
    if (component.updateSlot_ != Component::kNoSlot) {
        updates_[component.updateSlot_] = nullptr;
        component.updateSlot_ = Component::kNoSlot;
    }
    if (component.lateUpdateSlot_ != Component::kNoSlot) {
        lateUpdates_[component.lateUpdateSlot_] = nullptr;
        component.lateUpdateSlot_ = Component::kNoSlot;
    }
}

void Runtime::Defer(std::function<void()> change) {
    deferred_.push_back(std::move(change));
}

void Runtime::LeaveWalk() {
    if (--walkDepth_ > 0) {
        return;
    }
    while (!deferred_.empty()) {
        std::vector<std::function<void()>> batch;
        batch.swap(deferred_);
        for (auto& change : batch) {
            change();
        }
    }
}

// --- Scenes ---------------------------------------------------------------------------------

Scene& Runtime::CreateScene(std::string name, int buildIndex, bool loaded) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    Scene& scene = *scenes_.back();
    scene.loaded_ = loaded;
    if (!activeScene_) {
        activeScene_ = &scene;
    }
    return scene;
}

void Runtime::FinishLoading(Scene& scene) {
    if (scene.loaded_) {
        return;
    }
    scene.loaded_ = true;
    ++sceneGeneration_;
    EnterWalk();
    const std::size_t count = scene.roots_.size();
    for (std::size_t i = 0; i < count && i < scene.roots_.size(); ++i) {
        Propagate(*scene.roots_[i]);
    }
    LeaveWalk();
}

void Runtime::UnloadScene(Scene& scene) {
    if (std::find(unloadQueue_.begin(), unloadQueue_.end(), &scene) == unloadQueue_.end()) {
        unloadQueue_.push_back(&scene);
        for (auto& root : scene.roots_) {
            MarkDestroyRequested(*root);
        }
    }
}

Scene* Runtime::FindScene(int buildIndex) const {
    for (const auto& scene : scenes_) {
        if (scene->BuildIndex() == buildIndex) {
            return scene.get();
        }
    }
    return nullptr;
}

void Runtime::SetActiveScene(Scene& scene) {
    activeScene_ = &scene;
}

// --- Objects --------------------------------------------------------------------------------

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    if (!parent) {
        if (!activeScene_) {
            CreateScene("Untitled");
        }
        return CreateObject(std::move(name), *activeScene_);
    }
    if (!parent->scene_) {
        throw std::logic_error("CreateObject: the parent '" + parent->Name() +
                               "' is not in a scene; use ObjectTemplate::CreateChild");
    }
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& added = *object;
    added.scene_ = parent->scene_;
    added.parent_ = parent;
    added.transform_.AttachTo(&parent->transform_, false);
    parent->children_.push_back(std::move(object));
    Propagate(added);
    return added;
}

GameObject& Runtime::CreateObject(std::string name, Scene& scene) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& added = *object;
    AttachRoot(std::move(object), scene);
    return added;
}

void Runtime::AttachRoot(std::unique_ptr<GameObject> object, Scene& scene) {
    GameObject& added = *object;
    auto setScene = [](GameObject& o, Scene* s) { o.scene_ = s; };
    SetSceneRecursive(added, &scene, setScene);
    scene.roots_.push_back(std::move(object));
    Propagate(added);
}

GameObject& Runtime::Instantiate(const GameObject& original, GameObject* parent) {
    return Instantiate(original, original.GetTransform().Position(),
                       original.GetTransform().Rotation(), parent);
}

GameObject& Runtime::Instantiate(const GameObject& original, const Vector3& position,
                                 const Quaternion& rotation, GameObject* parent) {
    if (parent && !parent->scene_) {
        throw std::logic_error("Instantiate: the parent '" + parent->Name() +
                               "' is not in a scene");
    }
    std::unique_ptr<GameObject> copy = TemplateCopier::Copy(original);
    GameObject& added = *copy;
    added.transform_.SetPosition(position);
    added.transform_.SetRotation(rotation);
    if (!parent) {
        if (!activeScene_) {
            CreateScene("Untitled");
        }
        AttachRoot(std::move(copy), *activeScene_);
        return added;
    }
    auto setScene = [](GameObject& o, Scene* s) { o.scene_ = s; };
    SetSceneRecursive(added, parent->scene_, setScene);
    added.parent_ = parent;
    added.transform_.AttachTo(&parent->transform_, true);
    parent->children_.push_back(std::move(copy));
    Propagate(added);
    return added;
}

void Runtime::MoveObject(GameObject& object, GameObject* parent, bool keepWorldPlacement) {
    if (object.parent_ == parent) {
        return;
    }
    auto& from = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(),
                           [&](const auto& owned) { return owned.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    Scene* scene = parent ? parent->scene_ : object.scene_;
    if (scene != object.scene_) {
        auto setScene = [](GameObject& o, Scene* s) { o.scene_ = s; };
        SetSceneRecursive(object, scene, setScene);
    }
    object.parent_ = parent;
    object.transform_.AttachTo(parent ? &parent->transform_ : nullptr, keepWorldPlacement);
    (parent ? parent->children_ : scene->roots_).push_back(std::move(owned));
    Propagate(object);
}

void Runtime::MarkDestroyRequested(GameObject& object) {
    object.Life()->destroyRequested = true;
    for (auto& component : object.components_) {
        component->Life()->destroyRequested = true;
        Delist(*component);
    }
    for (auto& child : object.children_) {
        MarkDestroyRequested(*child);
    }
}

void Runtime::Destroy(GameObject& object) {
    if (!object.scene_) {
        Log::Error("cannot destroy '" + object.Name() + "': it belongs to no scene");
        return;
    }
    if (object.IsBeingDestroyed()) {
        return;
    }
    MarkDestroyRequested(object);
    destroyQueue_.emplace_back(&object);
}

void Runtime::Destroy(Component& component) {
    if (component.IsBeingDestroyed()) {
        return;
    }
    if (!component.gameObject_->scene_) {
        Log::Error("cannot destroy a component of '" + component.gameObject_->Name() +
                   "': it belongs to no scene");
        return;
    }
    component.Life()->destroyRequested = true;
    Delist(component);
    destroyQueue_.emplace_back(&component);
}

void Runtime::FlushDestroyed() {
    EnterWalk();
    while (!destroyQueue_.empty() || !unloadQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (const Ref<Object>& entry : batch) {
            Object* target = entry.GetObject();
            if (!target) {
                continue;  // went with its parent
            }
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                DestroyNow(*object);
            } else {
                DestroyComponentNow(*static_cast<Component*>(target));
            }
        }
        std::vector<Scene*> unloads;
        unloads.swap(unloadQueue_);
        for (Scene* scene : unloads) {
            while (!scene->roots_.empty()) {
                DestroyNow(*scene->roots_.back());
            }
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](const auto& owned) { return owned.get() == scene; });
            std::unique_ptr<Scene> owned = std::move(*it);
            scenes_.erase(it);
            ++sceneGeneration_;
            if (activeScene_ == scene) {
                activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
            }
        }
    }
    LeaveWalk();
}

void Runtime::DestroyNow(GameObject& object) {
    object.dying_ = true;
    MarkDestroyRequested(object);
    Propagate(object);  // OnDisable, children first
    CallOnDestroy(object);
    ForgetTasks(object);
    auto& from = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(),
                           [&](const auto& owned) { return owned.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    owned.reset();
}

void Runtime::CallOnDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        CallOnDestroy(*object.children_[i]);
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.awoken_) {
            component.awoken_ = false;  // once only, also if a callback destroys it again
            component.OnDestroy();
        }
    }
}

void Runtime::ForgetTasks(GameObject& object) {
    for (auto& child : object.children_) {
        ForgetTasks(*child);
    }
    for (auto& component : object.components_) {
        tasks_->OnOwnerDestroyed(*component->Life());
    }
    tasks_->OnOwnerDestroyed(*object.Life());
}

void Runtime::DestroyComponentNow(Component& component) {
    if (component.enabledInScene_) {
        component.enabledInScene_ = false;
        Delist(component);
        component.OnDisable();
    }
    if (component.awoken_) {
        component.awoken_ = false;
        component.OnDestroy();
    }
    tasks_->OnOwnerDestroyed(*component.Life());
    auto& list = component.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

// --- Lookup ---------------------------------------------------------------------------------

namespace {

template <class Visit>
bool WalkObjects(const GameObject& object, Visit& visit) {
    if (visit(object)) {
        return true;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (WalkObjects(object.Child(i), visit)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Component* Runtime::FindFirstComponent(bool (*match)(const Component&)) const {
    Component* found = nullptr;
    auto visit = [&](const GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            if (match(object.ComponentAt(i))) {
                found = &object.ComponentAt(i);
                return true;
            }
        }
        return false;
    };
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            if (WalkObjects(*root, visit)) {
                return found;
            }
        }
    }
    return nullptr;
}

void Runtime::ForEachComponent(const std::function<void(Component&)>& each) const {
    auto visit = [&](const GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            each(object.ComponentAt(i));
        }
        return false;
    };
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            WalkObjects(*root, visit);
        }
    }
}

GameObject* Runtime::FindObject(std::string_view name) const {
    const GameObject* found = nullptr;
    auto visit = [&](const GameObject& object) {
        if (object.Name() == name) {
            found = &object;
            return true;
        }
        return false;
    };
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            if (WalkObjects(*root, visit)) {
                return const_cast<GameObject*>(found);
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
