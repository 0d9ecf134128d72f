#pragma once

#include <cstdint>

#include "engine/Core/TypeRegistry.h"

namespace Core::DublicatedComponentsSolver::Interface {

// One candidate of a group of components of which only one may be on at a time.
class IDuplicatedComponentRegister {
public:
    virtual ~IDuplicatedComponentRegister() = default;

    // The group: the type of the component this candidate stands for.
    virtual Engine::Type GetClassType() const = 0;
    // Higher wins.
    virtual int32_t GetPriority() const = 0;
    virtual void EnableComponent() = 0;
    virtual void DisableComponent() = 0;
};

}  // namespace Core::DublicatedComponentsSolver::Interface
