/*
 * Hands the game's component and data-asset types to the engine, one after another, in a single
 * function that keeps no state and has no branches. Each type is passed as a template argument,
 * which is why the headers of so many otherwise unrelated classes meet here. Engine audio and
 * animation types come first, then the game's components through TypeRegistry, and last the data
 * assets through DataAsset. How these types work together at run time is settled in their own
 * classes, not by this list.
 */
#include "game/GameTypes.h"

#include "engine/Animation/AnimationComponents.h"
#include "engine/Audio/AudioComponents.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Scene/DataAsset.h"
#include "game/Core/DataAssets/UniqueID.h"
#include "game/Core/DublicatedComponentsSolver/DuplicatedComponentsSolver.h"
#include "game/Core/DublicatedComponentsSolver/Register/DuplicatedComponentRegister.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/Save/GameSaverConfig.h"
#include "game/Core/Settings/SettingsService.h"
#include "game/Core/Startup.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/AwayEarnings.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Character/GuestAI.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/SettingsMenu.h"
#include "game/Gameplay/Tutorials/ElementHighlightController.h"
#include "game/Gameplay/Tutorials/Tutorial.h"
#include "game/Gameplay/Tutorials/TutorialWords.h"
#include "game/Gameplay/UI/UICelebration.h"
#include "game/Gameplay/UI/UICoins.h"
#include "game/Gameplay/UI/UIExp.h"
#include "game/Gameplay/UI/UILocationTransition.h"
#include "game/Gameplay/UI/UISettingsPanel.h"
#include "game/Gameplay/UI/UIWelcomeBack.h"
#include "game/Gameplay/UpgradePoolAnimation.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/CleanerRoom.h"
#include "game/Gameplay/Upgrades/CleanerUpgradableItem.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/EnergyUpgradableItem.h"
#include "game/Gameplay/Upgrades/ParkingArea.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradableItem.h"
#include "game/Gameplay/Upgrades/RewardUpgradableItem.h"
#include "game/Gameplay/Upgrades/RewardableArea.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/Rooms/RoomTips.h"
#include "game/Gameplay/Upgrades/UI/UIItemStatInfo.h"
#include "game/Gameplay/Upgrades/UI/UIUnlockPanel.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradeItem.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanel.h"
#include "game/Gameplay/Upgrades/UI/UIUpgradePanelHeader.h"
#include "game/Gameplay/Upgrades/UpgradableArea.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "game/Gameplay/WelcomeBack.h"
#include "game/Utils/CoinFlight.h"
#include "game/Utils/EnergyAlert.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/Utils/LookCamera.h"
#include "game/Utils/MusicPlayer.h"
#include "game/Utils/PopupBackKey.h"
#include "game/Utils/PopupBase.h"
#include "game/Utils/RewardAnimation.h"
#include "game/Utils/RewardEffectItem.h"
#include "game/Utils/SFXGamePlayer.h"
#include "game/Utils/SkeletonButton.h"
#include "game/Utils/WaveAnimation.h"
#include "game/WorldMap/WorldMapCameraController.h"
#include "game/WorldMap/WorldMapCameraPinchZoom.h"
#include "game/WorldMap/WorldMapFollow.h"

// The list is kept by hand: nothing here discovers classes, so a new component or data asset needs
// both its include above and its line below. There is no guard against a second run, so calling it
// just once is up to the caller.
void RegisterGameTypes() {
    // The engine components that the game's own components hold.
    Engine::RegisterAudioComponents();
    Engine::RegisterAnimationComponents();
    // A scene that initialises GamePlayState needs a GameSaver too, because InitializeAsync loads
    // the record through GameSaver::Instance(). UserState has no entry: it is a plain record that
    // GamePlayState holds by value, not a component.
    Engine::TypeRegistry::Register<Core::State::GamePlayState>();
    Engine::TypeRegistry::Register<Core::Save::GameSaver>();
    Engine::TypeRegistry::Register<Core::Startup>();
    // The namespace is spelled with "Dublicated" and the class with "Duplicated"; the argument has
    // to match both as they stand.
    Engine::TypeRegistry::Register<Core::DublicatedComponentsSolver::DuplicatedComponentsSolver>();
    Engine::TypeRegistry::Register<
        Core::DublicatedComponentsSolver::Register::DuplicatedComponentRegister>();
    Engine::TypeRegistry::Register<Gameplay::CharactersQueue>();
    // The guest's states are not listed. Setup builds them and the character owns them, so a new
    // state class needs no line here, while a new component does.
    Engine::TypeRegistry::Register<Gameplay::Character::GuestCharacter>();
    Engine::TypeRegistry::Register<Gameplay::Character::CharacterAnimation>();
    // CharacterBehaviourBase, the shared base of guest and cleaner, has no entry; the two concrete
    // characters are listed instead.
    Engine::TypeRegistry::Register<Gameplay::Character::CleanerCharacter>();
    // A marker without behaviour still needs its entry to be named in a scene. It belongs beside a
    // GuestCharacter, which its Character() looks up on the same object.
    Engine::TypeRegistry::Register<Gameplay::Character::GuestAI>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::UpgradableItem>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::RewardUpgradableItem>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::RestaurantUpgradableItem>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::EnergyUpgradableItem>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::CleanerUpgradableItem>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::CarUpgradableItem>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::UpgradableArea>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::RewardableArea>();
    // Not to be confused with RestaurantUpgradableItem above. This is the type whose lock and
    // reward AwayEarnings reads for the price of a meal, so both lines are needed.
    Engine::TypeRegistry::Register<Gameplay::Upgrades::RestaurantUpgradable>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::EnergyRoom>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::CleanerRoom>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::ParkingArea>();
    // Guests, cleaners and cars each keep a reference to the hotel, and AwayEarnings reads its
    // rooms and restaurant to work out the live rate.
    Engine::TypeRegistry::Register<Gameplay::Hotel>();
    // Cars are made by the parking area while the game runs, and each makes its guests from a
    // template file. A type can therefore be in use even though no scene places it directly.
    Engine::TypeRegistry::Register<Gameplay::Car>();
    Engine::TypeRegistry::Register<Gameplay::Game>();
    // Cleaning ends with a call to the room's Clean(), and its Locked() and CalculateReward() feed
    // the away earnings.
    Engine::TypeRegistry::Register<Gameplay::Upgrades::Rooms::Room>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::Rooms::RoomTips>();
    // Guest and cleaner each hold a reference to one. The cleaning state sends it fractions from 0
    // to 1 and also works without a bar.
    Engine::TypeRegistry::Register<Gameplay::ProgressBarController>();
    Engine::TypeRegistry::Register<Gameplay::UI::UICoins>();
    Engine::TypeRegistry::Register<Gameplay::UI::UIWelcomeBack>();
    // Its two designer values are visited under the names _share and _guestCycleSeconds, so
    // renaming those strings would break the link to stored scene data.
    Engine::TypeRegistry::Register<Gameplay::AwayEarnings>();
    Engine::TypeRegistry::Register<Gameplay::WelcomeBack>();
    Engine::TypeRegistry::Register<Gameplay::UI::UISettingsPanel>();
    Engine::TypeRegistry::Register<Gameplay::SettingsMenu>();
    Engine::TypeRegistry::Register<Core::Settings::SettingsService>();
    Engine::TypeRegistry::Register<Utils::MusicPlayer>();
    Engine::TypeRegistry::Register<Gameplay::UI::UIExp>();
    Engine::TypeRegistry::Register<Gameplay::UI::UICelebration>();
    Engine::TypeRegistry::Register<Gameplay::UI::UILocationTransition>();
    Engine::TypeRegistry::Register<Utils::RewardAnimation>();
    Engine::TypeRegistry::Register<Utils::CoinFlight>();
    Engine::TypeRegistry::Register<Utils::RewardEffectItem>();
    Engine::TypeRegistry::Register<Utils::SFXGamePlayer>();
    Engine::TypeRegistry::Register<Utils::EnergyAlert>();
    Engine::TypeRegistry::Register<Utils::LookCamera>();
    Engine::TypeRegistry::Register<Utils::WaveAnimation>();
    Engine::TypeRegistry::Register<Gameplay::UpgradePoolAnimation>();
    Engine::TypeRegistry::Register<Gameplay::Tutorials::ElementHighlightController>();
    Engine::TypeRegistry::Register<Gameplay::Tutorials::Tutorial>();
    Engine::TypeRegistry::Register<Gameplay::Tutorials::TutorialWords>();
    Engine::TypeRegistry::Register<Utils::PopupBase>();
    Engine::TypeRegistry::Register<Utils::PopupBackKey>();
    Engine::TypeRegistry::Register<Utils::SkeletonButton>();
    // Gameplay::Upgrades::UI is a different namespace from the Gameplay::UI used further up, so
    // the longer qualifier cannot be shortened.
    Engine::TypeRegistry::Register<Gameplay::Upgrades::UI::UIUpgradePanel>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::UI::UIUpgradeItem>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::UI::UIUpgradePanelHeader>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::UI::UIItemStatInfo>();
    Engine::TypeRegistry::Register<Gameplay::Upgrades::UI::UIUnlockPanel>();
    Engine::TypeRegistry::Register<Utils::EventBlocker::EventSystemIntreruption>();
    Engine::TypeRegistry::Register<WorldMap::WorldMapCameraController>();
    Engine::TypeRegistry::Register<WorldMap::WorldMapFollow>();
    Engine::TypeRegistry::Register<WorldMap::WorldMapCameraPinchZoom>();
    // These two are data assets rather than components and so go through DataAsset::Register. A
    // new type has to be added with the call that fits its kind.
    Engine::DataAsset::Register<Core::Save::GameSaverConfig>();
    Engine::DataAsset::Register<Core::DataAssets::UniqueID>();
}
