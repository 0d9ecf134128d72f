#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"

// Random input as a restless player gives it, from one seed: taps, drags, flicks, pinches,
// three-finger touches, mouse clicks and drags, wheel turns, trackpad pinches, Escape and the
// back key, and trips to the background and back; in fast bursts (a gesture every few frames,
// several at once) and slow stretches (one every few seconds). Gestures are scheduled as raw
// events on the frame updates to come; Next gives the ones due. The same seed and screen give
// the same events.
class MonkeyInput {
public:
    // A trip to the background (true) or back (false), or an input event.
    struct Action {
        bool pause = false;
        bool paused = false;
        Engine::Input::RawEvent event;
    };

    MonkeyInput(std::uint64_t seed, Engine::Vector2 screen);

    // The actions due at this frame update, after new gestures are planned for it.
    std::vector<Action> Next(std::uint64_t update);
    // Plans presses of Escape now and then a tap at `point` (the close control), to see that a
    // panel closes.
    void Close(std::uint64_t update, std::optional<Engine::Vector2> point);

    std::uint64_t Gestures() const { return gestures_; }

private:
    double Uniform();                 // [0, 1)
    int Between(int low, int high);   // [low, high]
    Engine::Vector2 Point();          // anywhere on the screen
    void Plan(std::uint64_t update);  // one random gesture starting then
    void Add(std::uint64_t update, Action action);
    void Event(std::uint64_t update, Engine::Input::RawEvent::Kind kind, std::int64_t finger,
               Engine::Vector2 value);
    void Stroke(std::uint64_t update, std::vector<std::int64_t> fingers,
                std::vector<Engine::Vector2> from, std::vector<Engine::Vector2> to, int frames,
                bool mouse);

    std::mt19937_64 random_;
    Engine::Vector2 screen_;
    std::map<std::uint64_t, std::vector<Action>> due_;
    std::uint64_t nextGesture_ = 0;  // the update of the next planned gesture
    std::uint64_t modeEnds_ = 0;
    bool burst_ = false;
    bool paused_ = false;
    std::int64_t nextFinger_ = 1;
    std::uint64_t gestures_ = 0;
};
