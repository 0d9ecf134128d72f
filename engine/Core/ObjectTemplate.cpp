#include "engine/Core/ObjectTemplate.h"

namespace Engine {

ObjectTemplate::ObjectTemplate(std::string rootName)
    : root_(std::make_unique<GameObject>(std::move(rootName))) {}

GameObject& ObjectTemplate::CreateChild(GameObject& parent, std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& added = *child;
    added.parent_ = &parent;
    added.GetTransform().AttachTo(&parent.GetTransform(), false);
    parent.children_.push_back(std::move(child));
    return added;
}

}  // namespace Engine
