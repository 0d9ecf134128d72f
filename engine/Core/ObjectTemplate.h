#pragma once

#include <memory>
#include <string>

#include "engine/Core/GameObject.h"

namespace Engine {

// A detached object tree in memory from which Runtime::Instantiate makes copies (a car, a
// guest). Its objects belong to no scene and get no lifecycle callbacks; references between
// them point at the copies in every instance.
class ObjectTemplate {
public:
    explicit ObjectTemplate(std::string rootName);

    GameObject& Root() const { return *root_; }
    // Makes a detached child of `parent`, which must belong to this template.
    GameObject& CreateChild(GameObject& parent, std::string name);

private:
    std::unique_ptr<GameObject> root_;
};

}  // namespace Engine
