/*
 * Runs one look-and-tap cycle per frame: it reads a view of the game, settles the tap in flight or
 * asks the policy for the next one, then hands the view to the report. At most one tap is in
 * flight, and while pending_ holds it no new decision is made. Queue keeps a copy of the view the
 * tap was based on, and Done compares later views with that copy to tell a hit from a miss.
 */
#include "app/Bot/Bot.h"

#include "engine/Core/Runtime.h"
#include "engine/Input/InputScript.h"
#include "engine/Input/InputScriptPlayer.h"
#include "engine/Services/Log.h"

namespace {

// Map points this close count as one [screen pixels].
constexpr float kStill = 0.5f;

// These words go into the report's list of misses and into the log warning. The switch has no
// default, so a compiler can warn when a new goal has no words here.
const char* GoalName(BotPolicy::Goal goal) {
    switch (goal) {
        case BotPolicy::Goal::OpenPanel:
            return "open a panel";
        case BotPolicy::Goal::CollectTips:
            return "collect tips";
        case BotPolicy::Goal::SelectItem:
            return "select an item";
        case BotPolicy::Goal::BuyItem:
            return "buy an item";
        case BotPolicy::Goal::TutorialPress:
            return "press for the tutorial";
        case BotPolicy::Goal::Unlock:
            return "unlock an area";
        case BotPolicy::Goal::ClosePanel:
            return "close the panel";
        case BotPolicy::Goal::Continue:
            return "close the greeting";
        case BotPolicy::Goal::CollectAway:
            return "collect the away earnings";
        case BotPolicy::Goal::Pan:
            return "move the map";
    }
    return "?";
}

// Points are compared with a tolerance, since the map's points are floats that can differ slightly
// between two looks at a resting camera.
bool SameTap(const BotPolicy::Tap& a, const BotPolicy::Tap& b) {
    return a.goal == b.goal && a.area == b.area && a.control == b.control &&
           (a.point - b.point).Length() <= kStill;
}

// An index out of range gives -1 instead of an invalid read, so an item missing from the later
// view cannot pass for one that went up a level.
int32_t LevelOf(const BotView& view, int area, int item) {
    if (area < 0 || area >= static_cast<int>(view.areas.size())) {
        return -1;
    }
    const auto& items = view.areas[area].items;
    return item >= 0 && item < static_cast<int>(items.size()) ? items[item].level : -1;
}

// An area without an entry has 0 tips. Tips that vanish from the list after a claim therefore
// compare as fewer than before, for example 0 against 50.
int32_t TipsOf(const BotView& view, int area) {
    for (const BotView::Tips& tips : view.tips) {
        if (tips.area == area) {
            return tips.tips;
        }
    }
    return 0;
}

}  // namespace

Bot::Bot(Engine::Runtime& runtime, Engine::InputScriptPlayer& player)
    : runtime_(runtime), player_(player) {}

void Bot::AfterFrame() {
    const double time = runtime_.GetClock().Time();
    // The small tolerance keeps rounding in the summed frame times from putting a due decision off
    // by a frame.
    const bool deciding = !pending_ && time + 1e-9 >= nextDecision_;
    // The greeting and the map's moves are seen with the points.
    const bool watching = pending_ && (pending_->tap.goal == BotPolicy::Goal::Continue ||
                                       pending_->tap.goal == BotPolicy::Goal::Pan);
    BotView view = BotView::Read(runtime_, watching);
    // The first look also lands here, as hotel_ starts at -1, but it opens no greeting watch
    // because the game has not moved on from anything. Area names in stuck_ belong to the old
    // hotel, so they are dropped.
    if (view.hotelIndex != hotel_) {
        if (hotel_ >= 0) {
            greetingUntil_ = time + kGreetingWatch;
        }
        hotel_ = view.hotelIndex;
        stuck_.clear();
    }
    // The first read left the screen points out. They are added by a second read only when the
    // policy may need them, and the policy then decides on that second view.
    if (deciding && !watching &&
        (view.AnythingAffordable() || !view.tips.empty() || view.upgradePanel.active ||
         view.unlockPanel.active || view.welcomeBack.active || view.TutorialRunning() ||
         time < greetingUntil_)) {
        view = BotView::Read(runtime_, true);
    }
    if (pending_) {
        if (Done(*pending_, view)) {
            pending_.reset();
            // The pause counts from the frame in which the effect was seen, not from when the tap
            // was queued.
            nextDecision_ = view.time + kReactionTime;
        } else if (view.time - pending_->queuedAt >=
                   kTapTimeout + (pending_->tap.drag ? kDragDuration : 0.0)) {
            // A drag gets its own duration on top of the timeout: 2.0 s for a tap, 2.5 s for a
            // drag.
            report_.TapMissed(pending_->queuedAt, pending_->tap.target,
                              GoalName(pending_->tap.goal));
            Engine::Log::Warning("bot: the tap on " + pending_->tap.target + " to " +
                                 GoalName(pending_->tap.goal) + " hit nothing");
            if (pending_->tap.goal == BotPolicy::Goal::Pan) {
                stuck_.insert(pending_->tap.target);
            }
            pending_.reset();
            nextDecision_ = view.time + kReactionTime;
        }
    } else if (deciding) {
        const std::optional<BotPolicy::Tap> tap = BotPolicy::Decide(view, stuck_);
        // A control is tapped at once, by name. A map tap must come out the same in two decisions
        // running; the first one is only remembered in steadying_.
        if (tap && (!tap->control.empty() || (steadying_ && SameTap(*steadying_, *tap)))) {
            Queue(*tap, view);
            steadying_.reset();
        } else {
            steadying_ = tap;
            // With a map tap to confirm, the next frame decides again; with nothing to do, the bot
            // rests for kLookInterval.
            nextDecision_ = view.time + (tap ? 0.0 : kLookInterval);
        }
    }
    // This must stay last, because the view is moved away here and the steps above still read it.
    report_.Observe(std::move(view));
}

void Bot::Finish() {
    report_.Finish();
}

void Bot::Queue(const BotPolicy::Tap& tap, const BotView& view) {
    Engine::InputScript::Action action;
    action.type =
        tap.drag ? Engine::InputScript::ActionType::Drag : Engine::InputScript::ActionType::Tap;
    action.time = view.time;  // plays from the next frame
    action.duration = tap.drag ? kDragDuration : kTapHold;
    action.to.position = tap.to;
    if (tap.control.empty()) {
        action.from.position = tap.point;
    } else {
        action.from.object = tap.control;
    }
    player_.Add(std::move(action));
    report_.TapMade();
    // The view is copied, not referenced, since the caller moves its own into the report in this
    // same frame.
    pending_ = Pending{tap, view, view.time};
}

bool Bot::Done(const Pending& pending, const BotView& now) {
    const BotPolicy::Tap& tap = pending.tap;
    const BotView& before = pending.before;
    // A purchase that completed the hotel moved the game on; the areas are another hotel's.
    if (now.hotelIndex != before.hotelIndex || now.areas.size() != before.areas.size()) {
        return true;
    }
    // Tips the tap claimed count as a hit whatever it was aimed at (they sit over the room).
    for (const BotView::Tips& tips : before.tips) {
        // Only a drop counts: tips going from 50 to 60 are still unclaimed, while 50 to 10 means
        // they were taken and have started anew.
        if (TipsOf(now, tips.area) < tips.tips) {
            return true;
        }
    }
    switch (tap.goal) {
        case BotPolicy::Goal::OpenPanel:
            return (now.upgradePanel.active && now.upgradePanel.area == tap.area) ||
                   (now.unlockPanel.active && now.unlockPanel.area == tap.area);
        case BotPolicy::Goal::CollectTips:
            return false;  // only the claim above
        case BotPolicy::Goal::SelectItem:
            // Selecting an item that was already selected is done to wake the button, so it counts
            // only once the button is active. A new selection counts by itself, and a closed panel
            // leaves nothing to wait for.
            return (now.upgradePanel.selectedItem == tap.item &&
                    (now.upgradePanel.buttonActive ||
                     before.upgradePanel.selectedItem != tap.item)) ||
                   !now.upgradePanel.open;
        case BotPolicy::Goal::BuyItem:
            return LevelOf(now, tap.area, tap.item) > LevelOf(before, tap.area, tap.item);
        case BotPolicy::Goal::TutorialPress:
            return now.tutorialPressesLeft < before.tutorialPressesLeft || !now.upgradePanel.open;
        case BotPolicy::Goal::Unlock:
            // A negative area cannot arrive here, because InUnlockPanel checks the index before it
            // hands out this goal.
            return tap.area < static_cast<int>(now.areas.size()) && !now.areas[tap.area].locked;
        case BotPolicy::Goal::ClosePanel:
            return !now.upgradePanel.open && !now.unlockPanel.open;
        case BotPolicy::Goal::Continue:
            return !now.newHotelPopup.open;
        case BotPolicy::Goal::CollectAway:
            return !now.welcomeBack.open;
        case BotPolicy::Goal::Pan: {
            const auto& was = before.areas[tap.area].screenPoint;
            const auto& is = now.areas[tap.area].screenPoint;
            // The drag must have had time to finish before it is judged. After that, a shift of
            // more than kStill counts as moved, and so does a point missing from either view.
            return now.time - pending.queuedAt >= kDragDuration &&
                   (!was || !is || (*is - *was).Length() > kStill);
        }
    }
    return false;
}
