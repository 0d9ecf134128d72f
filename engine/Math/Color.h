#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Math/MathUtil.h"

namespace Engine {

// A colour with straight (not premultiplied) alpha; components are 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color White;
    static const Color Black;
    static const Color Clear;  // transparent black

    // "#RRGGBB" (opaque) or "#RRGGBBAA", hexadecimal digits in either case; anything else
    // gives nullopt.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA" in upper case, components clamped to 0..1 and rounded to the nearest byte.
    std::string ToHex() const;

    // Component-wise, alpha included; t is clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t) {
        const float c = Clamp01(t);
        return {from.r + (to.r - from.r) * c, from.g + (to.g - from.g) * c,
                from.b + (to.b - from.b) * c, from.a + (to.a - from.a) * c};
    }

    // Component-wise, alpha included: a tint over a colour.
    friend constexpr Color operator*(const Color& p, const Color& q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }

    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

inline bool ApproxEqual(const Color& p, const Color& q, float eps = 1e-5f) {
    return ApproxEqual(p.r, q.r, eps) && ApproxEqual(p.g, q.g, eps) && ApproxEqual(p.b, q.b, eps) &&
           ApproxEqual(p.a, q.a, eps);
}

}  // namespace Engine
