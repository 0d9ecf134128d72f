#include "app/Bot/BotView.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Camera.h"
#include "engine/UI/EventSystem.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Tutorials/Tutorial.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/Rooms/RoomTips.h"
#include "game/Gameplay/Upgrades/UI/UIUnlockPanel.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradeItem.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanel.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"

namespace {

using Gameplay::Upgrades::UpgradableArea;

// Where a finger lands on the collider's centre, when that is on the screen, in front of the
// camera and not under the interface (which would take the touch).
std::optional<Engine::Vector2> TapPoint(const Engine::GameObject& object) {
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Input* input = Engine::Input::Current();
    if (!camera || !input || !object.ActiveInHierarchy()) {
        return std::nullopt;
    }
    Engine::Vector3 center = object.GetTransform().Position();
    if (const auto* collider = object.GetComponent<Engine::Collider>()) {
        center = object.GetTransform().TransformPoint(collider->Center());
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(center);
    const Engine::Vector2 point{screen.x, screen.y};
    const bool onScreen = screen.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f &&
                          point.x < static_cast<float>(input->ScreenWidth()) &&
                          point.y < static_cast<float>(input->ScreenHeight());
    if (!onScreen || Engine::EventSystem::IsPointerOverUi(point)) {
        return std::nullopt;
    }
    return point;
}

int IndexOf(const std::vector<BotView::Area>& areas, const std::vector<const UpgradableArea*>& all,
            const UpgradableArea* area) {
    const auto found = std::find(all.begin(), all.end(), area);
    return area && found != all.end() &&
                   static_cast<std::size_t>(found - all.begin()) < areas.size()
               ? static_cast<int>(found - all.begin())
               : -1;
}

}  // namespace

bool BotView::CanBuy(const Area& area, const Item& item) const {
    return !area.locked && item.price <= money && item.energyNeed <= freeEnergy;
}

bool BotView::CanUnlock(const Area& area) const {
    return area.locked && area.unlockPrice <= money && area.unlockEnergy <= freeEnergy;
}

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

std::string BotView::UpgradeEntryName(int item) {
    return "Upgrade Entry " + std::to_string(item + 1);
}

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
    view.uiBlocked = !Engine::EventSystem::IsOn() || (blocker && blocker->IsRestricted());
    view.mapTapsOn = game->CastEnabled();
    view.freeEnergy = hotel->EnergyRoom()->GetFreeEnergy();
    if (const auto* panel = game->UpgradePanel()) {
        view.upgradeEntries = static_cast<int>(panel->Items().size());
    }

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
                seen.tapPoint = TapPoint(area->GetGameObject());
            }
        }
        const bool energyRoom = area == hotel->EnergyRoom();
        for (const auto& itemRef : area->UpgradableItems()) {
            const auto* item = itemRef.Get();
            if (!item) {
                continue;
            }
            seen.items.push_back({item->ItemName(), item->Level(), item->GetPriceForNextLevel(),
                                  energyRoom ? 0 : Gameplay::Game::EnergyNeedForUpgrade(*item)});
        }
        view.areas.push_back(std::move(seen));
    }

    for (const auto& roomRef : hotel->Rooms()) {
        const auto* room = roomRef.Get();
        const int area = IndexOf(view.areas, all, room);
        if (area >= 0 && room->Tips() > 0) {
            view.tips.push_back({area, room->Tips(), std::nullopt});
        }
    }
    if (tapPoints && !view.tips.empty()) {
        for (const auto* marker :
             runtime.FindObjectsOfType<Gameplay::Upgrades::Rooms::RoomTips>()) {
            const auto* collider = marker->GetGameObject().GetComponent<Engine::Collider>();
            for (Tips& tips : view.tips) {
                if (collider && collider->IsActiveAndEnabled() &&
                    IndexOf(view.areas, all, marker->Room()) == tips.area) {
                    tips.tapPoint = TapPoint(marker->GetGameObject());
                }
            }
        }
    }
    std::sort(view.tips.begin(), view.tips.end(),
              [](const Tips& a, const Tips& b) { return a.area < b.area; });

    if (const auto* panel = game->UpgradePanel()) {
        view.upgradePanel.active = panel->GetGameObject().ActiveInHierarchy();
        view.upgradePanel.open = panel->IsOpen();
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
    if (const auto* panel = game->UnlockPanel()) {
        view.unlockPanel.active = panel->GetGameObject().ActiveInHierarchy();
        view.unlockPanel.open = panel->IsOpen();
        view.unlockPanel.area = IndexOf(view.areas, all, panel->Area());
    }
    return view;
}
