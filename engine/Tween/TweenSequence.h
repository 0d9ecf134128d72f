#pragma once

#include <functional>
#include <memory>

#include "engine/Tween/TweenHandle.h"

namespace Engine {

class SequenceTween;

// A handle to a sequence (Tweens::Sequence), with the calls that build it. See SequenceTween
// for how its steps share its clock. Build it in the frame it is made: once it has been
// stepped, additions are refused with an error in the log. A tween added to a sequence leaves
// the manager's own list and plays only on the sequence's clock; add it in the frame it is
// made and set its delay and ease before adding it.
//   Tweens::Sequence(*this)
//       .Append(Tweens::Move(box, target, 0.3f))
//       .Join(Tweens::Fade(group, 1.0f, 0.3f))
//       .AppendInterval(0.5f)
//       .AppendCallback([] { ... });
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;
    explicit TweenSequence(std::shared_ptr<SequenceTween> sequence);

    TweenSequence Append(const TweenHandle& tween);  // after everything placed so far
    TweenSequence Join(const TweenHandle& tween);    // at the start of the last thing placed
    TweenSequence Insert(float at, const TweenHandle& tween);  // at `at` [s]
    TweenSequence AppendInterval(float seconds);
    TweenSequence AppendCallback(std::function<void()> callback);
    TweenSequence InsertCallback(float at, std::function<void()> callback);

private:
    SequenceTween* Sequence() const;
};

}  // namespace Engine
