#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Events/Event.h"

namespace Engine {

class Component;

// Turns the scene bindings of an argument-less event into listeners. Scene loading and
// template copies call it once the bindings are set; code that changes Bindings() calls it
// again. Main thread only.
class EventBinder {
public:
    struct Problem {
        std::size_t index;    // in Bindings()
        std::string message;  // names the object, the component type and the method
    };

    // Replaces the listeners made from earlier bindings with one listener per binding that
    // resolves: it calls the method on the component, and is skipped once that component is
    // destroyed. A binding that does not resolve (no object, an unknown type, no such
    // component on the object, a method its type does not list) adds nothing and is reported.
    static std::vector<Problem> Bind(Event<>& event);

    // The names the component's VisitMethods lists, in order.
    static std::vector<std::string> MethodNames(Component& component);
};

}  // namespace Engine
