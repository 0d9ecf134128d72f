/*
 * Keeps a list of the components that want UI input held back and turns it into the state of one
 * event system. Adding and removing both edit the list and then call Apply, which works out the
 * state afresh from the whole list, so a source that leaves has nothing of its own to undo.
 */
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Services/Log.h"

namespace Utils::EventBlocker {

Engine::EventSystem* EventSystemIntreruption::EventSystem() {
    if (!_eventSystem) {
        _eventSystem = GetGameObject().GetComponent<Engine::EventSystem>();
    }
    return _eventSystem.Get();
}

void EventSystemIntreruption::Apply() {
    Engine::EventSystem* system = EventSystem();
    // The list keeps its change even without an event system; only the switching is skipped.
    if (!system) {
        Engine::Log::Error("EventSystemIntreruption on '" + GetGameObject().Name() +
                           "': no UI event system on its object");
        return;
    }
    // The one control every source leaves open, if there is one.
    Engine::Button* open = nullptr;
    bool blocksAll = false;
    for (const Source& source : _restrictionSources) {
        Engine::Button* except = source.except.Get();
        // With sources leaving buttons A, A and B open, `open` becomes A, stays A, and the third
        // source ends the loop with everything blocked.
        if (!source.leavesOneOpen || !except || (open && open != except)) {
            blocksAll = true;
            break;
        }
        open = except;
    }
    if (blocksAll) {
        system->SetEnabled(false);
        system->SetOnlyButton(nullptr);
        return;
    }
    // An empty list arrives here with `open` still null, which lifts the hold to one control as
    // well as switching the system on.
    system->SetOnlyButton(open);
    system->SetEnabled(true);
}

void EventSystemIntreruption::AddRestriction(Engine::Component* component, Engine::Button* except) {
    const auto listed =
        std::find_if(_restrictionSources.begin(), _restrictionSources.end(),
                     [component](const Source& s) { return s.component == component; });
    // A repeated request reuses its entry, so that one RemoveRestriction is enough to lift it.
    Source& source = listed != _restrictionSources.end()
                         ? *listed
                         : _restrictionSources.emplace_back(Source{component, {}, false});
    source.except = except;
    source.leavesOneOpen = except != nullptr;
    Apply();
}

void EventSystemIntreruption::RemoveRestriction(Engine::Component* component) {
    // A source destroyed without removing itself would otherwise block input for good.
    std::erase_if(_restrictionSources, [component](const Source& s) {
        return !s.component || s.component == component;
    });
    Apply();
}

bool EventSystemIntreruption::HasLiveRestriction() const {
    return std::any_of(_restrictionSources.begin(), _restrictionSources.end(),
                       [](const Source& source) { return source.component.Get() != nullptr; });
}

}  // namespace Utils::EventBlocker
