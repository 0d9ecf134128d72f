#pragma once

namespace Engine {

// Where a tween stands. Running (playing or paused) until it ends; the other three are final,
// and one of them is what TweenHandle::AwaitCompletion gives.
enum class TweenStatus {
    Running,
    Completed,       // reached its end (also through Kill(true)); OnComplete has run
    Killed,          // stopped before its end; OnComplete did not run
    OwnerDestroyed,  // its owner is gone; the target was not touched after that
};

inline const char* ToString(TweenStatus status) {
    switch (status) {
        case TweenStatus::Running:
            return "Running";
        case TweenStatus::Completed:
            return "Completed";
        case TweenStatus::Killed:
            return "Killed";
        case TweenStatus::OwnerDestroyed:
            return "OwnerDestroyed";
    }
    return "?";
}

}  // namespace Engine
