/*
 * Passes each building call on to the SequenceTween behind the handle and returns a copy of the
 * handle, so chained calls keep adding to one sequence in the order written. When Sequence() gives
 * null, a call adds nothing and still returns the handle, so a chain on an empty handle runs
 * through without effect.
 */
#include "engine/Tween/TweenSequence.h"

#include "engine/Tween/SequenceTween.h"

namespace Engine {

TweenSequence::TweenSequence(std::shared_ptr<SequenceTween> sequence)
    : TweenHandle(std::move(sequence)) {}

TweenSequence TweenSequence::Append(const TweenHandle& tween) {
    if (SequenceTween* sequence = Sequence()) {
        sequence->Append(tween.Shared());
    }
    return *this;
}

TweenSequence TweenSequence::Join(const TweenHandle& tween) {
    if (SequenceTween* sequence = Sequence()) {
        sequence->Join(tween.Shared());
    }
    return *this;
}

TweenSequence TweenSequence::Insert(float at, const TweenHandle& tween) {
    if (SequenceTween* sequence = Sequence()) {
        sequence->Insert(at, tween.Shared());
    }
    return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) {
    if (SequenceTween* sequence = Sequence()) {
        sequence->AppendInterval(seconds);
    }
    return *this;
}

TweenSequence TweenSequence::AppendCallback(std::function<void()> callback) {
    if (SequenceTween* sequence = Sequence()) {
        sequence->AppendCallback(std::move(callback));
    }
    return *this;
}

TweenSequence TweenSequence::InsertCallback(float at, std::function<void()> callback) {
    if (SequenceTween* sequence = Sequence()) {
        sequence->InsertCallback(at, std::move(callback));
    }
    return *this;
}

SequenceTween* TweenSequence::Sequence() const {
    // The cast is unchecked. It relies on the constructor accepting nothing but a SequenceTween; a
    // null pointer stays null through it.
    return static_cast<SequenceTween*>(Get());
}

}  // namespace Engine
