/*
 * Turns progress t into an eased value for the chosen curve. Evaluate settles the ends first:
 * zero, negative or NaN progress gives 0, and progress of 1 or more gives 1, except for the flash
 * curves, whose end value depends on their number of legs. Progress in between goes to Inner,
 * which calls tweeny for many shapes and uses the local formulas for the exponential and back
 * ones. The overload without a parameter fills in the default for that curve.
 */
#include "engine/Tween/Easing.h"

#include <cstdint>  // tweeny's headers use the fixed-width types without including it

#include <tweeny/easing.h>
#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

using Curves = tweeny::easing;

// 2^(10 (t - 1)), shifted and scaled so that it is exactly 0 at 0 and 1 at 1 (the plain formula
// is off by 2^-10 at both ends).
double ExpoIn(double t) {
    // Equals 2^-10, the plain formula's value at t = 0. At t = 0.5 the result is (32 - 1) / (1024
    // - 1), about 0.03.
    constexpr double kFloor = 1.0 / 1024.0;
    return (std::exp2(10.0 * (t - 1.0)) - kFloor) / (1.0 - kFloor);
}

// For positive s the curve dips below 0 until t reaches s / (s + 1), then climbs to 1. With s = 1
// and t = 0.25 it gives 0.0625 * (0.5 - 1) = -0.03125.
double BackIn(double t, double s) {
    return t * t * ((s + 1.0) * t - s);
}

int FlashCount(float parameter) {
    // FlashValue needs at least one leg, and anything below 1.5 would round to 1 or less. From
    // there lround takes halves upwards, so 2.5 gives 3 legs.
    if (!(parameter >= 1.5f)) {  // also NaN
        return 1;
    }
    return static_cast<int>(std::lround(parameter));
}

// Splits the progress into equal legs that run alternately up from 0 to 1 and back down. With 4
// legs and t = 0.375, scaled is 1.5, so leg is 1 and local is 0.5; Flash then gives 0.5 and
// InFlash 1 - 0.25 = 0.75.
float FlashValue(Ease ease, float t, float parameter) {
    const int count = FlashCount(parameter);
    const double scaled = static_cast<double>(t) * count;
    // At t = 1 scaled equals count, which would open one leg too many. The cap stays in the last
    // leg with local at 1.
    const int leg = std::min(static_cast<int>(scaled), count - 1);
    const double local = scaled - leg;
    double shaped = local;
    if (ease == Ease::InFlash) {
        shaped = local * local;
    } else if (ease == Ease::OutFlash) {
        shaped = 1.0 - (1.0 - local) * (1.0 - local);
    }
    return static_cast<float>(leg % 2 == 0 ? shaped : 1.0 - shaped);
}

// The curves for t strictly inside (0, 1).
float Inner(Ease ease, float t, float parameter) {
    const double d = t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            // The arguments after t are the start and end values, so 0 and 1 give the plain curve.
            return Curves::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return Curves::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return Curves::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic:
            return Curves::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return Curves::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return Curves::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine:
            return Curves::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return Curves::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return Curves::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo:
            return static_cast<float>(ExpoIn(d));
        case Ease::OutExpo:
            // An out curve is its in curve turned about the point (0.5, 0.5): run from the far end
            // and subtracted from 1.
            return static_cast<float>(1.0 - ExpoIn(1.0 - d));
        case Ease::InOutExpo:
            // Each half is a whole curve at double speed and half height, and both meet at 0.5. At
            // d = 0.75 the second half takes ExpoIn(0.5), about 0.03, and gives about 0.985.
            return static_cast<float>(d < 0.5 ? ExpoIn(2.0 * d) / 2.0
                                              : 1.0 - ExpoIn(2.0 - 2.0 * d) / 2.0);
        case Ease::InBack:
            return static_cast<float>(BackIn(d, parameter));
        case Ease::OutBack:
            return static_cast<float>(1.0 - BackIn(1.0 - d, parameter));
        case Ease::InOutBack: {
            // Drawing each half at half height also halves the dip; a larger s deepens it again.
            const double s = parameter * 1.525;
            return static_cast<float>(d < 0.5 ? BackIn(2.0 * d, s) / 2.0
                                              : 1.0 - BackIn(2.0 - 2.0 * d, s) / 2.0);
        }
        case Ease::InElastic:
            return Curves::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic:
            return Curves::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic:
            return Curves::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce:
            return Curves::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            return Curves::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce:
            return Curves::bounceInOut.run(t, 0.0f, 1.0f);
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
            return FlashValue(ease, t, parameter);
    }
    // Reached only by a value outside the listed cases, which then moves linearly.
    return t;
}

bool IsFlash(Ease ease) {
    return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash;
}

bool IsBack(Ease ease) {
    return ease == Ease::InBack || ease == Ease::OutBack || ease == Ease::InOutBack;
}

}  // namespace

float Easing::DefaultParameter(Ease ease) {
    if (IsBack(ease)) {
        return kDefaultOvershoot;
    }
    // Curves that ignore the parameter get 0.
    return IsFlash(ease) ? kDefaultFlashCount : 0.0f;
}

bool Easing::UsesParameter(Ease ease) {
    return IsBack(ease) || IsFlash(ease);
}

float Easing::Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, DefaultParameter(ease));
}

float Easing::Evaluate(Ease ease, float t, float parameter) {
    if (!(t > 0.0f)) {  // also NaN
        return 0.0f;
    }
    // Must come before the pin to 1, because an even number of legs ends back at 0: with 2 legs
    // and t = 1 the second leg gives 1 - 1 = 0. Limiting t to 1 holds that end value for later
    // times.
    if (IsFlash(ease)) {
        return FlashValue(ease, std::min(t, 1.0f), parameter);
    }
    // Pinned: several of the textbook formulas land an ulp or so beside 1.
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Inner(ease, t, parameter);
}

// Returns string literals, so the caller never frees the pointer and it stays valid for the whole
// run.
const char* Easing::Name(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
        case Ease::Flash:
            return "Flash";
        case Ease::InFlash:
            return "InFlash";
        case Ease::OutFlash:
            return "OutFlash";
    }
    // A value outside the listed cases still yields printable text, not null.
    return "?";
}

}  // namespace Engine
