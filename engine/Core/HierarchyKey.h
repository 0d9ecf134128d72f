#pragma once

namespace Engine {

// Opens the functions of GameObject, Component, Scene and Activation that keep the object tree
// and the lifecycle state consistent (each takes a key as its first argument) to the classes
// listed here, and to no game code: only they can make a key.
class HierarchyKey {
    HierarchyKey() = default;

    friend class Activation;
    friend class Component;
    friend class ComponentUpdates;
    friend class DestroyQueue;
    friend class GameObject;
    friend class ObjectTemplate;
    friend class ObjectTree;
    friend class Runtime;
    friend class SceneList;
};

}  // namespace Engine
