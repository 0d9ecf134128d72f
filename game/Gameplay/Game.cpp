/*
 * Runs the hotel scene on two sets of data: the player record held by GamePlayState, and the area
 * records held by the current hotel, which SaveGame copies into the player record. Start loads the
 * hotel for the record's level; after that, the frame update handles taps first and then checks
 * whether a periodic save is due. Panel handling and the level-up are coroutines that span many
 * frames, so the hotel can change while a panel's handling is waiting. Hotel events drive the
 * rest: a purchase refreshes the energy label, and completion starts LevelUp, which comes back to
 * LoadGame to swap hotels.
 */
#include "game/Gameplay/Game.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/RaycastHit.h"
#include "engine/Platform/Vibration.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Screen.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Waits.h"
#include "engine/Tween/Easing.h"
#include "engine/UI/UiHitTest.h"
#include "game/Core/Settings/SettingsService.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/UI/UserStateDisplay.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Utils/EnergyAlert.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/Utils/RewardAnimation.h"
#include "game/Utils/SFXGamePlayer.h"

namespace Gameplay {
namespace {

// The dead zone of a tap: in screen pixels, and in density-independent pixels of which there
// are 160 to the inch.
constexpr float kTapDeadZonePixels = 8.0f;
constexpr float kTapDeadZoneDp = 8.0f;
constexpr float kDpPerInch = 160.0f;
constexpr float kPanelLookDuration = 0.15f;  // [s] the glides around a panel
// Where the selected item's arrow goes, as a share of the screen above the upgrade panel's sheet.
constexpr float kPanelLookShare = 0.6f;

::Core::State::GamePlayState& PlayState() {
    // Looked up at each call instead of being cached. The coroutines call PlayState() again after
    // a wait and so do not carry a reference to the record across it.
    auto* state = ::Core::State::GamePlayState::Instance();
    if (!state) {
        throw std::logic_error(
            "Game: no GamePlayState in the loaded scenes (the game scene runs on top of the "
            "start-up scene, build index 0)");
    }
    return *state;
}

}  // namespace

// The names given here are the ones CheckFields uses in its reports. State that arises during
// play, such as _castEnabled, lastSaved_ or mapTapHolds_, is not visited.
void Game::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_hotel", _hotel);
    visitor("_levels", _levels);
    visitor("_cameraPinchController", _cameraPinchController);
    visitor("_upgradePanel", _upgradePanel);
    visitor("_unlockPanel", _unlockPanel);
    visitor("_uiLocationTransition", _uiLocationTransition);
    visitor("_energylabel", _energylabel);
    visitor("_uiExp", _uiExp);
    visitor("_tutorial", _tutorial);
}

void Game::CheckFields(const FieldProblemReport& report) const {
    if (_levels.empty()) {
        report("_levels", "invalid scene data: the game needs at least one hotel");
    }
    // A bad entry does not stop the loop, so one pass reports the problems of the whole list, with
    // names such as "_levels[2]".
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const std::string field = "_levels[" + std::to_string(i) + "]";
        const Gameplay::Hotel* hotel = _levels[i].Get();
        if (!hotel) {
            report(field, "invalid scene data: an empty entry in the level list");
            continue;
        }
        // An empty area reference gives a null dynamic_cast and so does not count as an energy
        // room. UpdateEnergyLabel throws when the current hotel has no energy room.
        const auto& areas = hotel->UpgradableAreas();
        if (std::none_of(areas.begin(), areas.end(), [](const auto& area) {
                return dynamic_cast<const Upgrades::EnergyRoom*>(area.Get()) != nullptr;
            })) {
            report(field, "invalid scene data: the hotel '" + hotel->GetGameObject().Name() +
                              "' has no energy room among its areas");
        }
    }
}

void Game::Start() {
    Engine::Runtime::Current().SetTargetFrameRate(::Core::Settings::SettingsService::FrameRate());
    _castEnabled = true;
    // Taken before LoadGame, so whatever the loading changes in the record counts as unsaved and
    // the next periodic check can see it. The save time is cleared because the comparison in
    // SavePeriodically clears it too; otherwise the two records could differ by time alone.
    lastSaved_ = PlayState().UserState();  // what the file holds
    lastSaved_->SaveTime.reset();
    LoadGame();
    PlayTutorialIfFirstRun();
}

Engine::Task<void> Game::PlayTutorialIfFirstRun() {
    // This reference is used only before the wait; the record is fetched anew once the tutorial
    // has ended.
    const ::Core::State::UserState& record = PlayState().UserState();
    if (record.Level != 0 || record.TutorialPassed) {
        co_return;
    }
    if (!_tutorial) {
        // Nothing to play: the record keeps asking for it, so a scene that gains one plays it.
        Engine::Log::Warning("Game: _tutorial is not set; the first-run tutorial is not played");
        co_return;
    }
    co_await _tutorial->PlayTutorialAsync();
    // Set after the tutorial's task has finished, so a run that ends midway does not mark it as
    // passed here. SaveGame then stores the flag with the rest of the record.
    PlayState().UserState().TutorialPassed = true;
    SaveGame();
}

void Game::Update(float deltaTime) {
    HandleTaps();
    SavePeriodically(deltaTime);
}

float Game::TapDeadZone() {
    // At 320 dpi, 8 dp are 8 * 320 / 160 = 16 pixels, and 16 is used. At 120 dpi they are only 6,
    // so the 8-pixel minimum holds. A dpi of 0 or less counts as unknown and gives 8.
    const float dpi = Engine::Screen::Dpi();
    return dpi > 0.0f ? std::max(kTapDeadZonePixels, kTapDeadZoneDp * dpi / kDpPerInch)
                      : kTapDeadZonePixels;
}

void Game::HoldMapTaps(bool hold) {
    // Clamped at 0 so that a surplus release leaves no debt: with a count of -1, the next hold
    // would bring it only to 0 and taps would go on.
    mapTapHolds_ = std::max(0, mapTapHolds_ + (hold ? 1 : -1));
    // A press begun before the hold is no tap after it.
    _selectingIsValid = false;
}

void Game::HandleTaps() {
    // Two fingers are a camera gesture, whatever the first one does.
    if (!_castEnabled || mapTapHolds_ > 0 || Engine::Input::TouchCount() > 1 ||
        (_uiLocationTransition && _uiLocationTransition->IsShown())) {
        return;
    }
    const Engine::Vector3 pointer = Engine::Input::MousePosition();
    // The press is tested before the release, so a press and release seen in the same frame can
    // still make a tap. A new press also replaces whatever the previous one left in
    // _selectingIsValid.
    if (Engine::Input::GetMouseButtonDown(0)) {
        _beginMousePosition = pointer;
        // A touch that begins on a HUD chip, a panel or a control is theirs, also while UI input
        // is blocked; the tutorial's dimming takes no touches, so a taught area's tap goes on.
        _selectingIsValid = !Engine::UiHitTest::IsOverInteractive({pointer.x, pointer.y});
    }
    // The release frame counts too: a finger may lift far from where it was last seen held.
    if ((Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonUp(0)) &&
        Engine::Vector3::Distance(pointer, _beginMousePosition) > TapDeadZone()) {
        _selectingIsValid = false;
    }
    if (!_selectingIsValid || !Engine::Input::GetMouseButtonUp(0)) {
        return;
    }
    const TapTargets targets = FindTapTargets(pointer);
    if (targets.tips) {
        CollectTips(*targets.tips);
    } else if (targets.area) {
        OpenPanel(*targets.area);
    }
}

void Game::OpenPanel(Upgrades::UpgradableArea& area) {
    if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
        sounds->PlayRoomClick();
    }
    if (_cameraPinchController) {
        // The view is stored before Focus changes the zoom, together with the hotel it belongs to.
        // An unlock that goes on to the upgrade panel does not pass here again, so ReturnCamera
        // still finds the view from before the tap.
        _viewBeforePanel = _cameraPinchController->CurrentView();
        _hotelBeforePanel = _hotel;
        _cameraPinchController->Focus();
    }
    if (area.Locked()) {
        HandleUnlockPanel(&area);
    } else {
        HandleUpgradePanel(&area);
    }
    // The handlers above return at their first wait, so this runs while the panel is up.
    // CheckForUpgrades does nothing while a panel is shown, which keeps the arrows hidden until
    // the close.
    HideUpgradeArrows();
}

Engine::Task<void> Game::HandleUnlockPanel(Upgrades::UpgradableArea* upgradableArea) {
    _castEnabled = false;
    // Held as a Ref across the wait, so that the area can be tested again once the panel's task
    // has finished.
    const Engine::Ref<Upgrades::UpgradableArea> area = upgradableArea;
    if (_cameraPinchController) {
        _cameraPinchController->LookAtPositionSmooth(area->GetTransform().Position(),
                                                     kPanelLookDuration, Engine::Ease::InFlash);
    }
    if (!_unlockPanel) {
        Engine::Log::Error("Game: _unlockPanel is not set");
        _castEnabled = true;
        co_return;
    }
    co_await _unlockPanel->ShowAsync(area.Get());
    // An area that is no longer locked was unlocked in the panel. ReturnCamera is skipped on this
    // path because the upgrade handling calls it at its own end.
    if (area && !area->Locked()) {
        // The upgrade handling takes over: it turns taps back on and saves at its end.
        HandleUpgradePanel(area.Get());
        HideUpgradeArrows();
        co_return;
    }
    ReturnCamera();
    co_await _unlockPanel->HandleClose();
    // Has to follow the close: while the panel's object is active, CheckForUpgrades returns early
    // and the arrows would stay hidden.
    CheckForUpgrades(PlayState().UserState());
    _castEnabled = true;
    SaveGame();
}

Engine::Task<void> Game::HandleUpgradePanel(Upgrades::UpgradableArea* upgradableArea) {
    _castEnabled = false;
    const Engine::Ref<Upgrades::UpgradableArea> area = upgradableArea;
    if (!_upgradePanel) {
        Engine::Log::Error("Game: _upgradePanel is not set");
        _castEnabled = true;
        co_return;
    }
    // A level-up can replace _hotel during this wait. The steps below therefore read the members
    // afresh: ReturnCamera compares the hotels, and SaveGame stores the records of whichever hotel
    // is current by then.
    co_await _upgradePanel->ShowAsync(_hotel.Get(), area.Get());
    ReturnCamera();
    co_await _upgradePanel->HandleClose();
    CheckForUpgrades(PlayState().UserState());
    _castEnabled = true;
    SaveGame();
}

void Game::ReturnCamera() {
    if (!_cameraPinchController) {
        return;
    }
    WorldMap::WorldMapCameraPinchZoom::View view = _viewBeforePanel;
    if (_hotelBeforePanel != _hotel) {
        // A new hotel came up behind the panel: its own start stays, the zoom goes back.
        if (auto* controller = _cameraPinchController->Controller()) {
            // Only the travel position of the copy is replaced, with where the camera is now; the
            // stored zoom still applies. _viewBeforePanel itself stays unchanged.
            view.travel = controller->TravelCameraPosition();
        }
    }
    _cameraPinchController->ReturnToView(view, kPanelLookDuration, Engine::Ease::InFlash);
}

Game::TapTargets Game::FindTapTargets(Engine::Vector3 screenPoint) {
    TapTargets targets;
    for (const Engine::RaycastHit& hit :
         Engine::Physics::RaycastAllFromMainCamera({screenPoint.x, screenPoint.y})) {
        const Engine::GameObject& object = hit.collider->GetGameObject();
        if (auto* tips = object.GetComponent<Upgrades::Rooms::RoomTips>()) {
            // Later hits overwrite earlier ones. With hits ordered farthest first, a ray through
            // area A and then a nearer area B ends with B. The two kinds are kept apart, so tips
            // behind an area are still found.
            targets.tips = tips;
        }
        if (auto* area = object.GetComponent<Upgrades::UpgradableArea>()) {
            targets.area = area;
        }
    }
    return targets;
}

void Game::CollectTips(Upgrades::Rooms::RoomTips& tips) {
    Upgrades::Rooms::Room* room = tips.Room();
    if (!room) {
        Engine::Log::Error("Game: the tips marker '" + tips.GetGameObject().Name() +
                           "' has no room");
        return;
    }
    // The claimed amount is kept because the same number is paid into the record and shown by the
    // reward effect.
    const int32_t amount = room->ClaimTips();
    PlayState().AddMoney(amount);
    if (auto* reward = Utils::RewardAnimation::Instance()) {
        reward->PlayEffect(tips.GetTransform().Position(), amount);
    }
    if (auto* sounds = Utils::SFXGamePlayer::Instance()) {
        sounds->PlayCoins();
    }
    SaveGame();
}

void Game::SavePeriodically(float deltaTime) {
    sincePeriodicSave_ += deltaTime;
    // Without a hotel the time keeps adding up, so an overdue check runs on the first frame that
    // has one.
    if (sincePeriodicSave_ < kPeriodicSaveSeconds || !_hotel) {
        return;
    }
    // Keeps the remainder instead of starting from 0: 30.02 s leaves 0.02 s. After one long frame
    // that brings the sum to 95 s, 5 s remain and a single check is made, not three.
    sincePeriodicSave_ = std::fmod(sincePeriodicSave_, kPeriodicSaveSeconds);
    ::Core::State::UserState now = PlayState().UserState();
    // The hotel's records go into a copy, so the comparison leaves the live record untouched.
    // Purchases live in the hotel until SaveGame copies them, and without this line they would go
    // unnoticed here.
    now.UpgradableDatas = _hotel->GetUpgradableData();
    now.SaveTime.reset();
    if (now != lastSaved_) {
        SaveGame();
    }
}

void Game::OnEnable() {
    // Uses Instance() directly instead of PlayState(), so that enabling without a GamePlayState
    // skips the subscription and does not throw.
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Add(this, &Game::CheckForUpgrades);
    }
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.ApplicationQuitting.Add(this, &Game::OnApplicationQuitting);
    runtime.ApplicationPaused.Add(this, &Game::OnApplicationPaused);
    // Does nothing while no hotel is set; LoadGame subscribes to the hotel it picks.
    ListenToHotel(true);
    if (_upgradePanel) {
        _upgradePanel->LookRequested.Add(this, &Game::OnPanelLook);
    }
}

// Undoes the subscriptions of OnEnable one by one; a handler added there needs its removal here.
// The state is looked up again and skipped if it is gone.
void Game::OnDisable() {
    if (auto* state = ::Core::State::GamePlayState::Instance()) {
        state->UserStateChanged.Remove(this, &Game::CheckForUpgrades);
    }
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.ApplicationQuitting.Remove(this, &Game::OnApplicationQuitting);
    runtime.ApplicationPaused.Remove(this, &Game::OnApplicationPaused);
    ListenToHotel(false);
    if (_upgradePanel) {
        _upgradePanel->LookRequested.Remove(this, &Game::OnPanelLook);
    }
}

void Game::LoadGame() {
    if (_levels.empty()) {
        throw std::logic_error("Game: the level list is empty");
    }
    for (const auto& level : _levels) {
        level->Dispose();
        level->GetGameObject().SetActive(false);
    }
    const int32_t last = static_cast<int32_t>(_levels.size()) - 1;
    // With two hotels the valid indices are 0 and 1, so Level 5 gives 1 and Level -1 gives 0.
    const int32_t index = std::clamp(PlayState().UserState().Level, 0, last);
    // Must come before _hotel is reassigned, because ListenToHotel acts on the current _hotel;
    // afterwards the old hotel would keep its subscriptions. The new one is heard only if this
    // component is enabled, otherwise OnEnable does it later.
    ListenToHotel(false);
    _hotel = _levels[static_cast<std::size_t>(index)];
    ListenToHotel(IsActiveAndEnabled());
    LoadLevel();
}

int32_t Game::HotelIndex() const {
    const auto found = std::find(_levels.begin(), _levels.end(), _hotel);
    return _hotel && found != _levels.end() ? static_cast<int32_t>(found - _levels.begin()) : -1;
}

void Game::LoadLevel() {
    ::Core::State::UserState& record = PlayState().UserState();
    // Activated before the navigation rebuild, so that its floor is there to be walked on;
    // LoadGame has already deactivated the others. Setup follows with the saved area records, and
    // the label and arrows come last because they read the hotel's energy.
    _hotel->GetGameObject().SetActive(true);
    // The characters walk on the current hotel's floor alone.
    Engine::Navigation::Rebuild();
    _hotel->Setup(record.UpgradableDatas);
    ApplyCameraLimit();
    if (_uiExp) {
        _uiExp->Setup(_hotel->PassedExp());
    }
    UpdateEnergyLabel();
    CheckForUpgrades(record);
}

void Game::ApplyCameraLimit() {
    WorldMap::WorldMapCameraController* camera =
        _cameraPinchController ? _cameraPinchController->Controller() : nullptr;
    const std::optional<Engine::Rect> limit = _hotel->WorldLimit();
    if (!camera || !limit) {
        return;
    }
    // The limit is set before the start position, so the camera is placed under the new hotel's
    // limit and not the previous one's. The start gives x and y only; the camera keeps its z.
    camera->SetWorldLimit(*limit);
    const Engine::Vector2 start = _hotel->CameraStart();
    camera->SetTravelCameraPosition({start.x, start.y, camera->TravelCameraPosition().z});
}

void Game::UpdateEnergyLabel() {
    if (!_hotel->EnergyRoom()) {
        throw std::logic_error("Game: the current hotel has no energy room");
    }
    if (_energylabel) {
        const int32_t free = _hotel->EnergyRoom()->GetFreeEnergy();
        _energylabel->SetText(std::to_string(free));
        // A shortfall reads as one: in the alert's colour, the label's own colour otherwise.
        if (!energyLabelColor_) {
            // Read once, before the first SetColor. Reading it again later could pick up the alert
            // colour and keep it as the label's own.
            energyLabelColor_ = _energylabel->GetColor();
        }
        _energylabel->SetColor(free < 0 ? Utils::EnergyAlert::ShortfallColor()
                                        : *energyLabelColor_);
    }
}

bool Game::PanelShown() const {
    const auto shown = [](const auto& panel) {
        return panel && panel->GetGameObject().ActiveInHierarchy();
    };
    return shown(_upgradePanel) || shown(_unlockPanel);
}

void Game::CheckForUpgrades(::Core::State::UserState& userState) {
    if (PanelShown() || !_hotel || !_hotel->EnergyRoom()) {
        return;
    }
    const int64_t money = userState.Money;
    // While more energy is taken than made, the energy room's arrow points the way.
    const bool energyShort = _hotel->EnergyRoom()->GetFreeEnergy() < 0;
    // There is no early exit once something is affordable, because the remaining items still need
    // their arrows hidden. A locked area skips the purchase test, so it gets an arrow only as the
    // energy room during a shortfall.
    for (const auto& areaRef : _hotel->UpgradableAreas()) {
        Upgrades::UpgradableArea& area = *areaRef;
        // The arrow is switched once, to its final state: one item that can be bought is enough.
        bool affordable = energyShort && &area == _hotel->EnergyRoom();
        for (const auto& itemRef : area.UpgradableItems()) {
            Upgrades::UpgradableItem& item = *itemRef;
            if (!affordable && !area.Locked()) {
                affordable =
                    Upgrades::PurchaseRule::ForUpgrade(*_hotel, area, item, money).Allowed();
            }
            item.HideArrow();
        }
        if (affordable) {
            area.ShowArrow();
        } else {
            area.HideArrow();
        }
    }
}

bool Game::HasFreeEnergyForUpgrade(const Upgrades::UpgradableItem& item, int32_t freeEnergy) {
    return Upgrades::PurchaseRule::HasFreeEnergyForUpgrade(item, freeEnergy);
}

void Game::HideUpgradeArrows() {
    if (_hotel->EnergyRoom()) {
        _hotel->EnergyRoom()->HideArrow();
    }
    for (const auto& area : _hotel->UpgradableAreas()) {
        area->HideArrow();
    }
}

void Game::AddExp() {
    ::Core::State::GamePlayState& state = PlayState();
    if (!_hotel) {
        // Without a hotel there is no PassedExp to reach, so the point is simply added and no
        // level-up can follow.
        state.AddExp(1);
        return;
    }
    Upgrades::PurchaseRule::GrantStageExperience(*_hotel, state);
}

void Game::OnHotelPurchased() {
    UpdateEnergyLabel();
    if (::Core::Settings::SettingsService::Get().Vibration) {
        Engine::Vibration::Pulse(kPurchasePulseMs);
    }
}

void Game::OnHotelCompleted() {
    LevelUp();
}

void Game::OnPanelLook(Engine::Vector3 point) {
    if (!_cameraPinchController) {
        return;
    }
    // The item's arrow goes a little above the middle of the map left clear of the panel's
    // sheet, so that the item below it shows too.
    Engine::Vector3 target = point;
    if (const std::optional<float> top = _upgradePanel ? _upgradePanel->SheetTop() : std::nullopt) {
        // Screen heights count up from the bottom. With a height of 2000 and the sheet's top at
        // 800, the arrow goes to 800 + 1200 * 0.6 = 1520, a little above the clear part's middle
        // at 1400. Without a sheet top, the camera looks at the point itself.
        const float height = static_cast<float>(Engine::Screen::Height());
        target = _cameraPinchController->LookTargetShowing(
            point, *top + (height - *top) * kPanelLookShare);
    }
    _cameraPinchController->LookAtPositionSmooth(target, kPanelLookDuration, Engine::Ease::InFlash);
}

void Game::ListenToHotel(bool listen) {
    if (!_hotel) {
        return;
    }
    // Removing first makes repeated calls harmless: OnEnable and LoadGame may both ask to listen
    // to the same hotel, and one purchase must still be handled once.
    _hotel->Purchased.Remove(this, &Game::OnHotelPurchased);
    _hotel->Completed.Remove(this, &Game::OnHotelCompleted);
    if (listen) {
        _hotel->Purchased.Add(this, &Game::OnHotelPurchased);
        _hotel->Completed.Add(this, &Game::OnHotelCompleted);
    }
}

Engine::Task<void> Game::LevelUp() {
    ::Core::State::UserState& record = PlayState().UserState();
    // The whole change is made before the first wait. Until LoadGame runs, _hotel is still the
    // completed one, so a save in between copies that same hotel's records again.
    record.UpgradableDatas = _hotel->GetUpgradableData();
    record.Money = 0;
    record.Exp = 0;
    record.Level = 1;
    RefreshDisplays(record);
    if (auto* blocker = Utils::EventBlocker::EventSystemIntreruption::Instance()) {
        blocker->AddRestriction(this);
    }
    if (_uiLocationTransition) {
        _uiLocationTransition->Show();
    }
    // The next hotel's images are rasterised while the curtains close over the switch.
    const std::size_t next = std::min<std::size_t>(static_cast<std::size_t>(record.Level),
                                                   _levels.empty() ? 0 : _levels.size() - 1);
    // Level 1 with three hotels gives index 1; with a single hotel it is limited to 0. For an
    // empty list the index is 0 as well, and the size test then skips the preparation.
    if (Engine::Renderer* renderer = Engine::Renderer::Current();
        renderer && next < _levels.size() && _levels[next]) {
        renderer->PrepareToDraw(_levels[next]->GetGameObject());
    }
    co_await Engine::Delay(kLevelUpSwitchMs);
    if (_upgradePanel) {
        _upgradePanel->Release();
    }
    LoadGame();
    // The restriction spans both waits, 500 + 6000 = 6500 ms in all. It is removed with the same
    // key it was added with, this component.
    co_await Engine::Delay(kLevelUpBlockMs);
    // Looked up again: the blocker may have gone with its scene during the waits.
    if (auto* blocker = Utils::EventBlocker::EventSystemIntreruption::Instance()) {
        blocker->RemoveRestriction(this);
    }
}

void Game::RefreshDisplays(const ::Core::State::UserState& record) {
    for (UI::UserStateDisplay* display :
         Engine::Runtime::Current().FindObjectsOfType<UI::UserStateDisplay>()) {
        if (display->IsActiveAndEnabled()) {
            display->UpdateData(record);
        }
    }
}

void Game::SaveGame() {
    ::Core::State::GamePlayState& state = PlayState();
    // Needs a current hotel; the quit and pause handlers test for one first. The copy comes before
    // SaveState, since the record does not otherwise receive the hotel's purchases.
    state.UserState().UpgradableDatas = _hotel->GetUpgradableData();
    state.SaveState();
    // Taken after SaveState, so the comparison copy matches the record as the save left it, apart
    // from the cleared time.
    lastSaved_ = state.UserState();
    lastSaved_->SaveTime.reset();
}

void Game::OnApplicationQuitting() {
    if (_hotel) {
        SaveGame();
    }
}

void Game::OnApplicationPaused(bool paused) {
    // Saves on the way to the background only; the call with false, on return, does nothing.
    if (paused && _hotel) {
        SaveGame();
    }
}

}  // namespace Gameplay
