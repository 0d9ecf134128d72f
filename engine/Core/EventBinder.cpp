/*
 * Turns the bindings stored in an event into live listeners. For each one, Bind finds the object,
 * then the component type, then the component on that object, then the method, and stops at the
 * first step that fails. A failure is recorded with the binding's index and does not keep the
 * others from being bound.
 */
#include "engine/Core/EventBinder.h"

#include <functional>
#include <optional>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/MethodVisitor.h"
#include "engine/Core/TypeRegistry.h"

namespace Engine {
namespace {

// Is handed each method a component offers: it notes every name, for the error text, and keeps the
// call of the first one that matches.
class MethodFinder final : public MethodVisitor {
public:
    explicit MethodFinder(std::string_view wanted) : wanted_(wanted) {}
    void Visit(std::string_view name, std::function<void()> call) override {
        names.emplace_back(name);
        if (name == wanted_ && !found) {
            found = std::move(call);
        }
    }
    std::vector<std::string> names;
    std::function<void()> found;

private:
    std::string_view wanted_;
};

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::vector<std::string> EventBinder::MethodNames(Component& component) {
    MethodFinder finder("");
    component.VisitMethods(finder);
    return finder.names;
}

std::vector<EventBinder::Problem> EventBinder::Bind(Event<>& event) {
    std::vector<Problem> problems;
    std::vector<Event<>::Id> listeners;
    const std::vector<EventBinding>& bindings = event.Bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const EventBinding& binding = bindings[i];
        auto fail = [&](std::string message) { problems.push_back({i, std::move(message)}); };
        Object* named = binding.object.GetObject();
        GameObject* object = dynamic_cast<GameObject*>(named);
        // A reference to a component stands for its object. The target is still chosen by type
        // below, so with two components of that type the first is bound, even if the reference
        // names the second.
        if (auto* component = dynamic_cast<Component*>(named)) {
            object = &component->GetGameObject();
        }
        if (!object) {
            fail("the binding names no object (\"object\": {\"ref\": \"id\"})");
            continue;
        }
        const ComponentType* type = TypeRegistry::Find(binding.component);
        if (!type) {
            fail("unknown component type '" + binding.component + "' for method '" +
                 binding.method + "' on '" + object->Name() + "'");
            continue;
        }
        Component* target = nullptr;
        for (std::size_t c = 0; c < object->ComponentCount() && !target; ++c) {
            if (type->isInstance(object->ComponentAt(c))) {
                target = &object->ComponentAt(c);
            }
        }
        if (!target) {
            fail("object '" + object->Name() + "' has no " + binding.component + " for method '" +
                 binding.method + "'");
            continue;
        }
        MethodFinder finder(binding.method);
        target->VisitMethods(finder);
        if (!finder.found) {
            fail("no method '" + binding.method + "' on " + binding.component + " of object '" +
                 object->Name() + "' (its methods: " + Joined(finder.names) + ")");
            continue;
        }
        // Takes the call out of the finder, which is not used again after this.
        listeners.push_back(event.Add(target, std::move(finder.found)));
    }
    // Reached with problems too: if binding 0 fails and binding 1 resolves, one listener id is
    // handed over and one problem with index 0 is returned.
    event.ReplaceBoundListeners(std::move(listeners));
    return problems;
}

}  // namespace Engine
