#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Object/Object.h"
#include "engine/UI/EventSystem.h"
#include "game/Core/Singleton/Singleton.h"

namespace Utils::EventBlocker {

// Blocks all UI input while at least one component asks for it: the UI event system on the
// same object is off exactly while _restrictionSources is not empty (as long as nothing else
// switches it). Taps on the world, which the game ray-casts itself, still work. Callers pass
// themselves, so a caller's request counts once however often it repeats it.
class EventSystemIntreruption : public Core::Singleton::Singleton<EventSystemIntreruption> {
public:
    // The event system on this object, looked up on first use; nullptr without one.
    Engine::EventSystem* EventSystem();

    // Appends `component` (unless listed) and switches the event system off.
    void AddRestriction(Engine::Component* component);
    // Removes `component` (and any listed source destroyed since); with none left, switches
    // the event system on, also for a component that never asked.
    void RemoveRestriction(Engine::Component* component);

    bool IsRestricted() const { return !_restrictionSources.empty(); }

private:
    void SetEventSystemOn(bool on);

    Engine::Ref<Engine::EventSystem> _eventSystem;
    std::vector<Engine::Ref<Engine::Component>> _restrictionSources;
};

}  // namespace Utils::EventBlocker
