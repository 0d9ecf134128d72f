#pragma once

#include <memory>

#include "engine/Core/GameObject.h"

namespace Engine {

// Copies an object tree into a detached tree: names, active flags, local placement,
// components and their declared fields. References to objects inside the original tree are
// pointed at their copies; references to anything outside it are kept.
class TemplateCopier {
public:
    static std::unique_ptr<GameObject> Copy(const GameObject& original);
};

}  // namespace Engine
