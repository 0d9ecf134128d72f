#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Core/FieldVisitor.h"
#include "engine/Services/DateTime.h"
#include "game/Core/Singleton/Singleton.h"

namespace Gameplay {

class Hotel;

// What the hotel earns while the game is away: a share of its live rate for the time since
// the record's SaveTime, read from the calendar clock (Engine::WallClock). The live rate is
// worked out from the hotel as it stands: every unlocked room's reward plus, for each of them,
// one meal at the restaurant's reward, once per guest cycle. Nothing under kMinimumSeconds,
// at most kCapSeconds; a save time that cannot be read, or that lies ahead of the clock (the
// clock was turned back), gives nothing and is no error. Main thread only.
class AwayEarnings : public Core::Singleton::Singleton<AwayEarnings> {
public:
    // [s] Shorter times away earn nothing.
    static constexpr double kMinimumSeconds = 60.0;
    // [s] Longer times away (a clock turned forward too) count as this much: 8 hours.
    static constexpr double kCapSeconds = 8.0 * 3600.0;

    // [s] The time away that earns: now - saveTime, 0 when it cannot be read, is negative or
    // under kMinimumSeconds, at most kCapSeconds.
    static double CountedSeconds(const std::optional<std::string>& saveTime,
                                 const Engine::DateTime& now);
    // [money per s] The hotel's live rate for a guest cycle of `cycleSeconds` (0 for a cycle
    // that is not above 0).
    static double LiveRate(const Hotel& hotel, double cycleSeconds);
    // [money] share * rate * seconds, rounded down, within 0 .. INT32_MAX.
    static int32_t Earned(double seconds, double ratePerSecond, double share);

    // [money] What this hotel earns for `seconds` counted away (CountedSeconds).
    int32_t EarnedFor(double seconds, const Hotel& hotel) const;
    // [money] What an hour away earns this hotel now.
    int32_t PerHour(const Hotel& hotel) const;

    float Share() const { return _share; }
    float GuestCycleSeconds() const { return _guestCycleSeconds; }

    void VisitFields(Engine::FieldVisitor& visitor) override;
    void CheckFields(const FieldProblemReport& report) const override;

private:
    // Designer values: the part of the live rate paid while away [0..1], and the time one
    // guest takes from arrival to leaving, with the cleaning that frees the room [s].
    float _share = 0.2f;
    float _guestCycleSeconds = 60.0f;
};

}  // namespace Gameplay
