/*
 * Builds a record of a run from successive views of the game and derives its figures. Observe
 * compares each loaded view with the one before to find purchases and claimed tips, and from the
 * moment the game is under control it also keeps stays in hotels, waits with nothing affordable,
 * waits for energy, and periodic samples. Finish closes the open spans, so it has to run before
 * ToJson or Table. Those two derive their figures anew from the recorded lists through
 * StayFigures, and recorded times are those of the run until they are made relative for output.
 */
#include "app/Bot/BotReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Gameplay::Upgrades::PurchaseRule;

// Limits in seconds, counted from the start of a stay.
constexpr double kThreeMinutes = 180.0;
constexpr double kFifteenMinutes = 900.0;
constexpr double kHour = 3600.0;
// Waits shorter than this are left out of the report's list (they still count in the figures).
constexpr double kListedWait = 1.0;

// Rounds to milliseconds. Adding 0.0 turns a negative zero into a plain one: -0.0004 rounds to
// -0.0, which would otherwise be written with its sign.
double Rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0 + 0.0;
}

// A missing time becomes null, so that it cannot be mistaken for 0, which means right at the
// start.
Json Optional(const std::optional<double>& seconds) {
    return seconds ? Json(Rounded(*seconds)) : Json(nullptr);
}

// The longest part of a wait inside [from, to).
BotReport::Span LongestWithin(const std::vector<BotReport::Span>& waits, double from, double to) {
    // The search starts from an empty span at `from`, which is also the result when no wait falls
    // inside. A wait outside the range gets a negative length and is passed over. Waits of 100 to
    // 200 and 850 to 1000 within 0 to 900 count as 100 and 50 seconds, so the first is returned;
    // of equal ones the earliest stays.
    BotReport::Span best{from, from};
    for (const BotReport::Span& wait : waits) {
        const double start = std::max(wait.start, from);
        const double end = std::min(wait.end, to);
        if (end - start > best.end - best.start) {
            best = {start, end};
        }
    }
    return best;
}

// m:ss, or h:mm:ss from an hour on.
std::string Clock(double seconds) {
    const bool negative = seconds < 0.0;
    // Rounding comes before the split into units, so 59.6 gives 1:00 and not 0:60. The sign is put
    // back in front of the text.
    const auto whole = static_cast<long long>(std::llround(std::fabs(seconds)));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", negative ? "-" : "", whole / 3600,
                      whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%s%lld:%02lld", negative ? "-" : "", whole / 60,
                      whole % 60);
    }
    return text;
}

// Takes the times that may not have come about, such as a first purchase in a stay without any.
std::string Clock(const std::optional<double>& seconds) {
    return seconds ? Clock(*seconds) : std::string("never");
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined.empty() ? "none" : joined;
}

// A purchase on offer: an item's next level, or (`item` -1) an area's unlock.
struct Offer {
    // An index into the view's areas, valid only for the view the offer was made from.
    int area = -1;
    int item = -1;
    PurchaseRule::Verdict verdict;
};

// The cheapest purchase that the money covers, allowed or refused for energy (ties: the first
// area, its unlock before its items, then the first item); listed items only, as the bot buys.
std::optional<Offer> CheapestCovered(const BotView& view) {
    std::optional<Offer> best;
    const auto consider = [&](int area, int item, const PurchaseRule::Verdict& verdict) {
        // A refusal for energy is kept because it is just what an energy wait is about; purchases
        // refused for other reasons are no candidates.
        const bool wanted = verdict.refusal == PurchaseRule::Refusal::None ||
                            verdict.refusal == PurchaseRule::Refusal::Energy;
        // Money is checked apart from the refusal, since a purchase refused for energy may be
        // short of money as well.
        if (wanted && verdict.moneyShort == 0 && (!best || verdict.price < best->verdict.price)) {
            best = Offer{area, item, verdict};
        }
    };
    for (std::size_t a = 0; a < view.areas.size(); ++a) {
        const BotView::Area& area = view.areas[a];
        if (area.locked) {
            consider(static_cast<int>(a), -1, view.JudgeUnlock(area));
        }
        for (std::size_t i = 0; i < area.items.size() && static_cast<int>(i) < view.upgradeEntries;
             ++i) {
            // The items of a locked area go through the rule too; its verdict, not the lock seen
            // here, decides whether they are on offer.
            consider(static_cast<int>(a), static_cast<int>(i), view.Judge(area, area.items[i]));
        }
    }
    return best;
}

// The rule's verdict now on the purchase a wait is for; nullopt once it is gone (bought, or
// another hotel).
std::optional<PurchaseRule::Verdict> VerdictOf(const BotView& view,
                                               const BotReport::EnergyWait& wait) {
    // The area index means something only within the hotel where the wait began.
    if (view.hotelIndex != wait.hotel || wait.area >= static_cast<int>(view.areas.size())) {
        return std::nullopt;
    }
    const BotView::Area& area = view.areas[wait.area];
    if (wait.item < 0) {
        return area.locked ? std::optional(view.JudgeUnlock(area)) : std::nullopt;
    }
    // The level was noted when the wait began, so a different one means that this very purchase
    // has been made.
    if (wait.item >= static_cast<int>(area.items.size()) ||
        area.items[wait.item].level != wait.level) {
        return std::nullopt;
    }
    return view.Judge(area, area.items[wait.item]);
}

// Copies names and levels out of the view, so a stay can still list its items after the game has
// moved to another hotel.
std::vector<BotReport::Item> ItemsOf(const BotView& view) {
    std::vector<BotReport::Item> items;
    for (const BotView::Area& area : view.areas) {
        for (const BotView::Item& item : area.items) {
            items.push_back({area.name, item.name, item.level});
        }
    }
    return items;
}

bool Bought(const std::vector<BotReport::Purchase>& purchases, const BotReport::Stay& stay,
            const BotReport::Item& item) {
    // The tutorial's purchases come before the first stay and count for its hotel.
    return std::any_of(purchases.begin(), purchases.end(), [&](const auto& p) {
        // Items are matched by name within the hotel, and the end of the stay is the only limit in
        // time.
        return p.hotel == stay.hotel && p.time <= stay.end && p.area == item.area &&
               p.item == item.item;
    });
}

// The largest share of play's earnings that time away earns, to two places; null without one.
Json AwayShare(const BotReport::Figures& f) {
    return f.awayShareOfPlay ? Json(std::round(*f.awayShareOfPlay * 100.0) / 100.0) : Json(nullptr);
}

std::string Share(const BotReport::Figures& f) {
    if (!f.awayShareOfPlay) {
        return "not measured (a stay under 10 minutes)";
    }
    char text[16];
    // The figure is the highest share found over the windows of the stay, hence the words after
    // it.
    std::snprintf(text, sizeof text, "%.2f at most", *f.awayShareOfPlay);
    return text;
}

}  // namespace

void BotReport::Observe(BotView view) {
    // Views taken while nothing is loaded are dropped whole. The next loaded view is then compared
    // with the last loaded one.
    if (!view.loaded) {
        return;
    }
    lastTime_ = view.time;
    // Compare may add to the list, and the count from before tells further down whether it did.
    const std::size_t purchasesBefore = purchases_.size();
    if (last_) {
        Compare(*last_, view);
    }
    // Runs once. Purchases and tips are recorded even before this point, but stays, waits and
    // samples begin here, and from here on stays_ has at least one entry.
    if (!controlStart_ && (view.tutorialPassed || view.level != 0)) {
        controlStart_ = view.time;
        stays_.push_back({view.hotelIndex, view.time, view.time, false, {}});
        nextSample_ = view.time;
    }
    if (controlStart_) {
        // The old stay ends and the new one starts at the same time, so no time is lost between
        // them. An open wait is closed too, as a wait must not run across two hotels.
        if (stays_.back().hotel != view.hotelIndex) {
            stays_.back().end = view.time;
            stays_.back().movedOn = true;
            if (waitingSince_) {
                waits_.push_back({*waitingSince_, view.time});
                waitingSince_.reset();
            }
            stays_.push_back({view.hotelIndex, view.time, view.time, false, {}});
        }
        // The end moves along with each view, so the current stay is complete whenever the run
        // stops.
        stays_.back().end = view.time;
        // Item levels change only with a purchase, so the list is rebuilt just then, or when the
        // stay has none yet.
        if (stays_.back().items.empty() || purchases_.size() != purchasesBefore) {
            stays_.back().items = ItemsOf(view);
        }
        // This has to come after Compare: when an energy wait ends, the purchase that freed it is
        // looked up among those already recorded.
        FollowEnergyWait(view);
        // A wait opens at the first view with nothing affordable and closes at the first one that
        // offers something again.
        if (!view.AnythingAffordable()) {
            if (!waitingSince_) {
                waitingSince_ = view.time;
            }
        } else if (waitingSince_) {
            waits_.push_back({*waitingSince_, view.time});
            waitingSince_.reset();
        }
        // The first sample falls on the moment control starts. The next time is advanced by a
        // fixed interval rather than set from the view, so late frames do not add up to a drift.
        if (view.time + 1e-9 >= nextSample_) {
            samples_.push_back({view.time, view.hotelIndex, view.money, view.exp, purchases_.size(),
                                view.awayPerHour, view.earned});
            nextSample_ += kSampleInterval;
        }
    }
    // Moved only now, as the steps above still read the view.
    last_ = std::move(view);
}

// Ends what is still open at the time of the last loaded view. A second call adds nothing, because
// the open spans are gone and the last sample already has that time.
void BotReport::Finish() {
    if (energyWait_) {
        // The run ended, not the shortage, so no purchase is credited with freeing this wait.
        EndEnergyWait(lastTime_, false);
    }
    if (waitingSince_) {
        waits_.push_back({*waitingSince_, lastTime_});
        waitingSince_.reset();
    }
    // The state at the end is sampled even when it falls between two regular samples, so that the
    // closing rates reach to the end.
    if (last_ && controlStart_ && (samples_.empty() || samples_.back().time < last_->time)) {
        samples_.push_back({last_->time, last_->hotelIndex, last_->money, last_->exp,
                            purchases_.size(), last_->awayPerHour, last_->earned});
    }
}

// Follows one energy wait at a time and sticks to the purchase it began with, even if another one
// becomes the cheapest meanwhile.
void BotReport::FollowEnergyWait(const BotView& view) {
    if (energyWait_) {
        const std::optional<PurchaseRule::Verdict> verdict = VerdictOf(view, *energyWait_);
        if (verdict && verdict->refusal == PurchaseRule::Refusal::Energy) {
            return;
        }
        // A verdict that still exists means the purchase is on offer but no longer refused for
        // energy, so something may have freed it. Without a verdict it was bought or left behind
        // with its hotel.
        EndEnergyWait(view.time, verdict.has_value());
    }
    // The same view that ends one wait can start the next.
    const std::optional<Offer> cheapest = CheapestCovered(view);
    // If the cheapest covered purchase is allowed, energy holds nothing up, even when dearer ones
    // are refused for it.
    if (!cheapest || cheapest->verdict.refusal != PurchaseRule::Refusal::Energy) {
        return;
    }
    const BotView::Area& area = view.areas[cheapest->area];
    EnergyWait wait;
    wait.start = view.time;
    wait.end = view.time;
    wait.hotel = view.hotelIndex;
    wait.area = cheapest->area;
    wait.item = cheapest->item;
    wait.areaName = area.name;
    // An unlock keeps the item name empty, which also marks it as an unlock in the output.
    if (cheapest->item >= 0) {
        wait.itemName = area.items[cheapest->item].name;
        wait.level = area.items[cheapest->item].level;
    }
    wait.price = cheapest->verdict.price;
    energyWait_ = std::move(wait);
}

// Searches backward for the latest purchase since the wait began that raised the free energy in
// the same hotel. For a wait from 100 to 130 with purchases at 90 (+5), 110 (-3) and 125 (+10),
// the one at 125 is noted. If `covered` is false, the search is skipped.
void BotReport::EndEnergyWait(double time, bool covered) {
    EnergyWait wait = std::move(*energyWait_);
    energyWait_.reset();
    wait.end = time;
    for (std::size_t i = purchases_.size(); covered && i-- > 0;) {
        if (purchases_[i].time < wait.start) {
            break;
        }
        if (purchases_[i].hotel == wait.hotel && purchases_[i].energy > 0) {
            // An index is kept rather than a pointer, since the list may move in memory as it
            // grows.
            wait.freedBy = i;
            break;
        }
    }
    energyWaits_.push_back(std::move(wait));
}

// Called by the bot with the time the tap was queued, not the time it was given up.
void BotReport::TapMissed(double time, const std::string& target, const std::string& goal) {
    misses_.push_back({time, target, goal});
}

// Finds out what happened between two views from their differences alone, so it also sees changes
// that no tap of the bot aimed at, such as tips claimed by a tap meant for the room.
void BotReport::Compare(const BotView& before, const BotView& now) {
    // Across a change of hotel the same index stands for another area, so comparing would invent
    // purchases.
    if (before.hotelIndex != now.hotelIndex || before.areas.size() != now.areas.size()) {
        return;
    }
    for (std::size_t a = 0; a < now.areas.size(); ++a) {
        const BotView::Area& was = before.areas[a];
        const BotView::Area& is = now.areas[a];
        if (was.locked && !is.locked) {
            // An unlock is recorded as a purchase with an empty item name and level 0; the output
            // tells the two apart by that name. The energy is the change in free energy between
            // the views: 12 to 7 gives -5. Widening first keeps the subtraction from overflowing.
            purchases_.push_back({now.time, now.hotelIndex, is.name, "", 0, was.unlockPrice,
                                  int64_t{now.freeEnergy} - before.freeEnergy});
        }
        for (std::size_t i = 0; i < is.items.size() && i < was.items.size(); ++i) {
            // A rise of several levels between two views makes one entry, with the new level and
            // the price shown before the rise. Purchases found in the same comparison all carry
            // the same energy change.
            if (is.items[i].level > was.items[i].level) {
                purchases_.push_back({now.time, now.hotelIndex, is.name, is.items[i].name,
                                      is.items[i].level, was.items[i].price,
                                      int64_t{now.freeEnergy} - before.freeEnergy});
            }
        }
    }
    for (const BotView::Tips& tips : before.tips) {
        // Tips that stayed equal or grew are still waiting. If 40 became 10 or the entry is gone,
        // the 40 were taken, and the amount from the earlier view is what gets added.
        const bool still = std::any_of(now.tips.begin(), now.tips.end(), [&](const auto& other) {
            return other.area == tips.area && other.tips >= tips.tips;
        });
        if (!still) {
            ++tipsTaken_;
            tipsMoney_ += tips.tips;
        }
    }
}

// Works from the lists it is given alone, without the samples; StayFigures adds the rates that
// need those.
BotReport::Figures BotReport::FiguresOf(const Stay& stay, const std::vector<Purchase>& purchases,
                                        const std::vector<Span>& waits,
                                        const std::vector<EnergyWait>& energyWaits) {
    Figures figures;
    figures.hotel = stay.hotel;
    figures.length = stay.end - stay.start;
    std::vector<Span> mine;
    for (const Span& wait : waits) {
        // Waits are cut to the bounds of the stay, and one that merely touches a bound is left
        // out.
        if (wait.end > stay.start && wait.start < stay.end) {
            mine.push_back({std::max(wait.start, stay.start), std::min(wait.end, stay.end)});
        }
    }
    // Something was affordable right away unless a wait that began with the stay shows otherwise.
    // For a stay from 100 with a wait of 100 to 130, the figure is 30.
    figures.firstAffordable = 0.0;
    for (const Span& wait : mine) {
        if (wait.start <= stay.start) {
            // Nothing affordable at the start: the first chance comes when this wait ends,
            // unless the stay ended waiting.
            figures.firstAffordable =
                wait.end < stay.end ? std::optional(wait.end - stay.start) : std::nullopt;
        }
    }
    for (const Purchase& purchase : purchases) {
        // Both ends count as inside. That counts nothing twice, because Compare records no
        // purchase for the view in which the hotel changes.
        if (purchase.time < stay.start || purchase.time > stay.end) {
            continue;
        }
        if (!figures.firstPurchase) {
            figures.firstPurchase = purchase.time - stay.start;
        }
        // Unlocks are in the same list and count here as well. One made exactly at 180 seconds is
        // no longer included.
        if (purchase.time - stay.start < kThreeMinutes) {
            ++figures.purchasesInThreeMinutes;
        }
    }
    // The spans so far hold times of the run; the figures hold them from the start of the stay.
    const auto relative = [&](Span span) {
        return Span{span.start - stay.start, span.end - stay.start};
    };
    // A stay shorter than the window needs no special case, as its waits are already cut to its
    // end.
    figures.longestWaitInFifteenMinutes =
        relative(LongestWithin(mine, stay.start, stay.start + kFifteenMinutes));
    figures.longestWaitInFirstHour = relative(LongestWithin(mine, stay.start, stay.start + kHour));
    figures.longestWait = relative(LongestWithin(mine, stay.start, stay.end));
    if (stay.movedOn) {
        figures.nextHotelReached = stay.end - stay.start;
    }
    figures.longestEnergyWait = {0.0, 0.0};
    for (const EnergyWait& wait : energyWaits) {
        // Only waits ended by a purchase that raised the free energy count. A wait belongs to the
        // stay in which it began.
        if (wait.hotel != stay.hotel || !wait.freedBy || wait.start < stay.start ||
            wait.start > stay.end) {
            continue;
        }
        ++figures.energyWaitsFreed;
        const Span span = relative({wait.start, wait.end});
        if (span.end - span.start >
            figures.longestEnergyWait.end - figures.longestEnergyWait.start) {
            figures.longestEnergyWait = span;
        }
    }
    // The item list is the last snapshot taken in this stay, so it covers the items of the hotel
    // whether bought or not.
    for (const Item& item : stay.items) {
        if (!Bought(purchases, stay, item)) {
            figures.neverBought.push_back(item.area + ": " + item.item);
        }
    }
    return figures;
}

// Adds three rates from the samples: what time away would earn at the end, what play earned per
// hour toward the end, and the largest share of the second that the first reaches in any full
// window.
BotReport::Figures BotReport::StayFigures(const Stay& stay) const {
    Figures figures = FiguresOf(stay, purchases_, waits_, energyWaits_);
    const Sample* first = nullptr;
    const Sample* last = nullptr;
    for (const Sample& s : samples_) {
        if (s.hotel != stay.hotel || s.time < stay.start || s.time > stay.end) {
            continue;
        }
        // `first` becomes the earliest sample within kAwayWindow of the end. In a shorter stay
        // that is simply its first sample.
        if (!first && s.time >= stay.end - kAwayWindow) {
            first = &s;
        }
        last = &s;
    }
    if (last) {
        figures.awayPerHour = last->awayPerHour;
    }
    // Two samples at different times are needed for a rate; otherwise it keeps its default.
    // Earnings going from 10000 to 16000 in 600 seconds make 6000 * 3600 / 600 = 36000 per hour.
    if (first && last && last->time > first->time) {
        figures.playedPerHour =
            static_cast<double>(last->earned - first->earned) * kHour / (last->time - first->time);
    }
    // Each sample opens a window, but only if the whole window fits into the stay. If none does,
    // the share stays empty and the table says it was not measured.
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const Sample& from = samples_[i];
        if (from.hotel != stay.hotel || from.time < stay.start ||
            from.time + kAwayWindow > stay.end) {
            continue;
        }
        std::size_t j = i;
        // Moves on to the last sample inside the window; the tolerance keeps one that lies on its
        // edge.
        while (j + 1 < samples_.size() && samples_[j + 1].time <= from.time + kAwayWindow + 1e-6) {
            ++j;
        }
        const Sample& to = samples_[j];
        const double played = to.time > from.time ? static_cast<double>(to.earned - from.earned) *
                                                        kHour / (to.time - from.time)
                                                  : 0.0;
        // A window without earnings has no share, and skipping it avoids a division by zero. With
        // 9000 per hour away at the window's start and 36000 played, the share is 0.25.
        if (played > 0.0) {
            const double share = from.awayPerHour / played;
            figures.awayShareOfPlay = std::max(figures.awayShareOfPlay.value_or(0.0), share);
        }
    }
    return figures;
}

std::vector<BotReport::Figures> BotReport::AllFigures() const {
    std::vector<Figures> all;
    for (const Stay& stay : stays_) {
        all.push_back(StayFigures(stay));
    }
    return all;
}

// The ordered JSON type keeps keys in the order they are added, so the sequence of the fields here
// is the sequence in the output.
Json BotReport::ToJson() const {
    // Used for the spans within the figures, which already count from the start of their stay and
    // so need rounding only.
    const auto span = [](const Span& wait) {
        return Json{{"length", Rounded(wait.end - wait.start)}, {"start", Rounded(wait.start)}};
    };
    Json hotels = Json::array();
    std::optional<double> secondHotel;
    for (const Stay& stay : stays_) {
        const Figures f = StayFigures(stay);
        // Just the first move counts, which is when the second hotel was reached.
        if (stay.movedOn && !secondHotel) {
            secondHotel = Relative(stay.end);
        }
        hotels.push_back(Json{{"hotel", f.hotel},
                              {"start", Rounded(Relative(stay.start))},
                              {"length", Rounded(f.length)},
                              {"firstAffordable", Optional(f.firstAffordable)},
                              {"firstPurchase", Optional(f.firstPurchase)},
                              {"purchasesInThreeMinutes", f.purchasesInThreeMinutes},
                              {"longestWaitInFifteenMinutes", span(f.longestWaitInFifteenMinutes)},
                              {"longestWaitInFirstHour", span(f.longestWaitInFirstHour)},
                              {"longestWait", span(f.longestWait)},
                              {"nextHotelReached", Optional(f.nextHotelReached)},
                              {"energyWaitsFreed", f.energyWaitsFreed},
                              {"longestEnergyWait", span(f.longestEnergyWait)},
                              {"neverBought", f.neverBought},
                              {"awayPerHour", f.awayPerHour},
                              {"playedPerHour", std::round(f.playedPerHour)},
                              {"awayShareOfPlay", AwayShare(f)}});
    }
    Json items = Json::array();
    for (const Stay& stay : stays_) {
        for (const Item& item : stay.items) {
            int bought = 0;
            std::optional<double> first;
            for (const Purchase& p : purchases_) {
                // The same match as in Bought, so an item listed as never bought has a count of 0
                // here. Purchases from the tutorial are included.
                if (p.hotel == stay.hotel && p.time <= stay.end && p.area == item.area &&
                    p.item == item.item) {
                    ++bought;
                    // The list is in order of time, so the first match is kept and later ones
                    // raise only the count.
                    first = first ? first : std::optional(Relative(p.time));
                }
            }
            items.push_back(Json{{"hotel", stay.hotel},
                                 {"area", item.area},
                                 {"item", item.item},
                                 {"level", item.level},
                                 {"bought", bought},
                                 {"first", Optional(first)}});
        }
    }
    Json energyWaits = Json::array();
    for (const EnergyWait& wait : energyWaits_) {
        // Stays null for a wait that ended without a purchase to credit, such as one cut off by
        // the end of the run.
        Json freedBy = nullptr;
        if (wait.freedBy) {
            const Purchase& p = purchases_[*wait.freedBy];
            freedBy = Json{{"time", Rounded(Relative(p.time))},
                           {"area", p.area},
                           {"item", p.item},
                           {"level", p.level},
                           {"price", p.price},
                           {"energy", p.energy}};
        }
        energyWaits.push_back(Json{{"start", Rounded(Relative(wait.start))},
                                   {"end", Rounded(Relative(wait.end))},
                                   {"hotel", wait.hotel},
                                   {"area", wait.areaName},
                                   {"item", wait.itemName},
                                   {"level", wait.level},
                                   {"price", wait.price},
                                   {"freedBy", std::move(freedBy)}});
    }
    Json purchases = Json::array();
    Json unlocks = Json::array();
    for (const Purchase& p : purchases_) {
        // The fields common to both kinds come first. The rest is added in each branch, so that
        // item and level stand before the price.
        Json entry{{"time", Rounded(Relative(p.time))}, {"hotel", p.hotel}, {"area", p.area}};
        if (p.item.empty()) {
            entry["price"] = p.price;
            entry["energy"] = p.energy;
            unlocks.push_back(std::move(entry));
        } else {
            entry["item"] = p.item;
            entry["level"] = p.level;
            entry["price"] = p.price;
            entry["energy"] = p.energy;
            purchases.push_back(std::move(entry));
        }
    }
    Json waits = Json::array();
    for (const Span& wait : waits_) {
        // Only this list leaves short waits out; the figures above were worked out from all of
        // them.
        if (wait.end - wait.start >= kListedWait) {
            waits.push_back(
                Json::array({Rounded(Relative(wait.start)), Rounded(Relative(wait.end))}));
        }
    }
    Json samples = Json::array();
    for (const Sample& s : samples_) {
        samples.push_back(Json{{"time", Rounded(Relative(s.time))},
                               {"hotel", s.hotel},
                               {"money", s.money},
                               {"exp", s.exp},
                               {"purchases", s.purchases},
                               {"awayPerHour", s.awayPerHour},
                               {"earned", s.earned}});
    }
    Json misses = Json::array();
    for (const Miss& miss : misses_) {
        misses.push_back(Json{
            {"time", Rounded(Relative(miss.time))}, {"target", miss.target}, {"goal", miss.goal}});
    }
    // The start of control is given in seconds of the run itself, as it is the zero point for the
    // relative times beside it. The count of missed taps comes from the recorded list, not from
    // the JSON array that is moved in next to it.
    return Json{
        {"controlStart", controlStart_ ? Json(Rounded(*controlStart_)) : Json(nullptr)},
        {"end", Rounded(Relative(lastTime_))},
        {"secondHotelReached", Optional(secondHotel)},
        {"hotels", std::move(hotels)},
        {"purchases", std::move(purchases)},
        {"unlocks", std::move(unlocks)},
        {"items", std::move(items)},
        {"energyWaits", std::move(energyWaits)},
        {"tips", Json{{"collected", tipsTaken_}, {"money", tipsMoney_}}},
        {"waits", std::move(waits)},
        {"samples", std::move(samples)},
        {"taps", Json{{"made", taps_}, {"missed", misses_.size()}, {"misses", std::move(misses)}}}};
}

std::string BotReport::Table() const {
    std::string out;
    char line[160];
    // Without a start of control there are no stays and no zero point for the times, so one line
    // replaces the whole table.
    if (!controlStart_) {
        return "bot: the game never came under control (no hotel, or the tutorial did not end)\n";
    }
    std::snprintf(line, sizeof line,
                  "bot: control from %.1f s of the run; times below from there\n", *controlStart_);
    out += line;
    for (const Stay& stay : stays_) {
        const Figures f = StayFigures(stay);
        const auto wait = [](const Span& span) {
            return Clock(span.end - span.start) + " at " + Clock(span.start);
        };
        // Hotels are numbered from 1 for the reader, while the JSON keeps the index from 0.
        std::snprintf(line, sizeof line, "hotel %d, %s for %s:\n", f.hotel + 1,
                      Clock(Relative(stay.start)).c_str(), Clock(f.length).c_str());
        out += line;
        // The values are ready-made strings, so absent times already read as words and the print
        // loop needs no cases.
        const std::pair<const char*, std::string> rows[] = {
            {"first purchase affordable", Clock(f.firstAffordable)},
            {"first purchase", Clock(f.firstPurchase)},
            {"purchases in 3 minutes", std::to_string(f.purchasesInThreeMinutes)},
            {"longest wait, 15 minutes", wait(f.longestWaitInFifteenMinutes)},
            {"longest wait, first hour", wait(f.longestWaitInFirstHour)},
            {"longest wait", wait(f.longestWait)},
            {"next hotel reached", Clock(f.nextHotelReached)},
            {"waits for energy, freed",
             std::to_string(f.energyWaitsFreed) +
                 (f.energyWaitsFreed > 0 ? ", longest " + wait(f.longestEnergyWait) : "")},
            {"items never bought", Joined(f.neverBought)},
            {"away per hour at the end", std::to_string(f.awayPerHour)},
            {"play per hour, last 10 min", std::to_string(std::lround(f.playedPerHour))},
            {"away beside play", Share(f)},
        };
        for (const auto& [name, value] : rows) {
            // Only the name goes through the fixed buffer, padded to 26 characters, the length of
            // the longest name. The value is appended as a string, so a long list of items is not
            // cut off.
            std::snprintf(line, sizeof line, "  %-26s ", name);
            out += line + value + "\n";
        }
    }
    std::size_t unlocks = 0;
    // Unlocks share the list with item purchases, so they are counted here and subtracted from the
    // total below.
    for (const Purchase& p : purchases_) {
        unlocks += p.item.empty() ? 1 : 0;
    }
    std::snprintf(
        line, sizeof line,
        "purchases %zu, unlocks %zu, tips collected %llu; taps %llu, hitting nothing %zu\n",
        purchases_.size() - unlocks, unlocks, static_cast<unsigned long long>(tipsTaken_),
        static_cast<unsigned long long>(taps_), misses_.size());
    out += line;
    return out;
}
