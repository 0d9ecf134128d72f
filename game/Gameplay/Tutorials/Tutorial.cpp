/*
 * Plays the two tutorial scripts one after the other by polling the game's state between awaited
 * steps. Each script picks its area, checks that it can be taught and passes it to TeachArea,
 * which moves the camera, circles the area, waits for the upgrade panel, frames its button and
 * counts the presses. The press counter is the link between the panel's event and the waiting
 * coroutine. The input restriction is keyed by this object and stays held from the first script
 * into the second, and the area colliders are restored only after both.
 */
#include "game/Gameplay/Tutorials/Tutorial.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Waits.h"
#include "engine/Tween/Easing.h"
#include "engine/UI/Button.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"

namespace Gameplay::Tutorials {
namespace {

constexpr float kLookDuration = 0.5f;         // [s] the camera's glide to the area
constexpr int kPanelSettleMs = 500;           // the panel's fade-in before the button is framed
constexpr int kAfterCloseMs = 1000;           // the panel's fade-out and the camera's zoom-out
const Engine::Vector2 kCircleSize{100, 100};  // [canvas units]
const Engine::Vector2 kButtonFrameSize{400, 168};  // [canvas units]
// [s] the cheer at the end stays over the panel's fade-out and the camera's zoom-out.
constexpr float kCheerSeconds = 1.8f;

// Null when the area has no collider; callers check for that.
Engine::Collider* ColliderOf(const Upgrades::UpgradableArea& area) {
    return area.GetGameObject().GetComponent<Engine::Collider>();
}

}  // namespace

void Tutorial::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_controller", _controller);
    visitor("_game", _game);
    visitor("_upgradePanel", _upgradePanel);
    visitor("_cameraPinchZoom", _cameraPinchZoom);
    visitor("_tapRoomWords", _tapRoomWords);
    visitor("_upgradeRoomWords", _upgradeRoomWords);
    visitor("_tapEnergyWords", _tapEnergyWords);
    visitor("_upgradeEnergyWords", _upgradeEnergyWords);
    visitor("_doneWords", _doneWords);
}

Engine::Task<void> Tutorial::PlayTutorialAsync() {
    Engine::Log::Info("tutorial: playing");
    // Clears whatever highlight is still showing, so the scripts start from a blank overlay.
    if (_controller) {
        _controller->Hide();
    }
    if (_cameraPinchZoom) {
        _cameraPinchZoom->Deactivate();
    }
    // The room script returns with input still blocked, so there is no moment between the scripts
    // in which the player could open something else.
    co_await PlayRoomTutorialAsync();
    co_await PlayEnergyTutorial();
    // The energy script lifts the block at its end; a skipped one must not leave it held.
    Unblock();
    if (_cameraPinchZoom) {
        _cameraPinchZoom->Activate();
    }
    // TeachArea leaves only its own area's collider enabled, so without this the other areas would
    // stay deaf to taps.
    EnableAllAreas();
    Engine::Log::Info("tutorial: done");
}

// Teaches the hotel's first room with two upgrades. It returns with the input block held on every
// path, a skip included; PlayEnergyTutorial lifts it.
Engine::Task<void> Tutorial::PlayRoomTutorialAsync() {
    Block();
    Upgrades::Rooms::Room* room = nullptr;
    // A missing game, a missing hotel and an empty room list all leave the pointer null, which
    // Unusable turns into a reason to skip.
    if (_game && _game->Hotel() && !_game->Hotel()->Rooms().empty()) {
        room = _game->Hotel()->Rooms().front().Get();
    }
    std::string why = Unusable(room);
    // The pointer is followed only when no reason was found, and Unusable gives a reason for null,
    // so the order of the two tests matters.
    if (why.empty() && !room->HasPoint()) {
        why = "the room '" + room->AreaName() + "' has no Point";
    }
    if (!why.empty()) {
        Engine::Log::Warning("tutorial: the room script is skipped: " + why);
        co_return;
    }
    co_await TeachArea(Engine::Ref<Upgrades::UpgradableArea>(room), room->Point(), 2, false, false);
}

Engine::Task<void> Tutorial::PlayEnergyTutorial() {
    // Already held after the room script; held here too when that script was skipped.
    Block();
    Upgrades::EnergyRoom* energyRoom =
        _game && _game->Hotel() ? _game->Hotel()->EnergyRoom() : nullptr;
    std::string why = Unusable(energyRoom);
    if (why.empty() && !energyRoom->HasPoint()) {
        why = "the energy area '" + energyRoom->AreaName() + "' has no Point";
    }
    if (!why.empty()) {
        Engine::Log::Warning("tutorial: the energy script is skipped: " + why);
    } else {
        // One press is enough here. The first true adds a pause after the camera move, the second
        // selects the energy words.
        co_await TeachArea(Engine::Ref<Upgrades::UpgradableArea>(energyRoom), energyRoom->Point(),
                           1, true, true);
    }
    Unblock();
}

// Expects that Unusable found nothing wrong: the controller is used here without a check, and the
// waits on the player have no time limit. The area comes as a reference held by the coroutine, not
// as a raw pointer.
Engine::Task<void> Tutorial::TeachArea(Engine::Ref<Upgrades::UpgradableArea> area,
                                       Engine::Vector3 point, int32_t requests, bool pauseAfterLook,
                                       bool energyScript) {
    // Built here, not passed in: g++ 12 freed a struct argument of this coroutine twice.
    const Words words = WordsOf(energyScript);
    ActivateSingleArea(area.Get());
    // A local reference that the wait conditions copy, so each of them can notice that the panel
    // has been destroyed.
    const Engine::Ref<Upgrades::UI::UIUpgradePanel> panel = _upgradePanel;
    Upgrades::UI::UIUpgradePanelHeader* header = nullptr;
    // Set once, before the rounds, so presses survive a closed panel: with 2 requested and one
    // made, the next round waits for just one more.
    requestedRemaing = requests;
    // Each round circles the area until the panel opens, then frames its button; a panel that
    // closes before the presses are counted (whatever closed it) brings the circle back.
    for (bool firstRound = true;; firstRound = false) {
        if (_cameraPinchZoom) {
            co_await _cameraPinchZoom->LookAtPositionSmoothAsync(point, kLookDuration,
                                                                 Engine::Ease::Flash);
        }
        // The extra pause belongs to the first look only; a later round circles the area again
        // straight after the camera move.
        if (pauseAfterLook && firstRound) {
            co_await Engine::Delay(kPanelSettleMs);
        }
        co_await _controller->ShowOverlayAsync();
        _controller->SetWords(words.tap);
        co_await _controller->ShowCircleAsync(point, kCircleSize, CoordinationSpace::World);
        // Named locals, not temporaries inside co_await: g++ 12 destroys those twice.
        std::function<bool()> opened = [panel] {
            return !panel || panel->GetGameObject().ActiveInHierarchy();
        };
        Engine::Task<void> waitForPanel = Engine::WaitUntil(std::move(opened));
        co_await std::move(waitForPanel);
        // The wait also ends when the panel has been destroyed, as it could never open then, so
        // the two outcomes are told apart here.
        if (!panel) {
            co_return;
        }
        _controller->HideElements();
        co_await Engine::Delay(kPanelSettleMs);
        header = panel->Header();
        if (!header || !header->UpgradeButton()) {
            Engine::Log::Warning("tutorial: the upgrade panel has no upgrade button to frame");
            co_return;
        }
        Engine::Button* button =
            header->UpgradeButton()->GetGameObject().GetComponent<Engine::Button>();
        const auto* buttonRect =
            header->UpgradeButton()->GetGameObject().GetComponent<Engine::CanvasRect>();
        // The button's canvas position is preferred; its plain transform position serves when it
        // has no CanvasRect. Both are world positions, hence the Position space below.
        const Engine::Vector3 at = buttonRect ? buttonRect->WorldPosition()
                                              : header->UpgradeButton()->GetTransform().Position();
        _controller->SetWords(words.upgrade);
        co_await _controller->ShowRectangleAsync(at, kButtonFrameSize, CoordinationSpace::Position);
        // Subscribed in the first round only. A second subscription would count each press twice,
        // and two requested upgrades would be done after a single press.
        if (firstRound) {
            header->UpgradeRequested.Add(this, &Tutorial::OnUpgradeRequested);
        }
        // The framed button alone takes input: the close control, the back key and the item
        // list wait, so the taught presses buy the item the script shows.
        OnlyButton(button);
        std::function<bool()> countedOrClosed = [this, panel] {
            // The test is for zero or less, since several presses may arrive between two polls and
            // take the counter below zero.
            return requestedRemaing <= 0 || !panel || !panel->IsOpen();
        };
        Engine::Task<void> waitForPresses = Engine::WaitUntil(std::move(countedOrClosed));
        co_await std::move(waitForPresses);
        // Takes the button's exemption away again, so no further upgrade can be pressed while the
        // script moves on.
        Block();
        if (requestedRemaing <= 0 || !panel) {
            break;
        }
        Engine::Log::Info(
            "tutorial: the panel closed before its presses; the area is circled again");
        _controller->HideElements();
        // Waits until the object is inactive, not merely closed: the next round takes an active
        // panel as opened, and would frame the button of one that is still going away.
        std::function<bool()> gone = [panel] {
            return !panel || !panel->GetGameObject().ActiveInHierarchy();
        };
        Engine::Task<void> waitForClose = Engine::WaitUntil(std::move(gone));
        co_await std::move(waitForClose);
    }
    header->UpgradeRequested.Remove(this, &Tutorial::OnUpgradeRequested);
    // Has to come before the cheer, which uses the same plate that HideElements hides.
    _controller->HideElements();
    // Emptied so that a later shape does not repeat this script's words; the cheer gets its own
    // text.
    _controller->SetWords({});
    _controller->Cheer(words.done, kCheerSeconds);
    co_await _controller->HideOverlayAsync();
    if (panel) {
        panel->Release();
    }
    // With the overlay's 0.1 s this makes about 1.1 s, so a cheer of 1.8 s is still on screen for
    // some 0.7 s after the script has returned. It needs nothing more from this coroutine.
    co_await Engine::Delay(kAfterCloseMs);
}

Tutorial::Words Tutorial::WordsOf(bool energyScript) const {
    if (energyScript) {
        return {_tapEnergyWords, _upgradeEnergyWords, _doneWords};
    }
    // The room script has no closing words, and Cheer ignores an empty text, so only the energy
    // script ends with a cheer.
    return {_tapRoomWords, _upgradeRoomWords, {}};
}

// The checks run from the general to the particular, and the first failure is the one logged. A
// non-null area must come from _game's hotel, because the list lookup below follows both pointers
// unchecked.
std::string Tutorial::Unusable(const Upgrades::UpgradableArea* area) const {
    if (!_controller || !_upgradePanel) {
        return "the tutorial's highlight controller or upgrade panel is not set";
    }
    if (!area) {
        return "the hotel has no such area";
    }
    const std::string name = "'" + area->AreaName() + "'";
    if (area->Locked()) {
        return "the area " + name + " is locked, so its upgrade panel cannot open";
    }
    const auto& areas = _game->Hotel()->UpgradableAreas();
    // ActivateSingleArea walks this list alone. An area outside it might never get its collider
    // switched on, and the wait for a tap would not end.
    if (std::find(areas.begin(), areas.end(), area) == areas.end()) {
        return "the area " + name + " is not among the hotel's areas";
    }
    if (!ColliderOf(*area)) {
        return "the area " + name + " has no collider to tap";
    }
    return {};
}

// Passing null switches every area's collider off, as none of them matches.
void Tutorial::ActivateSingleArea(Upgrades::UpgradableArea* upgradableArea) {
    if (!_game || !_game->Hotel()) {
        return;
    }
    for (const auto& area : _game->Hotel()->UpgradableAreas()) {
        if (Engine::Collider* collider = area ? ColliderOf(*area) : nullptr) {
            collider->SetEnabled(area.Get() == upgradableArea);
        }
    }
}

void Tutorial::EnableAllAreas() {
    if (!_game || !_game->Hotel()) {
        return;
    }
    for (const auto& area : _game->Hotel()->UpgradableAreas()) {
        if (Engine::Collider* collider = area ? ColliderOf(*area) : nullptr) {
            collider->SetEnabled(true);
        }
    }
}

// Only counts. TeachArea polls the counter in its wait condition, so nothing is resumed from
// inside the panel's event.
void Tutorial::OnUpgradeRequested() {
    --requestedRemaing;
}

// The restriction is registered under this object, and RemoveRestriction needs the same key to
// lift it. Without a blocker in the scene, input simply stays free.
void Tutorial::Block() {
    if (auto* blocker = Utils::EventBlocker::EventSystemIntreruption::Instance()) {
        blocker->AddRestriction(this);
    }
}

void Tutorial::OnlyButton(Engine::Button* button) {
    if (!button) {
        Unblock();  // no control to hold the touches to: the panel is open as before
        return;
    }
    if (auto* blocker = Utils::EventBlocker::EventSystemIntreruption::Instance()) {
        blocker->AddRestriction(this, button);
    }
}

void Tutorial::Unblock() {
    if (auto* blocker = Utils::EventBlocker::EventSystemIntreruption::Instance()) {
        blocker->RemoveRestriction(this);
    }
}

}  // namespace Gameplay::Tutorials
