#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/Bot/BotView.h"

// What the bot saw over a run: every purchase and unlock, money and experience over time, the
// spans in which nothing could be bought, the taps and those that hit nothing, and from them
// the pacing figures of each hotel played.
//
// Times in the report are seconds of play since control began: the first frame with a hotel
// whose record has passed the tutorial (on a first run, the end of the tutorial). Earlier
// events (the tutorial's purchases) have negative times. A hotel's stay starts at control, or
// when the game moved on to it, and ends when the game moves on again or the run ends.
class BotReport {
public:
    struct Purchase {
        double time = 0.0;  // [s] of the engine clock
        int hotel = 0;
        std::string area;
        std::string item;  // empty for an unlock
        int32_t level = 0;
        int32_t price = 0;  // [money] as the panel charged it
    };
    struct Span {
        double start = 0.0;  // [s] of the engine clock
        double end = 0.0;
    };
    struct Stay {
        int hotel = 0;
        double start = 0.0;  // [s] of the engine clock
        double end = 0.0;
        bool movedOn = false;  // ended by the game moving on to the next hotel
    };
    // One hotel's pacing, in seconds since its stay began; nullopt where it never happened.
    struct Figures {
        int hotel = 0;
        double length = 0.0;
        std::optional<double> firstAffordable;
        std::optional<double> firstPurchase;
        int purchasesInThreeMinutes = 0;  // items bought and areas unlocked
        Span longestWaitInFifteenMinutes;
        Span longestWaitInFirstHour;
        Span longestWait;  // over the whole stay
        std::optional<double> nextHotelReached;
    };

    // Seconds between two samples of money and experience.
    static constexpr double kSampleInterval = 10.0;

    // Called once per frame with what the bot sees.
    void Observe(BotView view);
    // Ends open spans and stays at the last frame seen.
    void Finish();

    void TapMade() { ++taps_; }
    void TapMissed(double time, const std::string& target, const std::string& goal);

    std::optional<double> ControlStart() const { return controlStart_; }
    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const std::vector<Span>& Waits() const { return waits_; }
    const std::vector<Stay>& Stays() const { return stays_; }
    std::vector<Figures> AllFigures() const;
    static Figures FiguresOf(const Stay& stay, const std::vector<Purchase>& purchases,
                             const std::vector<Span>& waits);

    nlohmann::ordered_json ToJson() const;
    // A short table for people: each hotel's figures with the goals beside them.
    std::string Table() const;

private:
    struct Miss {
        double time;
        std::string target;
        std::string goal;
    };
    struct Sample {
        double time;
        int hotel;
        int64_t money;
        int32_t exp;
        std::size_t purchases;  // so far
    };

    void Compare(const BotView& before, const BotView& now);
    double Relative(double time) const { return time - controlStart_.value_or(0.0); }

    std::optional<BotView> last_;
    std::optional<double> controlStart_;
    std::optional<double> waitingSince_;  // nothing affordable since then
    double nextSample_ = 0.0;
    double lastTime_ = 0.0;
    std::vector<Purchase> purchases_;
    std::vector<Span> waits_;
    std::vector<Stay> stays_;
    std::vector<Sample> samples_;
    std::vector<Miss> misses_;
    std::uint64_t taps_ = 0;
    std::uint64_t tipsTaken_ = 0;  // times a room's tips were claimed
    int64_t tipsMoney_ = 0;
};
