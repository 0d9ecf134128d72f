/*
 * Moves a room through its cycle of guest, dirt and cleaning, and keeps the tips left in it. Join
 * stores a ticket, Leave drops it and asks for cleaning, and Clean makes CanJoin true again unless
 * the room is locked or held. Events are raised after the state has changed, so a listener that
 * queries the room sees the new state. Scene references are tested before use, except the walking
 * point.
 */
#include "game/Gameplay/Upgrades/Rooms/Room.h"

#include <string>

#include "engine/Core/Transform.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "game/Gameplay/HotelStats.h"

namespace Gameplay::Upgrades::Rooms {

bool Room::Join(const CharactersQueue::Ticket& ticket) {
    if (!CanJoin()) {
        return false;
    }
    _guestTicket = ticket;
    return true;
}

bool Room::Leave(const CharactersQueue::Ticket& ticket) {
    // A room without a ticket has no guest to let go, whatever (empty) ID the caller holds.
    if (_guestTicket.ID.empty() || ticket.ID != _guestTicket.ID) {
        return false;
    }
    // Ticket and clean flag both change before the event, because a cleaner may be sent from
    // inside it.
    _guestTicket.Dispose();
    _hasClean = false;
    CleanRequested.Invoke();
    return true;
}

bool Room::CanJoin() const {
    return !Locked() && !_guestTicket.IsValid() && _hasClean;
}

void Room::AttachCleaner(Character::CleanerCharacter* cleaner) {
    _cleaner = cleaner;
}

void Room::Clean() {
    // The cleaner is let go before Opened, so listeners find no cleaner and a clean room.
    _cleaner.Reset();
    _hasClean = true;
    // The animation is optional twice over: without a skeleton or an animation name the room still
    // opens.
    if (_cleanSkeletonAnimation && !_cleanAnimation.item.empty()) {
        if (Engine::AnimationState* state = _cleanSkeletonAnimation->GetAnimationState()) {
            state->SetAnimation(0, _cleanAnimation.item, false);
        }
    }
    Opened.Invoke();
}

void Room::AddTips(int32_t tips) {
    _tips += tips;
    // The label shows the running total, not the latest gift: 5 and then 3 reads "+8".
    SetTipsShown(true);
    if (_tipsLabel) {
        _tipsLabel->SetText("+" + std::to_string(_tips));
    }
}

int32_t Room::ClaimTips() {
    const int32_t tips = _tips;
    _tips = 0;
    SetTipsShown(false);
    // Tips enter the statistics when claimed, not when left. The caller gets the amount, as the
    // room's own count is already zero.
    HotelStats::Current().tipsCollected += tips;
    return tips;
}

void Room::ShowSleeper(const std::string& skinName) {
    if (!_characterSkeleton) {
        return;
    }
    // Activated first: a figure that has never been active loads its skeleton only then.
    _characterSkeleton->GetGameObject().SetActive(true);
    if (Engine::Skeleton* skeleton = _characterSkeleton->GetSkeleton()) {
        skeleton->SetSkin(skinName);
        skeleton->SetToSetupPose();
    }
}

void Room::HideSleeper() {
    if (_characterSkeleton) {
        _characterSkeleton->GetGameObject().SetActive(false);
    }
}

Engine::Vector3 Room::Point() const {
    return _point->GetTransform().Position();
}

void Room::VisitFields(Engine::FieldVisitor& visitor) {
    RewardableArea::VisitFields(visitor);
    visitor("_point", _point);
    visitor("_hasClean", _hasClean);
    visitor("_characterSkeleton", _characterSkeleton);
    visitor("_progressBarController", _progressBarController);
    visitor("_cleanSkeletonAnimation", _cleanSkeletonAnimation);
    visitor("_cleanAnimation", _cleanAnimation);
    visitor("_guestTicket", _guestTicket);
    visitor("_tips", _tips);
    visitor("_tipsEffect", _tipsEffect);
    visitor("_tipsLabel", _tipsLabel);
}

// The base start runs first; then the decorations that need a guest or tips are hidden until
// something shows them.
void Room::Start() {
    RewardableArea::Start();
    SetTipsShown(false);
    if (_progressBarController) {
        _progressBarController->Hide();
    }
    HideSleeper();
}

void Room::SetTipsShown(bool shown) {
    if (_tipsEffect) {
        _tipsEffect->SetActive(shown);
    }
}

}  // namespace Gameplay::Upgrades::Rooms
