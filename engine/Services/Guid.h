#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A 128-bit identifier. Text forms: "D" (default), 36 lower-case characters
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", and "N", the same 32 digits without hyphens. The
// bytes are written in their order (RFC 4122 byte order). Ordering is by bytes, which is also
// the order of the text forms.
class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    // The empty GUID, all zeros.
    constexpr Guid() = default;
    explicit constexpr Guid(const Bytes& bytes) : bytes_(bytes) {}

    // A random version-4 GUID. Drawn from a generator of its own, seeded from
    // std::random_device, so that seeding Engine::Random does not repeat ids.
    // Callable from any thread.
    static Guid NewGuid();

    // Accepts the "D" and "N" forms, in any case, and nothing else (no braces, no spaces).
    static std::optional<Guid> TryParse(std::string_view text);
    // As TryParse; throws std::invalid_argument naming the text if it is not a GUID.
    static Guid Parse(std::string_view text);

    // format: "D" or "" (with hyphens) or "N" (without), either case. Throws
    // std::invalid_argument for any other format.
    std::string ToString(std::string_view format = "D") const;

    const Bytes& GetBytes() const { return bytes_; }
    bool IsEmpty() const { return *this == Guid(); }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    // Written out: the browser build's library has no ordering of std::array.
    friend constexpr std::strong_ordering operator<=>(const Guid& a, const Guid& b) {
        for (std::size_t i = 0; i < a.bytes_.size(); ++i) {
            if (a.bytes_[i] != b.bytes_[i]) {
                return a.bytes_[i] <=> b.bytes_[i];
            }
        }
        return std::strong_ordering::equal;
    }

private:
    Bytes bytes_{};
};

}  // namespace Engine

template <>
struct std::hash<Engine::Guid> {
    size_t operator()(const Engine::Guid& guid) const noexcept;
};
