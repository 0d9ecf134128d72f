/*
 * Turns a seeded random stream into raw input events laid out ahead by frame update. Next drives
 * it: it switches between bursts and slow stretches, has Plan pick gestures, and hands over what
 * due_ holds for the update. Stroke spreads one gesture over several updates, so gestures begun at
 * different times can overlap. Next has to be called for each update in rising order, because it
 * looks up that exact update and the actions of a skipped one would stay in due_.
 */
#include "app/Monkey/MonkeyInput.h"

#include <algorithm>
#include <cmath>

using Engine::Vector2;
using Kind = Engine::Input::RawEvent::Kind;

namespace {
constexpr int kFramesPerSecond = 60;  // for planning; the game's frame times may differ
}

MonkeyInput::MonkeyInput(std::uint64_t seed, Vector2 screen) : random_(seed), screen_(screen) {}

double MonkeyInput::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power
    // -53, so the result stays below 1.
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

int MonkeyInput::Between(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
}

Vector2 MonkeyInput::Point() {
    return {static_cast<float>(Uniform() * screen_.x), static_cast<float>(Uniform() * screen_.y)};
}

void MonkeyInput::Add(std::uint64_t update, Action action) {
    due_[update].push_back(action);
}

void MonkeyInput::Event(std::uint64_t update, Kind kind, std::int64_t finger, Vector2 value) {
    Action action;
    action.event = {kind, finger, value};
    Add(update, action);
}

// Fingers (or the mouse) down at `from`, moved in a straight line to `to` over `frames`
// frames, and lifted there.
void MonkeyInput::Stroke(std::uint64_t update, std::vector<std::int64_t> fingers,
                         std::vector<Vector2> from, std::vector<Vector2> to, int frames,
                         bool mouse) {
    // The three lists run in step, one entry for each finger. With frames 20 from update 100, a
    // finger goes down at 100, moves at 101 to 120 and lifts at 121. With frames 0 it lifts on the
    // next update without a move.
    for (std::size_t f = 0; f < fingers.size(); ++f) {
        const Kind down = mouse ? Kind::PointerDown : Kind::FingerDown;
        const Kind move = mouse ? Kind::PointerMove : Kind::FingerMove;
        const Kind up = mouse ? Kind::PointerUp : Kind::FingerUp;
        Event(update, down, fingers[f], from[f]);
        for (int step = 1; step <= frames; ++step) {
            const float share = static_cast<float>(step) / static_cast<float>(frames);
            Event(update + static_cast<std::uint64_t>(step), move, fingers[f],
                  from[f] + (to[f] - from[f]) * share);
        }
        Event(update + static_cast<std::uint64_t>(frames) + 1, up, fingers[f], to[f]);
    }
}

void MonkeyInput::Plan(std::uint64_t update) {
    ++gestures_;
    // One draw from 0 to 99 sets the kind, so the width of each range is its share in percent: 30
    // for taps, 12 for drags, 8 for flicks and so on, down to 4 for trips to the background.
    const int kind = Between(0, 99);
    const Vector2 at = Point();
    if (kind < 30) {  // a tap, quick or held
        // Each touch takes a new id, so overlapping strokes stay apart. The mouse uses 0, which no
        // touch gets because nextFinger_ starts at 1.
        Stroke(update, {nextFinger_++}, {at}, {at}, Between(0, 20), false);
    } else if (kind < 42) {  // a drag
        Stroke(update, {nextFinger_++}, {at}, {Point()}, Between(5, 60), false);
    } else if (kind < 50) {  // a flick
        const Vector2 to = at + Vector2{static_cast<float>(Between(-400, 400)),
                                        static_cast<float>(Between(-400, 400))};
        Stroke(update, {nextFinger_++}, {at}, {to}, Between(2, 5), false);
    } else if (kind < 60) {  // a pinch, out or in
        const Vector2 spread{static_cast<float>(Between(20, 200)), 0.0f};
        const float grow = static_cast<float>(Between(30, 250)) / 100.0f;
        // The fingers stay level and symmetric about `at`: with spread 100 and grow 2.5 they go
        // from 200 to 500 apart, with grow 0.3 from 200 to 60.
        Stroke(update, {nextFinger_, nextFinger_ + 1}, {at - spread, at + spread},
               {at - spread * grow, at + spread * grow}, Between(5, 40), false);
        nextFinger_ += 2;
    } else if (kind < 64) {  // three fingers
        const Vector2 shift{static_cast<float>(Between(-150, 150)),
                            static_cast<float>(Between(-150, 150))};
        std::vector<Vector2> from{at, at + Vector2{60, 0}, at + Vector2{30, 50}};
        std::vector<Vector2> to;
        for (const Vector2& p : from) {
            to.push_back(p + shift);
        }
        Stroke(update, {nextFinger_, nextFinger_ + 1, nextFinger_ + 2}, from, to, Between(1, 30),
               false);
        nextFinger_ += 3;
    } else if (kind < 72) {  // the mouse: a click or a drag
        Stroke(update, {0}, {at}, {Between(0, 1) ? at : Point()}, Between(0, 30), true);
    } else if (kind < 80) {  // the wheel
        for (int notch = Between(1, 6); notch > 0; --notch) {
            // The pointer moves first within the same update, so the wheel turns over `at`.
            Event(update + static_cast<std::uint64_t>(notch), Kind::PointerMove, 0, at);
            Event(update + static_cast<std::uint64_t>(notch), Kind::Scroll, 0,
                  {0.0f, static_cast<float>(Between(-3, 3))});
        }
    } else if (kind < 87) {  // a trackpad's pinch
        const float delta = static_cast<float>(Between(-20, 20)) / 100.0f;
        for (int frame = Between(2, 20); frame > 0; --frame) {
            Event(update + static_cast<std::uint64_t>(frame), Kind::Magnify, 0, {delta, 0.0f});
        }
    } else if (kind < 96) {  // Escape or the back key
        Action action;
        action.event = {
            Kind::KeyDown, 0, {}, Between(0, 1) ? Engine::KeyCode::Back : Engine::KeyCode::Escape};
        Add(update, action);
    } else if (!paused_) {  // to the background and back
        // Stays set until Next hands out the return, so trips do not overlap. Drawing this kind
        // again in the meantime plans nothing, though it still counts as a gesture.
        paused_ = true;
        Action away;
        away.pause = true;
        away.paused = true;
        Add(update, away);
        Action back = away;
        back.paused = false;
        const std::uint64_t length = static_cast<std::uint64_t>(Between(1, 3 * kFramesPerSecond));
        Add(update + length, back);
    }
}

std::vector<MonkeyInput::Action> MonkeyInput::Next(std::uint64_t update) {
    // burst_ starts false and modeEnds_ at 0, so the first call begins a burst. Bursts last 120 to
    // 300 updates, slow stretches 300 to 900.
    if (update >= modeEnds_) {
        burst_ = !burst_;
        modeEnds_ = update + static_cast<std::uint64_t>(burst_ ? Between(2, 5) * kFramesPerSecond
                                                               : Between(5, 15) * kFramesPerSecond);
    }
    while (nextGesture_ <= update) {
        Plan(update);
        nextGesture_ += static_cast<std::uint64_t>(
            burst_ ? Between(0, 3) : Between(kFramesPerSecond / 2, 3 * kFramesPerSecond));
        // Keeps the schedule from lagging behind `update`; in a slow stretch it also ends the loop
        // after one gesture.
        nextGesture_ = std::max(nextGesture_, burst_ ? update : update + 1);
        if (burst_ && nextGesture_ == update && Between(0, 2) != 0) {
            nextGesture_ = update + 1;  // a burst plans a few at once, not without end
        }
    }
    std::vector<Action> actions;
    const auto found = due_.find(update);
    if (found != due_.end()) {
        actions = std::move(found->second);
        due_.erase(found);
    }
    for (const Action& action : actions) {
        if (action.pause && !action.paused) {
            paused_ = false;
        }
    }
    return actions;
}

void MonkeyInput::Close(std::uint64_t update, std::optional<Vector2> point) {
    Action escape;
    escape.event = {Kind::KeyDown, 0, {}, Engine::KeyCode::Escape};
    Add(update, escape);
    if (point) {
        // Sixty updates after the Escape, and planned whether or not that has closed the panel.
        // `update` must be one that Next has not handed out yet, or the Escape stays in due_.
        Stroke(update + kFramesPerSecond, {nextFinger_++}, {*point}, {*point}, 1, false);
    }
}
