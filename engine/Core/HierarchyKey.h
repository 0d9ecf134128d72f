#pragma once

namespace Engine {

// Opens the functions of GameObject, Component and Scene that keep the object tree and the
// lifecycle state consistent (each takes a key as its first argument) to the parts of the
// runtime listed here, and to nothing else: only they can make a key.
class HierarchyKey {
    HierarchyKey() = default;

    friend class Activation;
    friend class ComponentUpdates;
    friend class DestroyQueue;
    friend class GameObject;
    friend class ObjectTemplate;
    friend class ObjectTree;
    friend class SceneList;
};

}  // namespace Engine
