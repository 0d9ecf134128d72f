#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/Bot/BotView.h"

// What the bot saw over a run: every purchase and unlock, money and experience over time, the
// spans in which nothing could be bought and those in which the cheapest purchase waited for
// energy, which items were bought, the taps and those that hit nothing, and from them the
// pacing figures of each hotel played.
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
        int32_t price = 0;   // [money] as the panel charged it
        int64_t energy = 0;  // [energy] what it changed the free energy by (a generator adds)
    };
    struct Span {
        double start = 0.0;  // [s] of the engine clock
        double end = 0.0;
    };
    // An item of a hotel, at the level it held when last seen.
    struct Item {
        std::string area;
        std::string item;
        int32_t level = 0;
    };
    struct Stay {
        int hotel = 0;
        double start = 0.0;  // [s] of the engine clock
        double end = 0.0;
        bool movedOn = false;     // ended by the game moving on to the next hotel
        std::vector<Item> items;  // every item of the hotel
    };
    // A stretch in which the cheapest purchase that the money covers (an item's next level or
    // an unlock) is refused for want of free energy: from the first frame it is, to the first
    // frame its energy is covered, or the stay ends. Free energy grows only by a generator's
    // level, so a covered wait was freed by the energy purchase `freedBy` (an index into
    // Purchases()), the last one made during it.
    struct EnergyWait {
        double start = 0.0;  // [s] of the engine clock
        double end = 0.0;
        int hotel = 0;
        int area = -1;  // index into the view's areas
        int item = -1;  // index into the area's items; -1 for the area's unlock
        std::string areaName;
        std::string itemName;
        int32_t level = 0;  // the item's level, below the one waited for
        int32_t price = 0;  // [money]
        std::optional<std::size_t> freedBy;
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
        int energyWaitsFreed = 0;  // energy waits of the stay that an energy purchase ended
        Span longestEnergyWait;    // the longest of those
        // "Area: Item" of each item of the hotel that was never bought while it was played
        // (the tutorial's purchases count), in the hotel's order.
        std::vector<std::string> neverBought;
        // [money per hour] at the stay's end: what time away would earn, and what play earned
        // over the stay's last kAwayWindow seconds (paid and tips); 0 without samples there.
        int32_t awayPerHour = 0;
        double playedPerHour = 0.0;
        // The most that time away earns beside play: over the samples of the stay that have
        // kAwayWindow of it after them, the largest ratio of their away rate to what play
        // earned per hour in that window; nullopt without such a sample.
        std::optional<double> awayShareOfPlay;
    };

    // Seconds between two samples of money and experience.
    static constexpr double kSampleInterval = 10.0;
    // [s] The end of a stay over which play's earnings are set beside the away earnings.
    static constexpr double kAwayWindow = 600.0;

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
    const std::vector<EnergyWait>& EnergyWaits() const { return energyWaits_; }
    std::vector<Figures> AllFigures() const;
    static Figures FiguresOf(const Stay& stay, const std::vector<Purchase>& purchases,
                             const std::vector<Span>& waits,
                             const std::vector<EnergyWait>& energyWaits = {});
    // FiguresOf with the away and played rates read from the samples.
    Figures StayFigures(const Stay& stay) const;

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
        int32_t awayPerHour;
        int64_t earned;
    };

    void Compare(const BotView& before, const BotView& now);
    void FollowEnergyWait(const BotView& view);
    void EndEnergyWait(double time, bool covered);
    double Relative(double time) const { return time - controlStart_.value_or(0.0); }

    std::optional<BotView> last_;
    std::optional<double> controlStart_;
    std::optional<double> waitingSince_;  // nothing affordable since then
    double nextSample_ = 0.0;
    double lastTime_ = 0.0;
    std::vector<Purchase> purchases_;
    std::vector<Span> waits_;
    std::optional<EnergyWait> energyWait_;  // the one going on
    std::vector<EnergyWait> energyWaits_;
    std::vector<Stay> stays_;
    std::vector<Sample> samples_;
    std::vector<Miss> misses_;
    std::uint64_t taps_ = 0;
    std::uint64_t tipsTaken_ = 0;  // times a room's tips were claimed
    int64_t tipsMoney_ = 0;
};
