/*
 * Turns one moment of the running game into a plain snapshot that a bot can decide from, and
 * answers from that snapshot what could be bought. Read() copies the player's record first, then
 * the hotel's areas and items, then waiting tips, and last the panels and popups. Tips and panels
 * refer to areas by index, so the area list has to be complete before they are read. The judging
 * methods hand the copied money, energy and prices to PurchaseRule, so their answers describe the
 * moment of the reading. Tap positions come from a search with rays through the screen, which runs
 * when the caller asks for it.
 */
#include "app/Bot/BotView.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/ScreenPoint.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/AwayEarnings.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/Tutorials/Tutorial.h"
#include "game/Gameplay/UI/UIWelcomeBack.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/Rooms/RoomTips.h"
#include "game/Gameplay/Upgrades/UI/UIUnlockPanel.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradeItem.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanel.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanelHeader.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/Utils/SkeletonButton.h"

namespace {

using Gameplay::Upgrades::PurchaseRule;
using Gameplay::Upgrades::UpgradableArea;

// Where a finger can land on the object: points of its collider (a grid over a box's face, or
// over a sphere's middle) that are on the screen, in front of the camera, not under the interface
// (which would take the touch) and where the object is the only one of its kind that the
// finger's ray meets (`Kind`: areas, or tips markers); the one nearest the screen's middle.
// Also where the collider's centre is seen.
struct Seen {
    // Empty when no probed point passes every test, even if the object is partly in view.
    std::optional<Engine::Vector2> tapPoint;
    // Can be set while tapPoint is empty, and can lie outside the screen: the centre is recorded
    // before the tests for a usable touch.
    std::optional<Engine::Vector2> screenPoint;
};

// Goes through everything the ray meets, whatever the distance. Another object with a `Kind`
// component rejects the point even if it lies behind this one, while objects without that
// component are ignored even in front. A ray that misses the object itself gives false.
template <class Kind>
bool AloneUnder(const Engine::GameObject& object, Engine::Vector2 point) {
    bool met = false;
    for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAllFromMainCamera(point)) {
        const Engine::GameObject& other = hit.collider->GetGameObject();
        if (&other == &object) {
            met = true;
        } else if (other.GetComponent<Kind>()) {
            return false;
        }
    }
    return met;
}

// Probes up to 25 points in the collider's local space, all at the depth of its centre. The grid
// factors are fractions of the full size: a box 10 wide is probed at 0, 2 and 4 to either side, so
// its outermost strip of 1 is left out. Both points stay empty without a main camera, without
// input or while the object is inactive.
template <class Kind>
Seen SeenOnScreen(const Engine::GameObject& object) {
    Seen seen;
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Input* input = Engine::Input::Current();
    if (!camera || !input || !object.ActiveInHierarchy()) {
        return seen;
    }
    const Engine::Transform& transform = object.GetTransform();
    Engine::Vector3 center;
    Engine::Vector3 size;
    if (const auto* collider = object.GetComponent<Engine::Collider>()) {
        center = collider->Center();
        if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(collider)) {
            size = box->Size();
        } else if (const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(collider)) {
            // The diameter stands in for a box's width and height. With radius 1 the offsets reach
            // 0.8, so a grid corner lies about 1.13 from the centre, outside the sphere;
            // AloneUnder drops such a point when its ray misses.
            size = Engine::Vector3{2, 2, 0} * sphere->Radius();
        }
    }
    const float width = static_cast<float>(input->ScreenWidth());
    const float height = static_cast<float>(input->ScreenHeight());
    const Engine::Vector2 middle{width / 2, height / 2};
    // The centre first: where it serves, the rest of the grid is not looked at.
    constexpr float kGrid[] = {0.0f, -0.2f, 0.2f, -0.4f, 0.4f};
    for (const float fy : kGrid) {
        for (const float fx : kGrid) {
            // True right after the centre has passed every test, because both fields then hold the
            // same point. This is why zero has to stay first in kGrid.
            if (seen.tapPoint && seen.screenPoint == seen.tapPoint) {
                return seen;
            }
            const Engine::Vector3 local{center.x + fx * size.x, center.y + fy * size.y, center.z};
            const std::optional<Engine::Vector2> projected =
                Engine::ScreenPoint::OfWorld(transform.TransformPoint(local));
            if (!projected) {
                continue;
            }
            const Engine::Vector2 point = *projected;
            if (fx == 0.0f && fy == 0.0f) {
                seen.screenPoint = point;
            }
            // The far edges are excluded: on a screen 1080 wide, x = 1079.5 counts as on it and x
            // = 1080 does not.
            const bool onScreen =
                point.x >= 0.0f && point.y >= 0.0f && point.x < width && point.y < height;
            if (!onScreen || Engine::EventSystem::IsPointerOverUi(point) ||
                !AloneUnder<Kind>(object, point)) {
                continue;
            }
            // Squared lengths are enough to compare distances. On a tie the point found earlier
            // stays.
            if (!seen.tapPoint ||
                (point - middle).SqrLength() < (*seen.tapPoint - middle).SqrLength()) {
                seen.tapPoint = point;
            }
        }
    }
    return seen;
}

// Looks the area up by address. `all` and `areas` must run in parallel, since a position found in
// the first is used as an index into the second. A null area, an unknown one or a position past
// the end of `areas` gives -1.
int IndexOf(const std::vector<BotView::Area>& areas, const std::vector<const UpgradableArea*>& all,
            const UpgradableArea* area) {
    const auto found = std::find(all.begin(), all.end(), area);
    return area && found != all.end() &&
                   static_cast<std::size_t>(found - all.begin()) < areas.size()
               ? static_cast<int>(found - all.begin())
               : -1;
}

}  // namespace

// Uses the money and free energy stored in the view, so a purchase made after Read() does not
// change the verdict until a new view is read.
PurchaseRule::Verdict BotView::Judge(const Area& area, const Item& item) const {
    return PurchaseRule::JudgeUpgrade(
        {area.locked, area.energyRoom, item.level, item.price, item.energyNeed}, money, freeEnergy);
}

PurchaseRule::Verdict BotView::JudgeUnlock(const Area& area) const {
    return PurchaseRule::JudgeUnlock(area.locked, area.unlockPrice, area.unlockEnergy, money,
                                     freeEnergy);
}

// Items past the number of entries in the upgrade panel are left out: with upgradeEntries at 3, an
// area's fourth item (index 3) is not considered, however cheap. Unlocks have no such limit.
bool BotView::AnythingAffordable() const {
    for (const Area& area : areas) {
        if (CanUnlock(area)) {
            return true;
        }
        for (std::size_t i = 0; i < area.items.size() && static_cast<int>(i) < upgradeEntries;
             ++i) {
            if (CanBuy(area, area.items[i])) {
                return true;
            }
        }
    }
    return false;
}

// Entry names count from 1 and item indices from 0, so item 0 gives "Upgrade Entry 1".
std::string BotView::UpgradeEntryName(int item) {
    return "Upgrade Entry " + std::to_string(item + 1);
}

// Until the play state, the hotel and its energy room all exist, the result carries the time alone
// and `loaded` is not set, so callers should test that before using the rest. With `tapPoints`
// false the ray searches are skipped, and the tappable flags, tap and screen points and the new
// hotel popup keep their defaults.
BotView BotView::Read(const Engine::Runtime& runtime, bool tapPoints) {
    BotView view;
    view.time = runtime.GetClock().Time();
    auto* state = ::Core::State::GamePlayState::Instance();
    const Gameplay::Game* game = Gameplay::Game::Instance();
    const Gameplay::Hotel* hotel = game ? game->Hotel() : nullptr;
    if (!state || !hotel || !hotel->EnergyRoom()) {
        return view;
    }
    view.loaded = true;
    const ::Core::State::UserState& record = state->UserState();
    view.hotelIndex = game->HotelIndex();
    view.level = record.Level;
    view.money = record.Money;
    view.exp = record.Exp;
    view.tutorialPassed = record.TutorialPassed;
    if (const auto* tutorial = game->Tutorial()) {
        view.tutorialPressesLeft = tutorial->RequestedRemaining();
    }
    if (view.TutorialRunning()) {
        const auto shown = [&runtime](const char* name) {
            const Engine::GameObject* object = runtime.FindObject(name);
            return object && object->ActiveInHierarchy();
        };
        view.tutorialPointsAtMap = shown(kTutorialCircle) && shown(kTutorialHand);
    }
    const auto* blocker = Utils::EventBlocker::EventSystemIntreruption::Instance();
    // Held to one control (the tutorial's framed button) the interface still takes that press.
    const bool heldToOne = Engine::EventSystem::IsOn() && !Engine::EventSystem::TakesAllInput();
    // Blocked when the event system is off, or when the blocker restricts input and the event
    // system still takes all of it. A restriction with input held to one control counts as not
    // blocked.
    view.uiBlocked =
        !Engine::EventSystem::IsOn() || (blocker && blocker->IsRestricted() && !heldToOne);
    view.mapTapsOn = game->CastEnabled();
    view.freeEnergy = hotel->EnergyRoom()->GetFreeEnergy();
    if (const Engine::Input* input = Engine::Input::Current()) {
        view.screenSize = {static_cast<float>(input->ScreenWidth()),
                           static_cast<float>(input->ScreenHeight())};
    }
    if (const auto* panel = game->UpgradePanel()) {
        view.upgradeEntries = static_cast<int>(panel->Items().size());
    }

    // Grows in step with view.areas, null references being skipped in both. If the second of three
    // references is null, the third area has index 1 in each list, which is what IndexOf relies
    // on.
    std::vector<const UpgradableArea*> all;
    for (const auto& areaRef : hotel->UpgradableAreas()) {
        const UpgradableArea* area = areaRef.Get();
        if (!area) {
            continue;
        }
        all.push_back(area);
        Area seen;
        seen.name = area->AreaName();
        seen.locked = area->Locked();
        seen.unlockPrice = area->UnlockPrice();
        seen.unlockEnergy = area->UnlockEnergy();
        if (tapPoints) {
            const auto* collider = area->GetGameObject().GetComponent<Engine::Collider>();
            seen.tappable = collider && collider->IsActiveAndEnabled();
            if (seen.tappable) {
                const Seen where = SeenOnScreen<UpgradableArea>(area->GetGameObject());
                seen.tapPoint = where.tapPoint;
                seen.screenPoint = where.screenPoint;
            }
        }
        const bool energyRoom = area == hotel->EnergyRoom();
        seen.energyRoom = energyRoom;
        for (const auto& itemRef : area->UpgradableItems()) {
            const auto* item = itemRef.Get();
            if (!item) {
                continue;
            }
            // Price and energy need come from the same rule that judges purchases, so Judge()
            // later works with matching figures. view.money must already be filled in here.
            const PurchaseRule::Verdict verdict =
                PurchaseRule::ForUpgrade(*hotel, *area, *item, view.money);
            seen.items.push_back(
                {item->ItemName(), item->Level(), verdict.price, verdict.energyNeed});
        }
        view.areas.push_back(std::move(seen));
    }

    for (const auto& roomRef : hotel->Rooms()) {
        const auto* room = roomRef.Get();
        // A null room gives -1, and the index is tested before Tips() is called, so the null
        // pointer is never followed.
        const int area = IndexOf(view.areas, all, room);
        if (area >= 0 && room->Tips() > 0) {
            view.tips.push_back({area, room->Tips(), std::nullopt, std::nullopt});
        }
    }
    // Fills in the points of the tips gathered above, matching each marker to its entry through
    // the index of its room. The search uses RoomTips as the kind, so an area's collider on the
    // same ray does not rule a marker out, but a second marker does.
    if (tapPoints && !view.tips.empty()) {
        for (const auto* marker :
             runtime.FindObjectsOfType<Gameplay::Upgrades::Rooms::RoomTips>()) {
            const auto* collider = marker->GetGameObject().GetComponent<Engine::Collider>();
            for (Tips& tips : view.tips) {
                if (collider && collider->IsActiveAndEnabled() &&
                    IndexOf(view.areas, all, marker->Room()) == tips.area) {
                    const Seen where =
                        SeenOnScreen<Gameplay::Upgrades::Rooms::RoomTips>(marker->GetGameObject());
                    tips.tapPoint = where.tapPoint;
                    tips.screenPoint = where.screenPoint;
                }
            }
        }
    }
    // Puts the tips in the order of view.areas, whatever order Rooms() gave.
    std::sort(view.tips.begin(), view.tips.end(),
              [](const Tips& a, const Tips& b) { return a.area < b.area; });

    if (const auto* panel = game->UpgradePanel()) {
        view.upgradePanel.active = panel->GetGameObject().ActiveInHierarchy();
        view.upgradePanel.open = panel->IsOpen();
        const auto* header = panel->Header();
        // The button counts as active when the header, its upgrade button and the Button component
        // all exist and the last is interactable; a gap anywhere in that chain gives false.
        const auto* button =
            header && header->UpgradeButton()
                ? header->UpgradeButton()->GetGameObject().GetComponent<Engine::Button>()
                : nullptr;
        view.upgradePanel.buttonActive = button && button->Interactable();
        const UpgradableArea* area = panel->SelectedArea();
        view.upgradePanel.area = IndexOf(view.areas, all, area);
        const auto* entry = panel->SelectedItem();
        if (area && entry && entry->Item()) {
            const auto& items = area->UpgradableItems();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].Get() == entry->Item()) {
                    view.upgradePanel.selectedItem = static_cast<int>(i);
                }
            }
        }
    }
    if (tapPoints) {
        const Engine::GameObject* popup = runtime.FindObject(kNewHotelPopup);
        const auto* group = popup ? popup->GetComponent<Engine::CanvasGroup>() : nullptr;
        // A popup that is fading counts as active but not open: at alpha 0.5 it is already on the
        // screen, yet `open` waits for full alpha and an interactable group. At alpha 0 it is
        // treated as absent, even if its object is active.
        if (popup && group && popup->ActiveInHierarchy() && group->Alpha() > 0.0f) {
            view.newHotelPopup.active = true;
            view.newHotelPopup.open = group->Interactable() && group->Alpha() >= 1.0f;
        }
    }
    if (const auto* popup = runtime.FindFirstObjectOfType<Gameplay::UI::UIWelcomeBack>()) {
        view.welcomeBack.active = popup->GetGameObject().ActiveInHierarchy();
        const auto* group = popup->GetGameObject().GetComponent<Engine::CanvasGroup>();
        // A release during the fade-in is dropped: it is pressed once the popup stands.
        view.welcomeBack.open = popup->IsOpen() && (!group || group->Alpha() >= 1.0f);
    }
    if (const auto* away = Gameplay::AwayEarnings::Instance()) {
        view.awayPerHour = away->PerHour(*hotel);
    }
    const Gameplay::HotelStats& stats = Gameplay::HotelStats::Current();
    // Payments at both places and collected tips are joined into one total, the paid and tips that
    // the report's played rate is measured from.
    view.earned = stats.paidAtReception + stats.paidAtRestaurant + stats.tipsCollected;
    if (const auto* panel = game->UnlockPanel()) {
        view.unlockPanel.active = panel->GetGameObject().ActiveInHierarchy();
        view.unlockPanel.open = panel->IsOpen();
        // Becomes -1 when the panel has no area or one that is not in this hotel's list.
        view.unlockPanel.area = IndexOf(view.areas, all, panel->Area());
    }
    return view;
}
