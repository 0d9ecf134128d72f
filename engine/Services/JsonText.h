#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Reads JSON text that may come from anywhere (a save the player edited, an asset, a script)
// without letting it end the program: every failure of the JSON library is an error message,
// and nesting is bounded, because the library's copy and dump() recurse once per level and a
// file nested some ten thousand levels deep would overflow the stack. Works for both the
// ordered and the plain document type. Any thread.
class JsonText {
public:
    // Deepest nesting of arrays and objects accepted [levels]; our own files stay below 20.
    static constexpr int kMaxDepth = 64;
    // Longest excerpt of a value in an error message [characters].
    static constexpr std::size_t kExcerptWidth = 40;

    // The document in `text`; nullopt with `error` set for malformed text, a number beyond the
    // range of a double, or nesting deeper than kMaxDepth. `byte` (when given) receives the
    // 1-based offset where the parser stopped, or 0 when the failure has no place.
    template <class J>
    static std::optional<J> Parse(std::string_view text, std::string& error,
                                  std::size_t* byte = nullptr) {
        if (byte) {
            *byte = 0;
        }
        // Depth is measured by a pass of its own: bounding it through the library's parse
        // callback made the library walk the enclosing array again after every value it closed,
        // so a save of a few hundred thousand areas took minutes to load.
        if (NestsDeeperThan(text, kMaxDepth)) {
            error =
                "arrays and objects nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return std::nullopt;
        }
        try {
            return J::parse(text);
        } catch (const typename J::parse_error& e) {
            error = e.what();
            if (byte) {
                *byte = e.byte;
            }
        } catch (const typename J::exception& e) {
            error = e.what();  // a number too large for a double comes as out_of_range
        }
        return std::nullopt;
    }

    // A short, flat picture of `value` for an error message: at most kExcerptWidth characters
    // (cut with "..."), the members of a list or object shown one level deep, nested ones as
    // [...] or {...}. Never recurses, so it is safe on any document.
    template <class J>
    static std::string Excerpt(const J& value) {
        std::string text;
        if (value.is_array() || value.is_object()) {
            const bool array = value.is_array();
            text += array ? '[' : '{';
            const char* separator = "";
            for (auto it = value.begin(); it != value.end() && text.size() <= kExcerptWidth; ++it) {
                text += separator;
                separator = ", ";
                if (!array) {
                    text += Scalar(J(it.key())) + ": ";
                }
                text += it->is_array() ? "[...]" : it->is_object() ? "{...}" : Scalar(*it);
            }
            text += array ? ']' : '}';
        } else {
            text = Scalar(value);
        }
        if (text.size() > kExcerptWidth) {
            text = Cut(text, kExcerptWidth - 3) + "...";
        }
        return text;
    }

    // Whether arrays and objects outside strings open more than `limit` levels deep at some
    // point of `text`, which need not be valid JSON. One pass, no allocation.
    static bool NestsDeeperThan(std::string_view text, int limit);

private:
    template <class J>
    static std::string Scalar(const J& value) {
        std::string text = value.dump(-1, ' ', false, J::error_handler_t::replace);
        // Long enough for Excerpt to see that it must cut, without copying a huge text on.
        return text.size() > 2 * kExcerptWidth ? Cut(text, 2 * kExcerptWidth) : text;
    }

    // The first `size` bytes at most, never ending inside a UTF-8 sequence.
    static std::string Cut(const std::string& text, std::size_t size) {
        while (size > 0 && size < text.size() &&
               (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) {
            --size;
        }
        return text.substr(0, size);
    }
};

}  // namespace Engine
