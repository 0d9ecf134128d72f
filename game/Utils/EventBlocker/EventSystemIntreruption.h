#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Object/Object.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "game/Core/Singleton/Singleton.h"

namespace Utils::EventBlocker {

// Blocks all UI input while at least one component asks for it: the UI event system on the
// same object is off exactly while _restrictionSources is not empty (as long as nothing else
// switches it). Taps on the world, which the game ray-casts itself, still work. Callers pass
// themselves, so a caller's request counts once however often it repeats it.
//
// A source may leave one control open (the tutorial's framed button): while every source
// leaves the same control open, the event system stays on but holds its touches to that
// control, and the back key and camera drags wait too; two sources leaving different controls
// open, or one whose control is gone, block everything.
class EventSystemIntreruption : public Core::Singleton::Singleton<EventSystemIntreruption> {
public:
    // The event system on this object, looked up on first use; nullptr without one.
    Engine::EventSystem* EventSystem();

    // Appends `component` (unless listed) and switches the event system off, or holds it to
    // `except` when that is given. A listed component keeps its place and takes the new
    // `except` (nullptr: it blocks everything again).
    void AddRestriction(Engine::Component* component, Engine::Button* except = nullptr);
    // Removes `component` (and any listed source destroyed since); with none left, switches
    // the event system on, also for a component that never asked.
    void RemoveRestriction(Engine::Component* component);

    bool IsRestricted() const { return !_restrictionSources.empty(); }
    // Whether a source that asked is still alive (a block without one is held by nobody).
    bool HasLiveRestriction() const;

private:
    struct Source {
        Engine::Ref<Engine::Component> component;
        Engine::Ref<Engine::Button> except;
        bool leavesOneOpen = false;
    };

    // Switches the event system to what the listed sources ask.
    void Apply();

    Engine::Ref<Engine::EventSystem> _eventSystem;
    std::vector<Source> _restrictionSources;
};

}  // namespace Utils::EventBlocker
