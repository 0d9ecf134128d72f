/*
 * Builds an object tree outside the scenes; a new child is handed straight to the parent given.
 */
#include "engine/Core/ObjectTemplate.h"

namespace Engine {

ObjectTemplate::ObjectTemplate(std::string rootName)
    : root_(std::make_unique<GameObject>(std::move(rootName))) {}

GameObject& ObjectTemplate::CreateChild(GameObject& parent, std::string name) {
    return parent.AddDetachedChild(HierarchyKey(), std::make_unique<GameObject>(std::move(name)));
}

}  // namespace Engine
