#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/AssetRef.h"
#include "engine/Core/FieldVisitor.h"
#include "engine/Core/GameObject.h"
#include "engine/Events/Event.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Skeleton/SkeletonAnimation.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/Upgrades/RewardableArea.h"

namespace Gameplay::Upgrades::Rooms {

// A guest room: an area that at most one guest holds at a time, by its reception ticket.
//
//   free           not Locked, no valid guest ticket, clean      -> Join  -> occupied
//   occupied       valid guest ticket                            -> Leave -> dirty
//   dirty          not clean, no cleaner                         -> AttachCleaner -> being cleaned
//   being cleaned  not clean, cleaner set                        -> Clean -> free
//
// Locking overrides all of these: a locked room is never free. Occupancy, cleanliness and tips
// are never saved; every run starts from the scene's values. Opened and CleanRequested are raised
// synchronously inside Clean and Leave, and their listeners may switch characters' states before
// the call returns. Main thread only.
//
// The visual references (sleeper, bar, cleaning skeleton, tips marker and label) are optional:
// an unset one is skipped, so the room's bookkeeping never depends on its decoration. _point must
// be set before Point() is read (it throws Engine::EmptyHandleError otherwise).
class Room : public RewardableArea {
public:
    // Raised by Clean: the room has just become clean again and may take the next guest.
    Engine::Event<> Opened;
    // Raised by a successful Leave: the guest is gone and the room needs cleaning.
    Engine::Event<> CleanRequested;

    // Takes the guest: false, and nothing changes, when the room is Locked, occupied or not
    // clean; otherwise keeps a copy of `ticket` and returns true.
    bool Join(const CharactersQueue::Ticket& ticket);
    // Lets the guest holding `ticket` go: false, and nothing changes, unless the room holds a
    // ticket with the same ID. Otherwise forgets the guest ticket, turns dirty, raises
    // CleanRequested and returns true. A second Leave with the same ticket is refused.
    bool Leave(const CharactersQueue::Ticket& ticket);
    // The room is free: not Locked, no valid guest ticket, and clean.
    bool CanJoin() const;

    // The cleaner who has taken the room; the room stays dirty until Clean.
    void AttachCleaner(Character::CleanerCharacter* cleaner);
    // Drops the cleaner, turns clean, plays _cleanAnimation once on track 0 of
    // _cleanSkeletonAnimation and raises Opened. On a room that is already clean it does all of
    // that again.
    void Clean();

    // Adds to the waiting tips, shows the marker and writes the new total on it as "+{total}".
    void AddTips(int32_t tips);
    // Hands over the waiting tips (0 when none wait), clears them and hides the marker.
    int32_t ClaimTips();

    // Activates the sleeping figure with the guest's skin, in its setup pose. An unknown skin is
    // logged as a warning by the skeleton and the figure keeps its current one.
    void ShowSleeper(const std::string& skinName);
    // Deactivates the sleeping figure.
    void HideSleeper();

    // World position of the spot guests and cleaners walk to.
    Engine::Vector3 Point() const;
    bool HasPoint() const { return static_cast<bool>(_point); }
    bool HasClean() const { return _hasClean; }
    // [money] The tips waiting to be collected.
    int32_t Tips() const { return _tips; }
    // The sleep bar; nullptr when not set.
    Gameplay::ProgressBarController* ProgressBarController() const {
        return _progressBarController.Get();
    }
    // nullptr while no cleaner has taken the room (or after Clean).
    Character::CleanerCharacter* Cleaner() const { return _cleaner.Get(); }
    // The held guest's ticket; the room is occupied while it IsValid().
    const CharactersQueue::Ticket& GuestTicket() const { return _guestTicket; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    // Hides the tips marker, the sleep bar and the sleeping figure.
    void Start() override;

private:
    void SetTipsShown(bool shown);

    Engine::Ref<Engine::GameObject> _point;
    bool _hasClean = true;  // designer value: whether the room starts clean
    Engine::Ref<Engine::SkeletonAnimation> _characterSkeleton;
    Engine::Ref<Gameplay::ProgressBarController> _progressBarController;
    Engine::Ref<Engine::SkeletonAnimation> _cleanSkeletonAnimation;
    // An animation of _cleanSkeletonAnimation's file: only its name (after '#') is played.
    Engine::AssetRef _cleanAnimation{Engine::AssetKind::Animation};
    Engine::Ref<Character::CleanerCharacter> _cleaner;  // run time only, not a designer field
    CharactersQueue::Ticket _guestTicket;               // saved with the scene
    int32_t _tips = 0;                                  // [money] saved with the scene
    Engine::Ref<Engine::GameObject> _tipsEffect;
    Engine::Ref<Engine::WorldRichTextLabel> _tipsLabel;
};

}  // namespace Gameplay::Upgrades::Rooms
