/*
 * Builds objects on their own, places them in a scene and then runs their activation. The order
 * matters: Propagate follows PlaceInScene, so activation finds the object already under its parent
 * or among the roots. A parent in no scene is refused before anything is built, so that throw
 * leaves the scenes as they were.
 */
#include "engine/Core/ObjectTree.h"

#include <memory>
#include <stdexcept>

#include "engine/Core/Activation.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneList.h"
#include "engine/Core/TemplateCopier.h"

namespace Engine {

GameObject& ObjectTree::Create(std::string name, GameObject* parent) {
    if (!parent) {
        return Create(std::move(name), scenes_.ActiveOrNew());
    }
    if (!parent->GetScene()) {
        throw std::logic_error("CreateObject: the parent '" + parent->Name() +
                               "' is not in a scene; use ObjectTemplate::CreateChild");
    }
    GameObject& added =
        GameObject::PlaceInScene(HierarchyKey(), std::make_unique<GameObject>(std::move(name)),
                                 *parent->GetScene(), parent, false);
    activation_.Propagate(HierarchyKey(), added);
    return added;
}

GameObject& ObjectTree::Create(std::string name, Scene& scene) {
    GameObject& added = GameObject::PlaceInScene(
        HierarchyKey(), std::make_unique<GameObject>(std::move(name)), scene, nullptr, false);
    activation_.Propagate(HierarchyKey(), added);
    return added;
}

GameObject& ObjectTree::Instantiate(const GameObject& original, const Vector3& position,
                                    const Quaternion& rotation, GameObject* parent) {
    if (parent && !parent->GetScene()) {
        throw std::logic_error("Instantiate: the parent '" + parent->Name() +
                               "' is not in a scene");
    }
    std::unique_ptr<GameObject> copy = TemplateCopier::Copy(original);
    // The copy has no parent yet, so these world values become its local ones and replace the
    // placement taken from the original.
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(rotation);
    // Chosen after copying, because ActiveOrNew may add a scene: a throw from Copy leaves no new
    // one behind.
    Scene& scene = parent ? *parent->GetScene() : scenes_.ActiveOrNew();
    GameObject& added =
        GameObject::PlaceInScene(HierarchyKey(), std::move(copy), scene, parent, parent != nullptr);
    activation_.Propagate(HierarchyKey(), added);
    return added;
}

}  // namespace Engine
