#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/RichTextLabel.h"
#include "engine/Tasks/Task.h"
#include "game/Core/Singleton/Singleton.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Tutorials/Tutorial.h"
#include "game/Gameplay/UI/UIExp.h"
#include "game/Gameplay/UI/UILocationTransition.h"
#include "game/Gameplay/Upgrades/Rooms/RoomTips.h"
#include "game/Gameplay/Upgrades/UI/UIUnlockPanel.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanel.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/WorldMap/WorldMapCameraPinchZoom.h"

namespace Gameplay {

// The controller of the game scene: keeps one hotel of its level list current, turns taps on
// the map into collecting a room's tips, keeps the upgrade arrows and the free-energy label up
// to date, grants experience and asks for saves.
//
// Taps, every frame while taps are enabled and at most one touch is down: a press of the
// primary pointer starts a selection, unless it lands on the interface (a graphic that takes
// touches, UiHitTest::IsOverInteractive), whether or not UI input is blocked; moving it farther
// than TapDeadZone() from where it went down (checked while held and at the release) cancels
// it; a release that is still selecting casts a ray from the main camera through the release
// point. Of the hits (farthest first), the last whose object carries RoomTips and the last whose
// object carries an UpgradableArea are the candidates; tips win over areas. A tap on an area plays
// the click sound, zooms the camera in and hands the area to its panel: the unlock panel while it
// is locked, else the upgrade panel. Map taps stay off for the whole handling of a panel, which
// ends with the camera back at the view of the tap (its position and zoom), the arrows refreshed
// and a save; an unlock goes on straight to the upgrade panel of the same area, without zooming
// out in between. While the location transition covers the screen, map taps wait too: a tap on
// its popup is the popup's alone.
class Game : public ::Core::Singleton::Singleton<Game> {
public:
    // The current hotel; set by LoadGame.
    Gameplay::Hotel* Hotel() const { return _hotel.Get(); }
    // The current hotel's place in the level list; -1 before LoadGame.
    int32_t HotelIndex() const;

    // The map camera's touch controller; nullptr while unset.
    WorldMap::WorldMapCameraPinchZoom* CameraPinchController() const {
        return _cameraPinchController.Get();
    }

    // How far the pointer may move between press and release for a tap [screen pixels]: 8
    // pixels or 8 density-independent pixels (160 to the inch), whichever is larger; 8 pixels
    // while the display's density is unknown. A move of exactly this much still taps.
    static float TapDeadZone();

    // Disposes and hides every hotel, makes the one of the record's Level current (clamped
    // into the list) and sets it up.
    void LoadGame();
    void LoadLevel();
    // The label shows the current hotel's free energy, a negative budget in the alert's colour.
    void UpdateEnergyLabel();
    // While a panel is shown (the object of _upgradePanel or _unlockPanel is active) it does
    // nothing: arrows stay as they are until the panel has closed. Otherwise it shows an area's
    // arrow exactly when one of its items can be bought now by the purchase rule (the price the
    // upgrade panel charges, the energy its next level needs; the area unlocked), or, for the
    // energy room, while the free energy is negative; and hides every item arrow.
    void CheckForUpgrades(::Core::State::UserState& userState);
    // The purchase rule's item test: PurchaseRule::HasFreeEnergyForUpgrade.
    static bool HasFreeEnergyForUpgrade(const Upgrades::UpgradableItem& item, int32_t freeEnergy);
    // Hides the energy room's arrow, then every area's.
    void HideUpgradeArrows();
    // The handlings of a tapped area's panel; each returns at its first wait.
    Engine::Task<void> HandleUnlockPanel(Upgrades::UpgradableArea* upgradableArea);
    Engine::Task<void> HandleUpgradePanel(Upgrades::UpgradableArea* upgradableArea);
    Upgrades::UI::UIUpgradePanel* UpgradePanel() const { return _upgradePanel.Get(); }
    Upgrades::UI::UIUnlockPanel* UnlockPanel() const { return _unlockPanel.Get(); }
    Tutorials::Tutorial* Tutorial() const { return _tutorial.Get(); }
    // Map taps are handled; false while a panel is handled.
    bool CastEnabled() const { return _castEnabled; }
    // Popups of their own (welcome back, settings) hold map taps while they are shown: taps
    // wait while any hold is on. Each HoldMapTaps(true) is ended by one HoldMapTaps(false).
    void HoldMapTaps(bool hold);
    bool MapTapsHeld() const { return mapTapHolds_ > 0; }
    // The experience point of a completed stage, through the purchase rule (raises
    // UserStateChanged). The point that brings the first hotel (record Level 0) to its PassedExp
    // raises the hotel's Completed, on which the level-up starts and returns at its first wait;
    // from level 1 on experience only accumulates.
    //
    // The level-up: the completed hotel's area records, Money 0, Exp 0 and Level 1 are written
    // into the record together, so that no save (also not the one on quitting or going to the
    // background) can hold the reset without the level; the money and experience displays are
    // refreshed once. Then UI input is blocked, the location transition starts, and after
    // kLevelUpSwitchMs the upgrade panel is released and the hotel of level 1 is loaded
    // behind the transition; input is allowed again kLevelUpBlockMs later. The panel's own
    // handling then closes it and saves the new hotel.
    void AddExp();
    // [ms] from the level-up to the switch of hotels, and from the switch to the end of the block.
    static constexpr int kLevelUpSwitchMs = 500;
    static constexpr int kLevelUpBlockMs = 6000;
    UI::UILocationTransition* LocationTransition() const { return _uiLocationTransition.Get(); }
    // Copies the current hotel's area records into the player record and asks for a save.
    void SaveGame();

    // Seconds of play between the saves that keep a crash from losing much: one is asked for
    // only when the record (with the hotel's area records) differs from the last one saved.
    static constexpr double kPeriodicSaveSeconds = 30.0;
    // [ms] The short vibration of a purchase (an item's level or an area's unlock), where the
    // device can vibrate and the player's settings allow it.
    static constexpr int kPurchasePulseMs = 40;

    void VisitFields(Engine::FieldVisitor& visitor) override;
    // Invalid scene data: an empty level list, an empty entry in it, or a hotel without an
    // energy room.
    void CheckFields(const FieldProblemReport& report) const override;

protected:
    void Start() override;
    // The rest of the game start: on a first run, the tutorial, then the flag and a save.
    Engine::Task<void> PlayTutorialIfFirstRun();
    void Update(float deltaTime) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Where a tap's ray met tips or an area: the last hit carrying each, or nullptr.
    struct TapTargets {
        Upgrades::Rooms::RoomTips* tips = nullptr;
        Upgrades::UpgradableArea* area = nullptr;
    };

    // The tap handling of one frame.
    void HandleTaps();
    // Counts the frame's play time and saves every kPeriodicSaveSeconds when needed.
    void SavePeriodically(float deltaTime);
    static TapTargets FindTapTargets(Engine::Vector3 screenPoint);
    // Claims the room's tips, pays them, plays the reward effect and the coins sound, saves.
    void CollectTips(Upgrades::Rooms::RoomTips& tips);
    void OpenPanel(Upgrades::UpgradableArea& area);
    bool PanelShown() const;
    // At the end of a panel's handling: back to the view of the tap that opened it (the zoom
    // alone when another hotel came up meanwhile).
    void ReturnCamera();
    // The current hotel's world limit and start for the map camera, when it has them.
    void ApplyCameraLimit();
    Engine::Task<void> LevelUp();
    // The current hotel's purchases and completion, heard while it is current.
    void OnHotelPurchased();
    void OnHotelCompleted();
    void ListenToHotel(bool listen);
    // The upgrade panel's selected item: the camera glides to it.
    void OnPanelLook(Engine::Vector3 point);
    // Shows the live record in every enabled money and experience display.
    static void RefreshDisplays(const ::Core::State::UserState& record);
    void OnApplicationQuitting();
    void OnApplicationPaused(bool paused);

    Engine::Ref<Gameplay::Hotel> _hotel;
    std::vector<Engine::Ref<Gameplay::Hotel>> _levels;
    Engine::Ref<WorldMap::WorldMapCameraPinchZoom> _cameraPinchController;
    Engine::Ref<Upgrades::UI::UIUpgradePanel> _upgradePanel;
    Engine::Ref<Upgrades::UI::UIUnlockPanel> _unlockPanel;
    Engine::Ref<UI::UILocationTransition> _uiLocationTransition;
    Engine::Ref<Engine::RichTextLabel> _energylabel;
    Engine::Ref<UI::UIExp> _uiExp;
    Engine::Ref<Tutorials::Tutorial> _tutorial;
    Engine::Vector3 _beginMousePosition;  // [screen pixels] where the pointer was last pressed
    bool _selectingIsValid = false;       // the press may still become a tap
    bool _castEnabled = false;            // taps on the map are handled
    // The camera's view and the hotel at the tap that opened the panel being handled.
    WorldMap::WorldMapCameraPinchZoom::View _viewBeforePanel;
    Engine::Ref<Gameplay::Hotel> _hotelBeforePanel;
    // The record as last loaded or saved, save time left out; the periodic save compares it.
    std::optional<::Core::State::UserState> lastSaved_;
    std::optional<Engine::Color> energyLabelColor_;  // the energy label's own colour
    double sincePeriodicSave_ = 0.0;                 // [s] of play
    int mapTapHolds_ = 0;
};

}  // namespace Gameplay
