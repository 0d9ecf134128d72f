/*
 * Creates, parses, prints and hashes 16-byte identifiers. Text and bytes correspond in order, two
 * hex digits to a byte, so what ToString writes parses back to the same value. NewGuid is the one
 * place with shared state, a generator used under a mutex.
 */
#include "engine/Services/Guid.h"

#include <mutex>
#include <random>
#include <stdexcept>

#include "engine/Services/Hex.h"

namespace Engine {
namespace {

constexpr char digits[] = "0123456789abcdef";

bool IsHyphenPosition(size_t index) {
    // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at these character positions.
    return index == 8 || index == 13 || index == 18 || index == 23;
}

uint64_t ReadWord(const Guid::Bytes& bytes, size_t first) {
    uint64_t word = 0;
    for (size_t i = first; i < first + 8; ++i) {
        // The first byte ends up most significant, the same order in which NewGuid spreads its
        // words over the bytes.
        word = (word << 8) | bytes[i];
    }
    return word;
}

}  // namespace

Guid Guid::NewGuid() {
    static std::mutex mutex;
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device(),
                            device(), device(), device(), device()};
        return std::mt19937_64(seeds);
    }();
    uint64_t high = 0;
    uint64_t low = 0;
    {
        // Each draw changes the generator's state, and only the initialization of a local static
        // is thread-safe by itself.
        std::lock_guard lock(mutex);
        high = generator();
        low = generator();
    }
    Bytes bytes;
    for (size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<uint8_t>(low >> (56 - 8 * i));
    }
    // The lower half keeps its random bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1: RFC 4122
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    const bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32) {
        return std::nullopt;
    }
    Bytes bytes;
    // Digits are counted apart from i because hyphens are skipped. Either accepted length leaves
    // 32 digits, so all 16 bytes get written.
    size_t digitCount = 0;
    int high = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (hyphens && IsHyphenPosition(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int value = HexDigitValue(text[i]);
        if (value < 0) {
            return std::nullopt;
        }
        if (digitCount % 2 == 0) {
            high = value;
        } else {
            // The second digit completes the byte: "3f" gives 3 * 16 + 15 = 63.
            bytes[digitCount / 2] = static_cast<uint8_t>(high * 16 + value);
        }
        ++digitCount;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (std::optional<Guid> guid = TryParse(text)) {
        return *guid;
    }
    throw std::invalid_argument("not a GUID: \"" + std::string(text) + "\"");
}

std::string Guid::ToString(std::string_view format) const {
    bool hyphens = true;
    if (format == "N" || format == "n") {
        hyphens = false;
    } else if (!(format.empty() || format == "D" || format == "d")) {
        throw std::invalid_argument("unknown GUID format \"" + std::string(format) + "\"");
    }
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        // Here i counts bytes, not characters: 4 bytes are the 8 digits before the first hyphen.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            text += '-';
        }
        text += digits[bytes_[i] >> 4];
        text += digits[bytes_[i] & 0x0F];
    }
    return text;
}

}  // namespace Engine

size_t std::hash<Engine::Guid>::operator()(const Engine::Guid& guid) const noexcept {
    const Engine::Guid::Bytes& bytes = guid.GetBytes();
    // The product is taken before the XOR and wraps modulo 2^64. Without it, GUIDs with two equal
    // halves would all be hashed as 0.
    return std::hash<uint64_t>()(Engine::ReadWord(bytes, 0) * 0x9E3779B97F4A7C15ull ^
                                 Engine::ReadWord(bytes, 8));
}
