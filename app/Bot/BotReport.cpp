/*
 * Turns the views of a run, handed over once per frame, into lists of purchases, waits, stays and
 * samples, and works the pacing figures out of those lists on demand. Observe finds events by
 * comparing each loaded view with the loaded one before it. Finish belongs after the last Observe
 * and before the output, or a wait still running is missing from the figures. The lists hold
 * engine clock times; ToJson and Table shift them only as they write.
 */
#include "app/Bot/BotReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr double kThreeMinutes = 180.0;
constexpr double kFifteenMinutes = 900.0;
constexpr double kHour = 3600.0;
// Waits shorter than this are left out of the report's list (they still count in the figures).
constexpr double kListedWait = 1.0;

// Rounds to whole milliseconds. Adding 0.0 turns a negative zero into a plain one: -0.0004 rounds
// to -0.0 and would otherwise be written with its sign.
double Rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0 + 0.0;
}

Json Optional(const std::optional<double>& seconds) {
    return seconds ? Json(Rounded(*seconds)) : Json(nullptr);
}

// The longest part of a wait inside [from, to).
BotReport::Span LongestWithin(const std::vector<BotReport::Span>& waits, double from, double to) {
    // Starts as an empty span at `from`, which is also the answer when no wait reaches into the
    // window. Of equally long waits the first stays. A wait from 100 to 300 in the window 0 to 180
    // counts as 100 to 180, 80 seconds.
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
    // Rounding comes before the split into parts, so 59.6 becomes 1:00 and not 0:60, and 3599.6
    // goes over to the hour form as 1:00:00.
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

std::string Clock(const std::optional<double>& seconds) {
    return seconds ? Clock(*seconds) : std::string("never");
}

}  // namespace

void BotReport::Observe(BotView view) {
    // An unloaded view leaves everything as it was, last_ included, so the next loaded view is
    // compared with the one from before the gap.
    if (!view.loaded) {
        return;
    }
    lastTime_ = view.time;
    // Runs before control begins as well, which is how the tutorial's purchases get in, and before
    // sampling, so a sample's purchase count includes this frame's.
    if (last_) {
        Compare(*last_, view);
    }
    // A level other than 0 also counts as control. controlStart_ and the first stay are set
    // together, so stays_.back() below is valid once control has begun. This same frame gives the
    // first sample.
    if (!controlStart_ && (view.tutorialPassed || view.level != 0)) {
        controlStart_ = view.time;
        stays_.push_back({view.hotelIndex, view.time, view.time, false});
        nextSample_ = view.time;
    }
    if (controlStart_) {
        // A change of hotel ends the old stay and any open wait at this frame, so no wait runs
        // across two hotels. If the new hotel has nothing affordable either, a fresh wait opens
        // below at the same time.
        if (stays_.back().hotel != view.hotelIndex) {
            stays_.back().end = view.time;
            stays_.back().movedOn = true;
            if (waitingSince_) {
                waits_.push_back({*waitingSince_, view.time});
                waitingSince_.reset();
            }
            stays_.push_back({view.hotelIndex, view.time, view.time, false});
        }
        stays_.back().end = view.time;
        // A wait opens at the first frame with nothing affordable and closes at the first frame
        // with something, which keeps waits_ in time order and without overlaps.
        if (!view.AnythingAffordable()) {
            if (!waitingSince_) {
                waitingSince_ = view.time;
            }
        } else if (waitingSince_) {
            waits_.push_back({*waitingSince_, view.time});
            waitingSince_.reset();
        }
        // The tiny margin keeps floating-point error from missing a frame that falls on the mark.
        // The mark moves on by the interval, not from the frame's time, so lateness does not add
        // up: 12, 22, 32. After a long gap, consecutive frames each give a sample until the marks
        // have caught up.
        if (view.time + 1e-9 >= nextSample_) {
            samples_.push_back(
                {view.time, view.hotelIndex, view.money, view.exp, purchases_.size()});
            nextSample_ += kSampleInterval;
        }
    }
    last_ = std::move(view);
}

void BotReport::Finish() {
    if (waitingSince_) {
        waits_.push_back({*waitingSince_, lastTime_});
        waitingSince_.reset();
    }
    // Adds the closing state unless the last loaded frame was sampled already, so a second call in
    // a row adds nothing.
    if (last_ && controlStart_ && (samples_.empty() || samples_.back().time < last_->time)) {
        samples_.push_back(
            {last_->time, last_->hotelIndex, last_->money, last_->exp, purchases_.size()});
    }
}

void BotReport::TapMissed(double time, const std::string& target, const std::string& goal) {
    misses_.push_back({time, target, goal});
}

void BotReport::Compare(const BotView& before, const BotView& now) {
    // Areas are matched by index, which means nothing across two hotels or lists of different
    // length. Such a pair of frames yields no purchases and no tips.
    if (before.hotelIndex != now.hotelIndex || before.areas.size() != now.areas.size()) {
        return;
    }
    for (std::size_t a = 0; a < now.areas.size(); ++a) {
        const BotView::Area& was = before.areas[a];
        const BotView::Area& is = now.areas[a];
        if (was.locked && !is.locked) {
            purchases_.push_back({now.time, now.hotelIndex, is.name, "", 0, was.unlockPrice});
        }
        for (std::size_t i = 0; i < is.items.size() && i < was.items.size(); ++i) {
            // The price is taken from the earlier view because the later one already holds the
            // price of the level after. Several levels gained between two frames make one entry:
            // from 3 to 5 is logged once, with level 5 and the price seen at level 3.
            if (is.items[i].level > was.items[i].level) {
                purchases_.push_back({now.time, now.hotelIndex, is.name, is.items[i].name,
                                      is.items[i].level, was.items[i].price});
            }
        }
    }
    for (const BotView::Tips& tips : before.tips) {
        // Tips count as taken when the area's entry is gone or has shrunk: 50 then 60 is still
        // growing, 50 then 5 is a claim of 50.
        const bool still = std::any_of(now.tips.begin(), now.tips.end(), [&](const auto& other) {
            return other.area == tips.area && other.tips >= tips.tips;
        });
        if (!still) {
            ++tipsTaken_;
            tipsMoney_ += tips.tips;
        }
    }
}

BotReport::Figures BotReport::FiguresOf(const Stay& stay, const std::vector<Purchase>& purchases,
                                        const std::vector<Span>& waits) {
    Figures figures;
    figures.hotel = stay.hotel;
    figures.length = stay.end - stay.start;
    std::vector<Span> mine;
    for (const Span& wait : waits) {
        if (wait.end > stay.start && wait.start < stay.end) {
            mine.push_back({std::max(wait.start, stay.start), std::min(wait.end, stay.end)});
        }
    }
    // Zero stands unless a wait covers the stay's first moment. For a stay from 100 to 500, a wait
    // from 100 to 130 gives 30, and one from 100 to 500 gives nullopt.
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
        // Both ends are included. Compare records nothing in the frame that changes hotels, so a
        // purchase found by Observe cannot fall on that boundary and count for two stays.
        if (purchase.time < stay.start || purchase.time > stay.end) {
            continue;
        }
        if (!figures.firstPurchase) {
            figures.firstPurchase = purchase.time - stay.start;
        }
        if (purchase.time - stay.start < kThreeMinutes) {
            ++figures.purchasesInThreeMinutes;
        }
    }
    const auto relative = [&](Span span) {
        return Span{span.start - stay.start, span.end - stay.start};
    };
    // The window may run past the end of a short stay; the waits were cut to the stay above, so
    // the result remains inside it. With no wait the span is 0 to 0.
    figures.longestWaitInFifteenMinutes =
        relative(LongestWithin(mine, stay.start, stay.start + kFifteenMinutes));
    figures.longestWaitInFirstHour = relative(LongestWithin(mine, stay.start, stay.start + kHour));
    figures.longestWait = relative(LongestWithin(mine, stay.start, stay.end));
    if (stay.movedOn) {
        figures.nextHotelReached = stay.end - stay.start;
    }
    return figures;
}

std::vector<BotReport::Figures> BotReport::AllFigures() const {
    std::vector<Figures> all;
    for (const Stay& stay : stays_) {
        all.push_back(FiguresOf(stay, purchases_, waits_));
    }
    return all;
}

Json BotReport::ToJson() const {
    // Starts written here count from the hotel's own stay, while the list of waits further down
    // counts from control.
    const auto span = [](const Span& wait) {
        return Json{{"length", Rounded(wait.end - wait.start)}, {"start", Rounded(wait.start)}};
    };
    Json hotels = Json::array();
    std::optional<double> secondHotel;
    for (const Stay& stay : stays_) {
        const Figures f = FiguresOf(stay, purchases_, waits_);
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
                              {"nextHotelReached", Optional(f.nextHotelReached)}});
    }
    Json purchases = Json::array();
    Json unlocks = Json::array();
    for (const Purchase& p : purchases_) {
        Json entry{{"time", Rounded(Relative(p.time))}, {"hotel", p.hotel}, {"area", p.area}};
        if (p.item.empty()) {
            entry["price"] = p.price;
            unlocks.push_back(std::move(entry));
        } else {
            entry["item"] = p.item;
            entry["level"] = p.level;
            entry["price"] = p.price;
            purchases.push_back(std::move(entry));
        }
    }
    Json waits = Json::array();
    for (const Span& wait : waits_) {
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
                               {"purchases", s.purchases}});
    }
    Json misses = Json::array();
    for (const Miss& miss : misses_) {
        misses.push_back(Json{
            {"time", Rounded(Relative(miss.time))}, {"target", miss.target}, {"goal", miss.goal}});
    }
    // controlStart is the one time left on the engine clock. Without control it is null, and
    // Relative then subtracts 0, so the other times are engine times too. The missed count reads
    // the member misses_, which moving the local misses does not touch.
    return Json{
        {"controlStart", controlStart_ ? Json(Rounded(*controlStart_)) : Json(nullptr)},
        {"end", Rounded(Relative(lastTime_))},
        {"secondHotelReached", Optional(secondHotel)},
        {"hotels", std::move(hotels)},
        {"purchases", std::move(purchases)},
        {"unlocks", std::move(unlocks)},
        {"tips", Json{{"collected", tipsTaken_}, {"money", tipsMoney_}}},
        {"waits", std::move(waits)},
        {"samples", std::move(samples)},
        {"taps", Json{{"made", taps_}, {"missed", misses_.size()}, {"misses", std::move(misses)}}}};
}

std::string BotReport::Table() const {
    std::string out;
    char line[160];
    if (!controlStart_) {
        return "bot: the game never came under control (no hotel, or the tutorial did not end)\n";
    }
    std::snprintf(line, sizeof line,
                  "bot: control from %.1f s of the run; times below from there\n", *controlStart_);
    out += line;
    for (const Stay& stay : stays_) {
        const Figures f = FiguresOf(stay, purchases_, waits_);
        const auto wait = [](const Span& span) {
            return Clock(span.end - span.start) + " at " + Clock(span.start);
        };
        std::snprintf(line, sizeof line, "hotel %d, %s for %s:\n", f.hotel + 1,
                      Clock(Relative(stay.start)).c_str(), Clock(f.length).c_str());
        out += line;
        const std::pair<const char*, std::string> rows[] = {
            {"first purchase affordable", Clock(f.firstAffordable)},
            {"first purchase", Clock(f.firstPurchase)},
            {"purchases in 3 minutes", std::to_string(f.purchasesInThreeMinutes)},
            {"longest wait, 15 minutes", wait(f.longestWaitInFifteenMinutes)},
            {"longest wait, first hour", wait(f.longestWaitInFirstHour)},
            {"longest wait", wait(f.longestWait)},
            {"next hotel reached", Clock(f.nextHotelReached)},
        };
        for (const auto& [name, value] : rows) {
            // Labels are padded to 26 characters so that the values line up. snprintf cuts a text
            // too long for the buffer instead of writing past it.
            std::snprintf(line, sizeof line, "  %-26s %s\n", name, value.c_str());
            out += line;
        }
    }
    std::size_t unlocks = 0;
    // purchases_ holds the unlocks too, so they are counted here and subtracted below: 12 entries
    // with 2 unlocks print as 10 and 2.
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
