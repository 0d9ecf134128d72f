#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "app/Bot/BotPolicy.h"
#include "app/Bot/BotReport.h"
#include "app/Bot/BotView.h"

namespace Engine {
class InputScriptPlayer;
class Runtime;
}  // namespace Engine

// The program playing itself. After every frame it looks at the game (BotView), records what
// happened (BotReport) and, when it is not waiting for its last tap to take effect, asks the
// policy (BotPolicy) for the next tap, which it queues on the input script player: the same
// touches a player's finger makes, on a control by its name or on a point of the map. It never
// calls the game.
//
// With nothing to do it looks again every kLookInterval; it works out where things are on
// the screen only when there is something to tap (money to spend, tips, a panel, the tutorial,
// a new hotel's greeting). A tap on the map waits until its point has held still between two
// looks (the camera may glide). A tap that has not had its effect within kTapTimeout is counted
// as hitting nothing; a drag that did not move the map is not made again toward the same
// target in the same hotel. Between taps the bot takes kReactionTime, as a person would.
class Bot {
public:
    static constexpr double kTapHold = 0.1;       // [s] finger down
    static constexpr double kTapTimeout = 2.0;    // [s] from queuing to the effect
    static constexpr double kReactionTime = 0.3;  // [s] after a tap's effect before the next
    static constexpr double kLookInterval = 0.1;  // [s] between looks while there is nothing to do
    static constexpr double kDragDuration = 0.5;  // [s] a drag of the map
    // [s] after the game moves on to another hotel, the bot looks for its greeting.
    static constexpr double kGreetingWatch = 60.0;

    Bot(Engine::Runtime& runtime, Engine::InputScriptPlayer& player);

    // Once per frame, after the frame has run.
    void AfterFrame();
    // The run is over: closes the report's open spans.
    void Finish();

    const BotReport& Report() const { return report_; }

private:
    struct Pending {
        BotPolicy::Tap tap;
        BotView before;
        double queuedAt = 0.0;
    };

    // Whether the tap has done what it was for.
    static bool Done(const Pending& pending, const BotView& now);
    void Queue(const BotPolicy::Tap& tap, const BotView& view);

    Engine::Runtime& runtime_;
    Engine::InputScriptPlayer& player_;
    BotReport report_;
    std::optional<Pending> pending_;
    std::optional<BotPolicy::Tap> steadying_;  // a map tap waiting for its point to hold still
    double nextDecision_ = 0.0;
    std::set<std::string> stuck_;  // drags that did not move the map, in this hotel
    int hotel_ = -1;               // the hotel of the last look
    double greetingUntil_ = 0.0;   // [s] a moved-on game may greet its new hotel till then
};
