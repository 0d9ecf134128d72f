/*
 * Turns the bytes of a text into UTF-8. The encoding is told first by a byte-order mark, then by a
 * zero among the first two bytes; UTF-16 is decoded to code points that are encoded again one by
 * one, and other input is copied as it is, without checking that it is valid UTF-8.
 */
#include "engine/Services/TextEncoding.h"

#include <cstdint>

namespace Engine {
namespace {

// The first byte's high bits give the sequence length and each later byte carries six bits. U+20AC
// takes the three-byte branch and becomes E2 82 AC. Surrogates are not tested here; FromUtf16 has
// to weed them out.
void AppendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::optional<std::string> FromUtf16(std::string_view bytes, bool bigEndian, std::string& error) {
    if (bytes.size() % 2 != 0) {
        error = "UTF-16 text with an odd number of bytes";
        return std::nullopt;
    }
    auto unit = [&](std::size_t i) -> std::uint32_t {
        // Through unsigned char, since a plain char may be negative and would fill the upper bits
        // of the unit.
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t point = unit(i);
        if (point >= 0xD800 && point < 0xDC00 && i + 2 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            // Each half holds ten bits of the value above 0x10000: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600. The extra step of i skips the second half, which would
            // otherwise be taken for a lone surrogate.
            point = 0x10000 + ((point - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (point >= 0xD800 && point < 0xE000) {
            error = "UTF-16 text with a lone surrogate at byte " + std::to_string(i);
            return std::nullopt;
        }
        AppendUtf8(out, point);
    }
    return out;
}

}  // namespace

std::optional<std::string> TextEncoding::ToUtf8(std::string_view bytes, std::string& error) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return std::string(bytes.substr(3));
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return FromUtf16(bytes.substr(2), false, error);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return FromUtf16(bytes.substr(2), true, error);
    }
    // Without a mark: UTF-8 text holds no zero byte, UTF-16 of an ASCII character one.
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0') {
        return FromUtf16(bytes, true, error);
    }
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {
        return FromUtf16(bytes, false, error);
    }
    return std::string(bytes);
}

}  // namespace Engine
