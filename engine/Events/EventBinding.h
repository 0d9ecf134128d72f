#pragma once

#include <string>

#include "engine/Object/Object.h"

namespace Engine {

// One listener of an argument-less Event<> written in a scene file: when the event is raised,
// `method` (a method without arguments, listed by the component's VisitMethods) runs on the
// first component of type `component` on `object`. EventBinder turns bindings into listeners.
struct EventBinding {
    Ref<Object> object;     // the object, or one of its components (then its object counts)
    std::string component;  // registered, namespace-qualified type name
    std::string method;

    template <class Visitor>
    void Fields(Visitor& visitor) {
        visitor("object", object);
        visitor("component", component);
        visitor("method", method);
    }
};

}  // namespace Engine
