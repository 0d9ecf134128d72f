/*
 * Turns the frame's touches into calls on buttons, keeping one record per finger from the touch's
 * beginning to its end. Process first releases presses whose finger was lost, then handles the
 * touches in order: a beginning touch adds a record, and Release removes it and decides on the
 * click. Listeners run inside these calls and may come back in here, so records are stored before
 * a button is told of a press and removed before it is told of the release.
 */
#include "engine/UI/EventSystem.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Input/Input.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGraphic.h"
#include "engine/Services/Log.h"
#include "engine/UI/Button.h"
#include "engine/UI/UiHitTest.h"

namespace Engine {
namespace {

// Shared by all runtimes. Awake adds a system and the destructor removes it, so no pointer here
// outlives its system.
std::vector<EventSystem*>& AwakeSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

bool OfCurrentRuntime(const Component& component) {
    const Scene* scene = component.GetGameObject().GetScene();
    return scene && Runtime::HasCurrent() && &scene->GetRuntime() == &Runtime::Current();
}

}  // namespace

EventSystem::~EventSystem() {
    std::erase(AwakeSystems(), this);
}

EventSystem* EventSystem::Current() {
    for (EventSystem* system : AwakeSystems()) {
        if (!system->duplicate_ && OfCurrentRuntime(*system)) {
            return system;
        }
    }
    return nullptr;
}

bool EventSystem::IsOn() {
    const EventSystem* system = Current();
    return system && system->IsActive();
}

bool EventSystem::TakesAllInput() {
    const EventSystem* system = Current();
    return system && system->IsActive() && !system->onlyButtonSet_;
}

bool EventSystem::IsPointerOverUi(Vector2 screenPixel) {
    return IsOn() && UiHitTest::IsOverInteractive(screenPixel);
}

void EventSystem::ProcessFrame() {
    if (EventSystem* system = Current(); system && system->IsActive()) {
        system->Process();
    }
}

Button* EventSystem::ButtonOf(const CanvasGraphic* graphic) {
    if (!graphic) {
        return nullptr;
    }
    // A disabled button is passed over and the walk goes on, so an enabled one further up can
    // still take the touch.
    for (const GameObject* at = &graphic->GetGameObject(); at; at = at->Parent()) {
        for (Button* button : at->GetComponents<Button>()) {
            if (button->IsActiveAndEnabled()) {
                return button;
            }
        }
    }
    return nullptr;
}

void EventSystem::SetOnlyButton(Button* button) {
    // Kept apart from the reference: when the held button is destroyed, the reference becomes
    // empty but the hold stays, and Admits then refuses every button.
    onlyButtonSet_ = button != nullptr;
    onlyButton_ = button;
    if (!onlyButtonSet_) {
        return;
    }
    // Fingers are gathered first because Release erases from presses_, which would break a loop
    // over it.
    std::vector<int> others;
    for (const Press& press : presses_) {
        if (press.button.Get() != button) {
            others.push_back(press.finger);
        }
    }
    for (int finger : others) {
        Release(finger, false, {});
    }
}

bool EventSystem::Admits(const Button* button) const {
    return !onlyButtonSet_ || (onlyButton_ && onlyButton_.Get() == button);
}

void EventSystem::Awake() {
    // Asked before this system joins the list, so it cannot find itself. The duplicate mark is
    // never cleared: enabling the component later does not make it active, even when the first
    // system is gone.
    if (const EventSystem* first = Current()) {
        duplicate_ = true;
        Log::Error("a second UI event system, on '" + GetGameObject().Name() +
                   "' (the first is on '" + first->GetGameObject().Name() + "'): it stays off");
        SetEnabled(false);
    }
    AwakeSystems().push_back(this);
}

void EventSystem::OnDisable() {
    ReleaseAll();
}

void EventSystem::ReleaseAll() {
    std::vector<Press> presses;
    // Emptied before any listener runs, so a nested release finds nothing to release twice.
    // Refused presses are dropped silently, as their buttons never got PointerDown.
    presses.swap(presses_);
    for (const Press& press : presses) {
        if (Button* button = press.button.Get(); button && !press.refused) {
            button->PointerUp(false);
        }
    }
}

void EventSystem::Release(int finger, bool allowClick, Vector2 position) {
    auto found = std::find_if(presses_.begin(), presses_.end(),
                              [finger](const Press& p) { return p.finger == finger; });
    if (found == presses_.end()) {
        return;
    }
    // Copied out because the erase invalidates `found`.
    const Ref<Button> held = found->button;
    const bool refused = found->refused;
    presses_.erase(found);
    Button* button = held.Get();
    if (!button) {
        return;
    }
    // Without allowClick the hit test is skipped, so the empty position passed for lost presses is
    // never read.
    const bool click = allowClick && ButtonOf(UiHitTest::Raycast(position)) == button;
    if (refused) {
        if (click) {
            button->PointerRefused();
        }
        return;
    }
    button->PointerUp(click);
}

void EventSystem::Process() {
    std::vector<Touch> touches;
    for (std::size_t i = 0; i < Input::TouchCount(); ++i) {
        touches.push_back(Input::GetTouch(i));
    }
    // A press whose finger is gone without an end (input reset), or whose id a new touch
    // took, is lost: released without a click.
    std::vector<int> lost;
    for (const Press& press : presses_) {
        auto touch = std::find_if(touches.begin(), touches.end(),
                                  [&](const Touch& t) { return t.fingerId == press.finger; });
        // If finger 3 is held and a new touch begins as 3, the old press goes first; otherwise two
        // records would share the id and Release would find the older one.
        if (touch == touches.end() || touch->phase == TouchPhase::Began) {
            lost.push_back(press.finger);
        }
    }
    for (int finger : lost) {
        Release(finger, false, {});
    }
    // Listeners may switch the event system off or destroy buttons: ask again for each touch.
    for (const Touch& touch : touches) {
        // Once off, the rest of this frame's touches are dropped.
        if (!IsActive()) {
            return;
        }
        switch (touch.phase) {
            case TouchPhase::Began:
                if (Button* button = ButtonOf(UiHitTest::Raycast(touch.position));
                    button && button->IsInteractable() && Admits(button)) {
                    // Recorded before PointerDown, so a Pressed listener that switches the system
                    // off or holds it to another button releases this press too.
                    presses_.push_back({touch.fingerId, button});
                    button->PointerDown();
                } else if (button && button->RefusesPresses() && Admits(button)) {
                    presses_.push_back({touch.fingerId, button, true});
                }
                break;
            case TouchPhase::Ended:
                Release(touch.fingerId, true, touch.position);
                break;
            case TouchPhase::Canceled:
                Release(touch.fingerId, false, touch.position);
                break;
            // Movement changes nothing: a finger may slide off the button and back, and only where
            // it ends decides the click.
            default:
                break;
        }
    }
}

}  // namespace Engine
