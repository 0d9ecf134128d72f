/*
 * Converts colours to and from hexadecimal text, one byte per channel, going through floats in
 * 0..1.
 */
#include "engine/Math/Color.h"

#include <cmath>

#include "engine/Services/Hex.h"

namespace Engine {

namespace {

// Clamping before scaling keeps the byte in 0..255, so both digit lookups in ToHex stay inside the
// table; 0.5 becomes 127.5, rounds to 128 and prints as 80.
int ToByte(float component) {
    return static_cast<int>(std::lround(Clamp01(component) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    // Alpha starts at 1 because seven characters fill only three channels; nine fill all four.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int high = HexDigitValue(text[1 + 2 * i]);
        const int low = HexDigitValue(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (float component : {r, g, b, a}) {
        const int byte = ToByte(component);
        text += digits[byte / 16];
        text += digits[byte % 16];
    }
    return text;
}

}  // namespace Engine
