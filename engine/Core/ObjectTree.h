#pragma once

#include <string>

namespace Engine {

class Activation;
class GameObject;
struct Quaternion;
class Scene;
class SceneList;
struct Vector3;

// Puts new objects into the scenes: made empty, or copied from a template's root or any
// object. Each one is activated as soon as it is in place. Owned by the runtime. Main thread
// only.
class ObjectTree {
public:
    ObjectTree(SceneList& scenes, Activation& activation)
        : scenes_(scenes), activation_(activation) {}
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // Under `parent`, or a root of the active scene (made when there is none). Throws
    // std::logic_error for a parent in no scene.
    GameObject& Create(std::string name, GameObject* parent);
    GameObject& Create(std::string name, Scene& scene);
    // A copy of `original` with its components, their fields and its children; references
    // inside the copied tree point at the copies, references outside it stay. Placed at the
    // world `position` and `rotation`, under `parent` or as a root of the active scene.
    // Throws std::logic_error for a parent in no scene.
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, GameObject* parent);

private:
    SceneList& scenes_;
    Activation& activation_;
};

}  // namespace Engine
