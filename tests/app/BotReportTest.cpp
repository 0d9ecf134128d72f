#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Bot/BotReport.h"
#include "app/Bot/BotView.h"

namespace {

using Span = BotReport::Span;

// One room with a bed (price 50) and a locked room (unlock 80), nothing free to spend.
BotView View(double time, int64_t money, int32_t bedLevel = 1, bool locked = true,
             bool passed = true, int hotel = 0) {
    BotView view;
    view.loaded = true;
    view.time = time;
    view.hotelIndex = hotel;
    view.tutorialPassed = passed;
    view.money = money;
    view.upgradeEntries = 4;
    view.areas.resize(2);
    view.areas[0].name = "Room 1";
    view.areas[0].items = {{"Bed", bedLevel, 50, 0}};
    view.areas[1].name = "Room 2";
    view.areas[1].locked = locked;
    view.areas[1].unlockPrice = 80;
    view.areas[1].items = {{"Bed", 1, 50, 0}};
    return view;
}

TEST(BotReport, FollowsControlPurchasesWaitsAndHotels) {
    BotReport report;
    report.Observe(View(1.0, 60, 1, true, false));    // the tutorial: not under control yet
    report.Observe(View(2.0, 60, 2, true, false));    // its purchase
    report.Observe(View(4.0, 10, 2));                 // control: nothing affordable
    report.Observe(View(30.0, 50, 2));                // the bed can be bought
    report.Observe(View(31.0, 0, 3));                 // and is
    report.Observe(View(50.0, 80, 3));                // the unlock can be paid
    report.Observe(View(51.0, 0, 3, false));          // and is
    report.Observe(View(60.0, 0, 1, true, true, 1));  // the next hotel, waiting again
    report.Observe(View(70.0, 0, 1, true, true, 1));
    report.Finish();

    ASSERT_EQ(report.ControlStart(), 4.0);
    const auto& purchases = report.Purchases();
    ASSERT_EQ(purchases.size(), 3u);
    EXPECT_EQ(purchases[0].time, 2.0);
    EXPECT_EQ(purchases[0].level, 2);
    EXPECT_EQ(purchases[1].price, 50);
    EXPECT_EQ(purchases[2].item, "");  // the unlock
    EXPECT_EQ(purchases[2].price, 80);

    ASSERT_EQ(report.Stays().size(), 2u);
    const std::vector<BotReport::Figures> figures = report.AllFigures();
    EXPECT_EQ(figures[0].firstAffordable, 26.0);
    EXPECT_EQ(figures[0].firstPurchase, 27.0);
    EXPECT_EQ(figures[0].purchasesInThreeMinutes, 2);  // the tutorial's is not counted
    EXPECT_EQ(figures[0].longestWait.start, 0.0);
    EXPECT_EQ(figures[0].longestWait.end, 26.0);
    EXPECT_EQ(figures[0].nextHotelReached, 56.0);
    EXPECT_EQ(figures[1].hotel, 1);
    EXPECT_EQ(figures[1].firstAffordable, std::nullopt) << "the run ended waiting";
    EXPECT_EQ(figures[1].longestWait.end - figures[1].longestWait.start, 10.0);

    const nlohmann::ordered_json json = report.ToJson();
    EXPECT_EQ(json["secondHotelReached"], 56.0);
    EXPECT_EQ(json["purchases"][0]["time"], -2.0);
    EXPECT_EQ(json["unlocks"][0]["area"], "Room 2");
    EXPECT_EQ(json["unlocks"][0]["time"], 47.0);
    EXPECT_EQ(json["samples"][0]["money"], 10);
}

TEST(BotReport, FiguresCountOnlyWhatFallsInTheirWindows) {
    const BotReport::Stay stay{0, 100.0, 2000.0, false, {}};
    const std::vector<BotReport::Purchase> purchases = {
        {90.0, 0, "Room 1", "Bed", 2, 10},   // before the stay
        {150.0, 0, "Room 1", "Bed", 3, 10},  // the first
        {279.0, 0, "Room 1", "Bed", 4, 10},  // within 3 minutes
        {281.0, 0, "Room 1", "Bed", 5, 10},  // just after
    };
    const std::vector<Span> waits = {
        {50.0, 120.0},    // from before the stay: counts from its start
        {700.0, 760.0},   // 60 s inside the first 15 minutes
        {990.0, 1090.0},  // 100 s, of which 10 s inside the first 15 minutes
        {1500.0, 1800.0},
    };
    const BotReport::Figures f = BotReport::FiguresOf(stay, purchases, waits);
    EXPECT_EQ(f.firstAffordable, 20.0);
    EXPECT_EQ(f.firstPurchase, 50.0);
    EXPECT_EQ(f.purchasesInThreeMinutes, 2);
    EXPECT_EQ(f.longestWaitInFifteenMinutes.start, 600.0);
    EXPECT_EQ(f.longestWaitInFifteenMinutes.end, 660.0);
    EXPECT_EQ(f.longestWaitInFirstHour.start, 1400.0);
    EXPECT_EQ(f.longestWaitInFirstHour.end, 1700.0);
    EXPECT_EQ(f.length, 1900.0);
    EXPECT_EQ(f.nextHotelReached, std::nullopt);
}

// A room whose bed (price 50) needs 4 free energy, a lamp (price 80) that needs 1, and an
// energy room whose generator (price 70) adds 6.
BotView EnergyView(double time, int64_t money, int32_t freeEnergy, int32_t generatorLevel = 1,
                   int32_t lampLevel = 0, int hotel = 0) {
    BotView view;
    view.loaded = true;
    view.time = time;
    view.hotelIndex = hotel;
    view.tutorialPassed = true;
    view.money = money;
    view.freeEnergy = freeEnergy;
    view.upgradeEntries = 4;
    view.areas.resize(2);
    view.areas[0].name = "Room 1";
    view.areas[0].items = {{"Bed", 1, 50, 4}, {"Lamp", lampLevel, 80, 1}};
    view.areas[1].name = "Energy Room";
    view.areas[1].energyRoom = true;
    view.areas[1].items = {{"Generator", generatorLevel, 70, std::nullopt}};
    return view;
}

TEST(BotReport, AnEnergyWaitLastsUntilAnEnergyPurchaseCoversTheCheapestPurchase) {
    BotReport report;
    report.Observe(EnergyView(0.0, 40, 2));   // nothing covered by the money
    report.Observe(EnergyView(10.0, 60, 2));  // the bed is, but the energy is short: a wait
    report.Observe(EnergyView(20.0, 85, 2));  // the lamp can be bought; the bed still waits
    report.Observe(EnergyView(21.0, 5, 1, 1, 1));
    report.Observe(EnergyView(40.0, 70, 1, 1, 1));
    report.Observe(EnergyView(41.0, 0, 7, 2, 1));  // the generator frees the bed
    report.Observe(EnergyView(50.0, 60, 7, 2, 1));
    report.Observe(EnergyView(60.0, 60, 3, 2, 1));  // short again (say, something else was bought)
    report.Observe(EnergyView(70.0, 60, 3, 1, 0, 1));  // the next hotel ends it unfreed...
    report.Finish();                                   // ...and its own wait ends with the run

    const auto& waits = report.EnergyWaits();
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_EQ(waits[0].start, 10.0);
    EXPECT_EQ(waits[0].end, 41.0);
    EXPECT_EQ(waits[0].itemName, "Bed");
    EXPECT_EQ(waits[0].price, 50);
    ASSERT_TRUE(waits[0].freedBy.has_value());
    const BotReport::Purchase& freeing = report.Purchases()[*waits[0].freedBy];
    EXPECT_EQ(freeing.item, "Generator");
    EXPECT_EQ(freeing.energy, 6);
    EXPECT_EQ(report.Purchases()[0].item, "Lamp");
    EXPECT_EQ(report.Purchases()[0].energy, -1);
    EXPECT_EQ(waits[1].start, 60.0);
    EXPECT_EQ(waits[1].end, 70.0);
    EXPECT_FALSE(waits[1].freedBy.has_value());
    EXPECT_EQ(waits[2].hotel, 1);
    EXPECT_FALSE(waits[2].freedBy.has_value());

    const std::vector<BotReport::Figures> figures = report.AllFigures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].energyWaitsFreed, 1);
    EXPECT_EQ(figures[0].longestEnergyWait.start, 10.0);
    EXPECT_EQ(figures[0].longestEnergyWait.end, 41.0);
    EXPECT_EQ(figures[0].neverBought, std::vector<std::string>{"Room 1: Bed"});
    EXPECT_EQ(figures[1].energyWaitsFreed, 0);
    EXPECT_EQ(figures[1].neverBought,
              (std::vector<std::string>{"Room 1: Bed", "Room 1: Lamp", "Energy Room: Generator"}));

    const nlohmann::ordered_json json = report.ToJson();
    EXPECT_EQ(json["hotels"][0]["energyWaitsFreed"], 1);
    EXPECT_EQ(json["energyWaits"][0]["freedBy"]["item"], "Generator");
    EXPECT_EQ(json["energyWaits"][1]["freedBy"], nullptr);
    EXPECT_EQ(json["items"][1]["item"], "Lamp");
    EXPECT_EQ(json["items"][1]["bought"], 1);
    EXPECT_EQ(json["items"][1]["first"], 21.0);
}

}  // namespace

namespace {

// Away earnings beside play: the away rate of each sample over what play earned per hour in
// the 10 minutes after it, the largest; and the rates at the stay's end.
TEST(BotReport, SetsTheAwayRateBesidePlaysEarnings) {
    BotReport report;
    // 20 minutes: play earns 600 an hour in the first ten, 3,000 an hour in the next ten;
    // an hour away earns 300 at first, then 450.
    for (int step = 0; step <= 120; ++step) {
        const double time = step * 10.0;
        BotView view = View(time, 0);
        view.earned = step <= 60 ? step * 10 / 6 : 100 + (step - 60) * 50 / 6;
        view.awayPerHour = step < 60 ? 300 : 450;
        report.Observe(view);
    }
    report.Finish();
    const BotReport::Figures f = report.AllFigures().at(0);
    EXPECT_EQ(f.awayPerHour, 450);
    EXPECT_NEAR(f.playedPerHour, 3000.0, 1.0);
    // The first sample: 300 beside 600 an hour.
    ASSERT_TRUE(f.awayShareOfPlay.has_value());
    EXPECT_NEAR(*f.awayShareOfPlay, 0.5, 0.01);
    EXPECT_EQ(report.ToJson()["hotels"][0]["awayShareOfPlay"], 0.5);
}

TEST(BotReport, LeavesTheAwayShareOutOfAStayUnderTenMinutes) {
    BotReport report;
    for (int step = 0; step <= 50; ++step) {
        BotView view = View(step * 10.0, 0);
        view.earned = step * 10;
        view.awayPerHour = 100;
        report.Observe(view);
    }
    report.Finish();
    EXPECT_FALSE(report.AllFigures().at(0).awayShareOfPlay.has_value());
    EXPECT_TRUE(report.ToJson()["hotels"][0]["awayShareOfPlay"].is_null());
}

}  // namespace
