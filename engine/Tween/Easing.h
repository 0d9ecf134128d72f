#pragma once

namespace Engine {

// The shape of a tween's progress. Every curve maps 0 to 0 and 1 to 1 (the flash family: for
// odd flash counts); nothing is clamped in between, so the back and elastic curves overshoot on
// purpose. The default for a tween that sets none is OutQuad.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // The flash family: the time is cut into n equal legs (n = the ease parameter, rounded,
    // at least 1) that go alternately from start to end and from end to start, so the value
    // ends at the end for odd n and at the start for even n. Within a leg Flash moves linearly,
    // InFlash accelerates (t squared), OutFlash decelerates (1 - (1 - t) squared).
    Flash,
    InFlash,
    OutFlash,
};

// Evaluates easing curves.
class Easing {
public:
    // The overshoot of the back family (how far it pulls back, 10% at the default).
    static constexpr float kDefaultOvershoot = 1.70158f;
    static constexpr float kDefaultFlashCount = 1.0f;

    // The parameter an ease uses when none is given: kDefaultOvershoot for the back family,
    // kDefaultFlashCount for the flash family, 0 (unused) for the others.
    static float DefaultParameter(Ease ease);
    // Whether `ease` reads its parameter (the back and flash families).
    static bool UsesParameter(Ease ease);

    // The eased progress at `t` [0..1; values outside are clamped]. `parameter` is the back
    // family's overshoot or the flash family's count; the other curves ignore it.
    static float Evaluate(Ease ease, float t);
    static float Evaluate(Ease ease, float t, float parameter);

    // "OutQuad" for Ease::OutQuad; for logs and test names.
    static const char* Name(Ease ease);
};

}  // namespace Engine
