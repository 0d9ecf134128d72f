#include "engine/Input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

Input* current = nullptr;

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

Input::Input(Runtime& runtime) : runtime_(runtime), previous_(current) {
    current = this;
    system_ = runtime_.AddSystem(FramePhase::Input,
                                 [this](float) { Update(runtime_.GetClock().Time()); });
}

Input::~Input() {
    runtime_.RemoveSystem(system_);
    if (current == this) {
        current = previous_;
    }
}

Input* Input::Current() {
    return current;
}

// --- Game code ------------------------------------------------------------------------------

std::size_t Input::TouchCount() {
    return current ? current->slots_.size() : 0;
}

Touch Input::GetTouch(std::size_t index) {
    if (index >= TouchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(TouchCount()) + " touches)");
    }
    return current->slots_[index].touch;
}

bool Input::GetMouseButtonDown(int button) {
    const Slot* slot = button == 0 && current ? current->PointerSlot() : nullptr;
    return slot && slot->touch.phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
    const Slot* slot = button == 0 && current ? current->PointerSlot() : nullptr;
    return slot && !IsOver(slot->touch.phase);
}

bool Input::GetMouseButtonUp(int button) {
    const Slot* slot = button == 0 && current ? current->PointerSlot() : nullptr;
    return slot && IsOver(slot->touch.phase);
}

Vector3 Input::MousePosition() {
    if (!current) {
        return {};
    }
    const Slot* slot = current->PointerSlot();
    const Vector2 p = slot ? slot->touch.position : current->pointerPosition_;
    return {p.x, p.y, 0.0f};
}

Vector2 Input::MouseScrollDelta() {
    return current ? current->scroll_ : Vector2{};
}

bool Input::IsPointerOverUI() {
    if (!current || !current->uiHitTest_) {
        return false;
    }
    const Vector3 p = MousePosition();
    return current->uiHitTest_(Vector2{p.x, p.y});
}

void Input::ResetInputAxes() {
    if (current) {
        current->Reset();
    }
}

// --- Wiring and sources ---------------------------------------------------------------------

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::FingerDown(std::int64_t finger, Vector2 position) {
    queue_.push_back({EventKind::Down, {false, finger}, position});
}
void Input::FingerMove(std::int64_t finger, Vector2 position) {
    queue_.push_back({EventKind::Move, {false, finger}, position});
}
void Input::FingerUp(std::int64_t finger, Vector2 position) {
    queue_.push_back({EventKind::Up, {false, finger}, position});
}
void Input::FingerCancel(std::int64_t finger, Vector2 position) {
    queue_.push_back({EventKind::Cancel, {false, finger}, position});
}
void Input::PointerDown(Vector2 position) {
    queue_.push_back({EventKind::Down, {true, 0}, position});
}
void Input::PointerMove(Vector2 position) {
    queue_.push_back({EventKind::Move, {true, 0}, position});
}
void Input::PointerUp(Vector2 position) {
    queue_.push_back({EventKind::Up, {true, 0}, position});
}
void Input::Scroll(Vector2 delta) {
    queue_.push_back({EventKind::Scroll, {}, delta});
}

// --- Frame update ---------------------------------------------------------------------------

void Input::Update(double clockTime) {
    if (feeder_) {
        auto feed = feeder_;  // the feeder may replace itself
        feed(clockTime);
    }

    // Last frame's Ended and Canceled touches have had their frame.
    if (const Slot* slot = PointerSlot(); slot && IsOver(slot->touch.phase)) {
        pointerPosition_ = slot->touch.position;
    }
    std::erase_if(slots_, [](const Slot& slot) { return IsOver(slot.touch.phase); });
    for (Slot& slot : slots_) {
        slot.touch.phase = TouchPhase::Stationary;
        slot.touch.deltaPosition = Vector2{};
    }
    scroll_ = Vector2{};

    if (suppressNextFrame_) {
        suppressNextFrame_ = false;
        return;  // the queue waits for the next frame
    }

    std::vector<Event> events;
    events.swap(queue_);
    // Once one event of a finger waits, the later ones of that finger wait behind it.
    std::vector<Key> waiting;
    for (const Event& event : events) {
        const bool blocked = event.kind != EventKind::Scroll &&
                             std::find(waiting.begin(), waiting.end(), event.key) != waiting.end();
        if (blocked || Apply(event) == Outcome::Deferred) {
            queue_.push_back(event);
            if (!blocked) {
                waiting.push_back(event.key);
            }
        }
    }

    if (!PointerSlot()) {
        for (Slot& slot : slots_) {
            if (slot.touch.phase == TouchPhase::Began) {
                slot.pointer = true;
                break;
            }
        }
    }
}

Input::Outcome Input::Apply(const Event& event) {
    if (event.kind == EventKind::Scroll) {
        scroll_ += event.value;
        return Outcome::Applied;
    }
    Slot* slot = Find(event.key);
    const bool ended = slot && IsOver(slot->touch.phase);
    switch (event.kind) {
        case EventKind::Down:
            if (ended) {
                return Outcome::Deferred;  // a new press of a finger lifted in this frame
            }
            TakeIgnored(event.key);  // a new press after an up that never came
            if (!slot) {
                Touch touch{FreeFingerId(), event.value, Vector2{}, TouchPhase::Began};
                slots_.push_back({event.key, touch, false});
                return Outcome::Applied;
            }
            break;  // already down: a move
        case EventKind::Move:
            if (ended && event.key.mouse) {
                return Outcome::Deferred;  // hovering after the release belongs to next frame
            }
            break;
        case EventKind::Up:
        case EventKind::Cancel:
            if (TakeIgnored(event.key)) {
                return Outcome::Dropped;
            }
            if (slot && slot->touch.phase == TouchPhase::Began) {
                return Outcome::Deferred;  // keep the Began frame
            }
            break;
        case EventKind::Scroll:
            break;
    }

    if (std::find(ignored_.begin(), ignored_.end(), event.key) != ignored_.end()) {
        return Outcome::Dropped;
    }
    if (!slot || ended) {
        if (event.key.mouse) {
            pointerPosition_ = event.value;
        }
        return Outcome::Dropped;
    }
    Touch& touch = slot->touch;
    if (touch.phase != TouchPhase::Began) {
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
    for (Slot& slot : slots_) {
        if (slot.key == key) {
            return &slot;
        }
    }
    return nullptr;
}

bool Input::TakeIgnored(Key key) {
    const auto it = std::find(ignored_.begin(), ignored_.end(), key);
    if (it == ignored_.end()) {
        return false;
    }
    ignored_.erase(it);
    return true;
}

int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(slots_.begin(), slots_.end(),
                                      [id](const Slot& slot) { return slot.touch.fingerId == id; });
        if (!used) {
            return id;
        }
    }
}

const Input::Slot* Input::PointerSlot() const {
    for (const Slot& slot : slots_) {
        if (slot.pointer) {
            return &slot;
        }
    }
    return nullptr;
}

void Input::Reset() {
    if (const Slot* slot = PointerSlot()) {
        pointerPosition_ = slot->touch.position;
    }
    for (const Slot& slot : slots_) {
        if (!IsOver(slot.touch.phase)) {
            ignored_.push_back(slot.key);
        }
    }
    slots_.clear();
    scroll_ = Vector2{};
    suppressNextFrame_ = true;
}

}  // namespace Engine
