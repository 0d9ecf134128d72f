#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Text that a person may have saved from any editor, turned into the UTF-8 the rest of the
// program reads. Any thread.
class TextEncoding {
public:
    // `bytes` as UTF-8 without a byte-order mark: UTF-8 with or without its mark, or UTF-16
    // (little or big endian) with its mark or, for text that starts with an ASCII character
    // as JSON does, without one (told by the zero byte beside that character). nullopt with
    // `error` set for UTF-16 that is cut short or holds a lone surrogate.
    static std::optional<std::string> ToUtf8(std::string_view bytes, std::string& error);
};

}  // namespace Engine
