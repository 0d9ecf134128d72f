/*
 * Keeps a list of the components that want UI input off and switches the event system as that list
 * fills and empties. The list holds each component once and keeps no count, so one
 * RemoveRestriction undoes any number of AddRestriction calls made with the same pointer.
 */
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Services/Log.h"

namespace Utils::EventBlocker {

Engine::EventSystem* EventSystemIntreruption::EventSystem() {
    // A failed lookup is tried again on the next call; a found system is kept.
    if (!_eventSystem) {
        _eventSystem = GetGameObject().GetComponent<Engine::EventSystem>();
    }
    return _eventSystem.Get();
}

void EventSystemIntreruption::SetEventSystemOn(bool on) {
    if (Engine::EventSystem* system = EventSystem()) {
        system->SetEnabled(on);
    } else {
        Engine::Log::Error("EventSystemIntreruption on '" + GetGameObject().Name() +
                           "': no UI event system on its object");
    }
}

void EventSystemIntreruption::AddRestriction(Engine::Component* component) {
    const bool listed = std::any_of(
        _restrictionSources.begin(), _restrictionSources.end(),
        [component](const Engine::Ref<Engine::Component>& s) { return s == component; });
    if (listed) {
        return;
    }
    _restrictionSources.emplace_back(component);
    SetEventSystemOn(false);
}

void EventSystemIntreruption::RemoveRestriction(Engine::Component* component) {
    // A source destroyed without removing itself would otherwise block input for good.
    std::erase_if(_restrictionSources, [component](const Engine::Ref<Engine::Component>& s) {
        // With A and B listed and B destroyed, removing A drops both and input comes back.
        return !s || s == component;
    });
    if (_restrictionSources.empty()) {
        SetEventSystemOn(true);
    }
}

}  // namespace Utils::EventBlocker
