/*
 * Turns the raw events of input sources into one steady set of touches, scroll, pinch and key
 * presses per frame. Source calls go through Queue, which stores them and tells the recorder;
 * Update, run as a system in the input phase, retires last frame's state and then hands each
 * waiting event to Apply, which uses it, drops it or has it kept for a later frame. The static
 * accessors work on the current instance. IndexSlots must run after slots are erased and before
 * Apply, which relies on its key index and finger ids.
 */
#include "engine/Input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Core/WorldParts.h"

namespace Engine {
namespace {

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// Only these kinds carry a meaningful key. The others hold a default Key, which equals that of
// finger 0, so they must not be matched against waiting fingers.
bool Input::IsTouchEvent(EventKind kind) {
    return kind != EventKind::Scroll && kind != EventKind::Magnify && kind != EventKind::KeyDown;
}

Input::Input(Runtime& runtime) : runtime_(runtime) {
    ClaimWorldPart(&WorldParts::input, this);
    system_ = runtime_.AddSystem(FramePhase::Input,
                                 [this](float) { Update(runtime_.GetClock().Time()); });
}

Input::~Input() {
    // The registered lambda holds `this`, so it has to go before the object does.
    runtime_.RemoveSystem(system_);
    ReleaseWorldPart(&WorldParts::input, this);
}

Input* Input::Current() {
    return CurrentWorldParts().input;
}

// --- Game code ------------------------------------------------------------------------------

std::size_t Input::TouchCount() {
    return Current() ? Current()->slots_.size() : 0;
}

Touch Input::GetTouch(std::size_t index) {
    // Without a current instance TouchCount() is 0, so any index throws here and the dereference
    // below never meets null.
    if (index >= TouchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(TouchCount()) + " touches)");
    }
    return Current()->slots_[index].touch;
}

bool Input::GetMouseButtonDown(int button) {
    const Slot* slot = button == 0 && Current() ? Current()->PointerSlot() : nullptr;
    return slot && slot->touch.phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
    const Slot* slot = button == 0 && Current() ? Current()->PointerSlot() : nullptr;
    // In the release frame this is already false while GetMouseButtonUp is true. A canceled touch
    // counts as released too.
    return slot && !IsOver(slot->touch.phase);
}

bool Input::GetMouseButtonUp(int button) {
    const Slot* slot = button == 0 && Current() ? Current()->PointerSlot() : nullptr;
    return slot && IsOver(slot->touch.phase);
}

Vector3 Input::MousePosition() {
    if (!Current()) {
        return {};
    }
    const Slot* slot = Current()->PointerSlot();
    // While a touch owns the pointer its position wins, through its Ended frame; pointerPosition_
    // serves only between presses.
    const Vector2 p = slot ? slot->touch.position : Current()->pointerPosition_;
    return {p.x, p.y, 0.0f};
}

Vector2 Input::MouseScrollDelta() {
    return Current() ? Current()->scroll_ : Vector2{};
}

float Input::MagnifyDelta() {
    return Current() ? Current()->magnify_ : 0.0f;
}

bool Input::GetKeyDown(KeyCode key) {
    return Current() && std::find(Current()->keysDown_.begin(), Current()->keysDown_.end(), key) !=
                            Current()->keysDown_.end();
}

bool Input::BackPressed() {
    return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back);
}

bool Input::IsPointerOverUI() {
    if (!Current() || !Current()->uiHitTest_) {
        return false;
    }
    const Vector3 p = MousePosition();
    return Current()->uiHitTest_(Vector2{p.x, p.y});
}

void Input::ResetInputAxes() {
    if (Current()) {
        Current()->Reset();
    }
}

// --- Wiring and sources ---------------------------------------------------------------------

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::FingerDown(std::int64_t finger, Vector2 position) {
    Queue({RawEvent::Kind::FingerDown, finger, position});
}
void Input::FingerMove(std::int64_t finger, Vector2 position) {
    Queue({RawEvent::Kind::FingerMove, finger, position});
}
void Input::FingerUp(std::int64_t finger, Vector2 position) {
    Queue({RawEvent::Kind::FingerUp, finger, position});
}
void Input::FingerCancel(std::int64_t finger, Vector2 position) {
    Queue({RawEvent::Kind::FingerCancel, finger, position});
}
void Input::PointerDown(Vector2 position) {
    Queue({RawEvent::Kind::PointerDown, 0, position});
}
void Input::PointerMove(Vector2 position) {
    Queue({RawEvent::Kind::PointerMove, 0, position});
}
void Input::PointerUp(Vector2 position) {
    Queue({RawEvent::Kind::PointerUp, 0, position});
}
void Input::Scroll(Vector2 delta) {
    Queue({RawEvent::Kind::Scroll, 0, delta});
}
void Input::Magnify(float delta) {
    Queue({RawEvent::Kind::Magnify, 0, Vector2{delta, 0.0f}});
}
void Input::KeyDown(KeyCode key) {
    Queue({RawEvent::Kind::KeyDown, 0, Vector2{}, key});
}

void Input::Queue(const RawEvent& event) {
    using Kind = RawEvent::Kind;
    // The mouse flag keeps the mouse {true, 0} apart from a finger whose source id is 0, {false,
    // 0}.
    const Key finger{false, event.finger};
    const Key mouse{true, 0};
    switch (event.kind) {
        case Kind::FingerDown:
            queue_.push_back({EventKind::Down, finger, event.value});
            break;
        case Kind::FingerMove:
            queue_.push_back({EventKind::Move, finger, event.value});
            break;
        case Kind::FingerUp:
            queue_.push_back({EventKind::Up, finger, event.value});
            break;
        case Kind::FingerCancel:
            queue_.push_back({EventKind::Cancel, finger, event.value});
            break;
        case Kind::PointerDown:
            queue_.push_back({EventKind::Down, mouse, event.value});
            break;
        case Kind::PointerMove:
            queue_.push_back({EventKind::Move, mouse, event.value});
            break;
        case Kind::PointerUp:
            queue_.push_back({EventKind::Up, mouse, event.value});
            break;
        case Kind::Scroll:
            queue_.push_back({EventKind::Scroll, {}, event.value});
            break;
        case Kind::Magnify:
            queue_.push_back({EventKind::Magnify, {}, Vector2{event.value.x, 0.0f}});
            break;
        case Kind::KeyDown:
            queue_.push_back({EventKind::KeyDown, {}, Vector2{}, event.key});
            break;
    }
    // After two updates the number is 2, both for events queued between frames and for those of
    // the third update's feeder; the third update reads them all.
    if (recorder_) {
        recorder_(event, updatesStarted_);
    }
}

// --- Frame update ---------------------------------------------------------------------------

void Input::Update(double clockTime) {
    if (feeder_) {
        auto feed = feeder_;  // the feeder may replace itself
        feed(clockTime);
    }
    // Counted after the feeder, so that its events carry the same number as those queued before
    // this update.
    ++updatesStarted_;

    // Last frame's Ended and Canceled touches have had their frame.
    if (const Slot* slot = PointerSlot(); slot && IsOver(slot->touch.phase)) {
        // Saved before the slot is erased, so that MousePosition stays where the press ended.
        pointerPosition_ = slot->touch.position;
    }
    // Erasing keeps touch-down order but shifts the places, which leaves slotIndex_ stale until
    // IndexSlots runs.
    std::erase_if(slots_, [](const Slot& slot) { return IsOver(slot.touch.phase); });
    for (Slot& slot : slots_) {
        slot.touch.phase = TouchPhase::Stationary;
        slot.touch.deltaPosition = Vector2{};
    }
    scroll_ = Vector2{};
    magnify_ = 0.0f;
    keysDown_.clear();

    if (suppressNextFrame_) {
        suppressNextFrame_ = false;
        return;  // the queue waits for the next frame
    }

    std::vector<Event> events;
    // Emptying queue_ first lets deferred events go back into it during the loop, in their order
    // and ahead of whatever sources queue later.
    events.swap(queue_);
    IndexSlots();
    // Once one event of a finger waits, the later ones of that finger wait behind it.
    std::unordered_set<Key, KeyHash> waiting;
    // Down, Up, Down of one finger in a single queue takes three frames: Began, with the other two
    // waiting; Ended, with the second Down waiting; then Began again.
    for (const Event& event : events) {
        const bool blocked = IsTouchEvent(event.kind) && waiting.contains(event.key);
        if (blocked || Apply(event) == Outcome::Deferred) {
            queue_.push_back(event);
            if (!blocked) {
                waiting.insert(event.key);
            }
        }
    }

    // Chosen after all events, and only among touches that began in this frame. A touch that owns
    // the pointer keeps it through its Ended frame, so a finger that goes down in that frame or
    // earlier never inherits it.
    if (!PointerSlot()) {
        for (Slot& slot : slots_) {
            if (slot.touch.phase == TouchPhase::Began) {
                slot.pointer = true;
                break;
            }
        }
    }
}

// Deferred asks the caller to queue the event again; Dropped means it is used up without changing
// a touch. Down, Move, Up and Cancel that are not settled in the second switch share the position
// update at the end.
Input::Outcome Input::Apply(const Event& event) {
    switch (event.kind) {
        case EventKind::Scroll:
            scroll_ += event.value;
            return Outcome::Applied;
        case EventKind::Magnify:
            magnify_ += event.value.x;
            return Outcome::Applied;
        case EventKind::KeyDown:
            keysDown_.push_back(event.keyCode);
            return Outcome::Applied;
        default:
            break;
    }
    Slot* slot = Find(event.key);
    const bool ended = slot && IsOver(slot->touch.phase);
    switch (event.kind) {
        case EventKind::Down:
            if (ended) {
                return Outcome::Deferred;  // a new press of a finger lifted in this frame
            }
            // If the key stayed in ignored_, the moves and the up of this new press would be
            // dropped.
            TakeIgnored(event.key);  // a new press after an up that never came
            if (!slot) {
                Touch touch{TakeFreeFingerId(), event.value, Vector2{}, TouchPhase::Began};
                // The size before the push is the new slot's place. The push may move the slots in
                // memory, so pointers from Find are not used after it.
                slotIndex_[event.key] = slots_.size();
                slots_.push_back({event.key, touch, false});
                return Outcome::Applied;
            }
            break;  // already down: a move
        case EventKind::Move:
            // By the next frame the slot is gone, so the move then updates pointerPosition_. A
            // finger has no hover position, and its late move is dropped below.
            if (ended && event.key.mouse) {
                return Outcome::Deferred;  // hovering after the release belongs to next frame
            }
            break;
        case EventKind::Up:
        case EventKind::Cancel:
            // The lift that ends an ignored press also removes its mark, so the key works normally
            // again.
            if (TakeIgnored(event.key)) {
                return Outcome::Dropped;
            }
            if (slot && slot->touch.phase == TouchPhase::Began) {
                return Outcome::Deferred;  // keep the Began frame
            }
            break;
        case EventKind::Scroll:
        case EventKind::Magnify:
        case EventKind::KeyDown:
            break;
    }

    // Checked before the hover update below, so a mouse held through a reset does not move
    // pointerPosition_.
    if (ignored_.contains(event.key)) {
        return Outcome::Dropped;
    }
    if (!slot || ended) {
        if (event.key.mouse) {
            pointerPosition_ = event.value;
        }
        return Outcome::Dropped;
    }
    Touch& touch = slot->touch;
    // A touch that began in this frame keeps its phase and a zero delta: down at x = 10 and a move
    // to 14 read as Began at 14.
    if (touch.phase != TouchPhase::Began) {
        // Deltas add up over the frame's events: from x = 10 through 14 to 20 gives 4 + 6 = 10.
        // This needs the old position, so it comes before the assignment below.
        touch.deltaPosition += event.value - touch.position;
        if (touch.deltaPosition != Vector2{}) {
            touch.phase = TouchPhase::Moved;
        }
    }
    touch.position = event.value;
    if (event.kind == EventKind::Up) {
        touch.phase = TouchPhase::Ended;
    } else if (event.kind == EventKind::Cancel) {
        touch.phase = TouchPhase::Canceled;
    }
    return Outcome::Applied;
}

Input::Slot* Input::Find(Key key) {
    const auto found = slotIndex_.find(key);
    return found == slotIndex_.end() ? nullptr : &slots_[found->second];
}

bool Input::TakeIgnored(Key key) {
    return ignored_.erase(key) > 0;
}

void Input::IndexSlots() {
    slotIndex_.clear();
    usedFingerIds_.assign(slots_.size(), false);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slotIndex_[slots_[i].key] = i;
        const auto id = static_cast<std::size_t>(slots_[i].touch.fingerId);
        // Ids can exceed the number of slots: when touches 0 and 1 are lifted and 2 stays, one
        // slot remains with id 2, and the list grows to three entries.
        if (id >= usedFingerIds_.size()) {
            usedFingerIds_.resize(id + 1, false);
        }
        usedFingerIds_[id] = true;
    }
    freeFingerId_ = 0;
}

// With ids 0 and 2 in use, the first call returns 1; the next skips 2, appends an entry and
// returns 3. A touch that ended in this frame still holds its id.
int Input::TakeFreeFingerId() {
    while (freeFingerId_ < usedFingerIds_.size() && usedFingerIds_[freeFingerId_]) {
        ++freeFingerId_;
    }
    if (freeFingerId_ == usedFingerIds_.size()) {
        usedFingerIds_.push_back(false);
    }
    usedFingerIds_[freeFingerId_] = true;
    return static_cast<int>(freeFingerId_++);
}

// At most one slot is marked, because Update marks one only when this finds none.
const Input::Slot* Input::PointerSlot() const {
    for (const Slot& slot : slots_) {
        if (slot.pointer) {
            return &slot;
        }
    }
    return nullptr;
}

// Touches vanish without an Ended frame. queue_ is left alone, so an up already waiting there
// still arrives and clears its key from ignored_.
void Input::Reset() {
    if (const Slot* slot = PointerSlot()) {
        pointerPosition_ = slot->touch.position;
    }
    for (const Slot& slot : slots_) {
        // A touch already over has no lift to come; ignoring a released mouse would drop its hover
        // moves until the next press.
        if (!IsOver(slot.touch.phase)) {
            ignored_.insert(slot.key);
        }
    }
    slots_.clear();
    slotIndex_.clear();
    scroll_ = Vector2{};
    magnify_ = 0.0f;
    keysDown_.clear();
    suppressNextFrame_ = true;
}

}  // namespace Engine
