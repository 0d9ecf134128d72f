#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Input/KeyCode.h"
#include "engine/Input/Touch.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace Engine {

// Touches and the primary pointer of the current frame.
//
// The program makes one Input per runtime; game code reads the current world's (see WorldParts)
// through the static accessors, which report nothing when none exists.
// Sources (SdlInputSource, InputScriptPlayer, tests) queue raw events between frames with the
// Finger*/Pointer*/Scroll calls; once per frame, in FramePhase::Input, the feeder runs and then
// the queue becomes this frame's state. Main thread only. Destroy it before its runtime.
//
// Every phase of a touch is seen for at least one frame: when one frame's queue holds both the
// down and the up of a finger (a quick tap), the up and everything after it for that finger
// wait for the next frame, giving a Began frame and then an Ended frame.
//
// The primary pointer (mouse button 0) follows the touch that began while no other touch
// owned it: the mouse when it is pressed, otherwise the first finger. It is pressed from that
// touch's Began frame through its Ended frame (released in that frame); a second finger never
// takes it over. Other mouse buttons are not reported.
class Input {
public:
    explicit Input(Runtime& runtime);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current instance, or nullptr.
    static Input* Current();

    // --- Game code: this frame's state ----------------------------------------------------
    // Touches in order of touch-down. GetTouch throws std::out_of_range past TouchCount().
    static std::size_t TouchCount();
    static Touch GetTouch(std::size_t index);

    // Button 0 is the primary pointer; any other button reads as released.
    static bool GetMouseButtonDown(int button);  // pressed in this frame
    static bool GetMouseButton(int button);      // held in this frame (also the Down frame)
    static bool GetMouseButtonUp(int button);    // released in this frame
    // The primary pointer in screen pixels (bottom-left origin), z = 0. Between presses it is
    // where the mouse hovers, or where the last press ended; (0, 0, 0) before any event.
    static Vector3 MousePosition();
    // Wheel movement of this frame in notches: y > 0 away from the user (zoom in), x > 0 right.
    static Vector2 MouseScrollDelta();
    // Trackpad pinch of this frame: the relative change of the fingers' distance (0.1: 10 %
    // apart, zoom in; below 0: together). A touch screen's pinch shows here too, besides its
    // touches: read it only while no touch is down.
    static float MagnifyDelta();
    // Pressed in this frame (each press is one frame, however long the key is held).
    static bool GetKeyDown(KeyCode key);
    // The player asks to go back: Escape or the back key was pressed in this frame.
    static bool BackPressed();

    // Whether the primary pointer is over an interactive UI element, as the installed hit test
    // answers; false without one.
    static bool IsPointerOverUI();

    // Makes everything read as released from now through the end of the next frame (for a
    // panel that opens): no touch, no held button, no scroll. Events queued meanwhile wait
    // for the frame after. A finger or the mouse button still down at the call is ignored until
    // it is lifted: its moves and its up are dropped, so it never reports Moved or Ended and
    // never presses the pointer again; the next press starts afresh with Began. Keys and
    // pinches queued meanwhile also wait.
    static void ResetInputAxes();

    // --- Program: wiring ------------------------------------------------------------------
    // Screen size in pixels; sources scale normalised coordinates and flip y with it.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // `hitTest(position)`: is this screen point (bottom-left origin) over an interactive UI
    // element? Empty removes it.
    void SetUiHitTest(std::function<bool(Vector2)> hitTest) { uiHitTest_ = std::move(hitTest); }

    // Runs at the start of every frame update with the engine clock's Time() [s], before the
    // queue is read, so that it can queue this frame's events. One at a time; empty removes it.
    void SetFeeder(std::function<void(double)> feeder) { feeder_ = std::move(feeder); }

    // --- Sources: raw events, in the order they happened ---------------------------------
    // `finger` is the source's own id of a finger, unique among the fingers down at once;
    // positions are screen pixels, bottom-left origin. A down for a finger already down counts
    // as a move; a move or an up for a finger that is not down is dropped.
    void FingerDown(std::int64_t finger, Vector2 position);
    void FingerMove(std::int64_t finger, Vector2 position);
    void FingerUp(std::int64_t finger, Vector2 position);
    void FingerCancel(std::int64_t finger, Vector2 position);
    // The mouse's left button and its motion; while the button is held the mouse is a touch.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void Scroll(Vector2 delta);
    void Magnify(float delta);
    void KeyDown(KeyCode key);

    // --- Recording and replaying --------------------------------------------------------
    // One source call as a value.
    struct RawEvent {
        enum class Kind {
            FingerDown,
            FingerMove,
            FingerUp,
            FingerCancel,
            PointerDown,
            PointerMove,
            PointerUp,
            Scroll,
            Magnify,
            KeyDown,
        };
        Kind kind = Kind::FingerDown;
        std::int64_t finger = 0;  // of the Finger* calls
        Vector2 value;            // the position, the scroll delta, or the magnify delta in x
        KeyCode key = KeyCode::Escape;
        bool operator==(const RawEvent&) const = default;
    };
    // Makes the source call that `event` stands for.
    void Queue(const RawEvent& event);
    // Called with every raw event from now on, as a source queues it, and the update that
    // will read it (UpdatesStarted() then: a feeder's events are read by the update running
    // it, events queued between frames by the next). Empty removes it.
    void SetRecorder(std::function<void(const RawEvent&, std::uint64_t update)> recorder) {
        recorder_ = std::move(recorder);
    }
    // Frame updates whose feeder has run: 0 before the first, k during the feeder of the
    // (k+1)-th.
    std::uint64_t UpdatesStarted() const { return updatesStarted_; }

private:
    enum class EventKind { Down, Move, Up, Cancel, Scroll, Magnify, KeyDown };
    // Identifies a finger of a source, or the mouse.
    struct Key {
        bool mouse = false;
        std::int64_t finger = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::int64_t>()(key.finger) ^
                   (key.mouse ? static_cast<std::size_t>(0x9E3779B97F4A7C15u) : 0u);
        }
    };
    struct Event {
        EventKind kind;
        Key key;
        Vector2 value;  // position, the scroll delta, or the magnify delta in x
        KeyCode keyCode = KeyCode::Escape;
    };
    struct Slot {
        Key key;
        Touch touch;
        bool pointer = false;  // this touch presses the primary pointer
    };
    enum class Outcome { Applied, Dropped, Deferred };

    static bool IsTouchEvent(EventKind kind);
    void Update(double clockTime);
    Outcome Apply(const Event& event);
    Slot* Find(Key key);
    bool TakeIgnored(Key key);
    // The lowest finger id no touch holds, taken. Ids are only freed between frames, when
    // IndexSlots starts the search again, so a frame's events cost time linear in their number.
    int TakeFreeFingerId();
    void IndexSlots();
    const Slot* PointerSlot() const;
    void Reset();

    Runtime& runtime_;
    Runtime::SystemId system_ = 0;

    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::function<bool(Vector2)> uiHitTest_;
    std::function<void(double)> feeder_;
    std::function<void(const RawEvent&, std::uint64_t)> recorder_;
    std::uint64_t updatesStarted_ = 0;

    std::vector<Event> queue_;
    std::vector<Slot> slots_;                                  // in order of touch-down
    std::unordered_map<Key, std::size_t, KeyHash> slotIndex_;  // key -> place in slots_
    std::vector<bool> usedFingerIds_;
    std::size_t freeFingerId_ = 0;              // no id below it is free
    std::unordered_set<Key, KeyHash> ignored_;  // held through a reset; dropped until lifted
    Vector2 pointerPosition_;
    Vector2 scroll_;
    float magnify_ = 0.0f;
    std::vector<KeyCode> keysDown_;
    bool suppressNextFrame_ = false;
};

}  // namespace Engine
