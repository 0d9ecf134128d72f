#include "engine/Services/WallClock.h"

namespace Engine {

namespace {
enum class Source { System, Fixed, None };
Source source = Source::None;
DateTime fixedTime;
}  // namespace

std::optional<DateTime> WallClock::Now() {
    switch (source) {
        case Source::System:
            return DateTime::Now();
        case Source::Fixed:
            return fixedTime;
        case Source::None:
            break;
    }
    return std::nullopt;
}

void WallClock::UseSystemClock() {
    source = Source::System;
}

void WallClock::UseFixed(const DateTime& fixed) {
    source = Source::Fixed;
    fixedTime = fixed;
}

void WallClock::UseNone() {
    source = Source::None;
}

}  // namespace Engine
