/*
 * Checks what BotPolicy::Decide answers for hand-built views, without a running game. Hotel()
 * supplies the base view; the first test is a table in which every case gets a fresh copy, changes
 * it, passes it to Decide and compares goal, area and control, or expects no tap. The second test
 * keeps one view and alters it step by step, so its checks depend on their order. Many
 * expectations rest on the prices and energy needs in Hotel(), so changing one number there can
 * turn several cases at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot/BotPolicy.h"
#include "app/Bot/BotView.h"

namespace {

using Goal = BotPolicy::Goal;

// A hotel past the tutorial, map free: Room A (bed 40, lamp 25 needing 5 energy), a locked
// Room B (unlock 100 for 3 energy) and the energy room (generator 60), with 3 energy free.
BotView Hotel() {
    BotView view;
    view.loaded = true;
    view.hotelIndex = 0;
    view.tutorialPassed = true;
    view.mapTapsOn = true;
    // With no money the unchanged view affords nothing, so a case states the sum it needs and
    // nothing else has to be cleared first.
    view.money = 0;
    view.freeEnergy = 3;
    view.upgradeEntries = 4;
    view.screenSize = {540, 960};
    const auto area = [](const char* name, bool locked, int32_t price, int32_t energy,
                         Engine::Vector2 point, std::vector<BotView::Item> items) {
        BotView::Area made;
        made.name = name;
        made.locked = locked;
        made.unlockPrice = price;
        made.unlockEnergy = energy;
        made.tappable = true;
        // Both points start out equal, which means the area is on the screen; the drag case
        // separates them by clearing tapPoint and moving screenPoint.
        made.tapPoint = point;
        made.screenPoint = point;
        made.items = std::move(items);
        // The conversion to std::string makes this compare the text; comparing the two character
        // pointers would compare addresses.
        made.energyRoom = std::string(name) == "Energy Room";
        return made;
    };
    // The order fixes the indices used below: 0 is Room A, 1 is Room B, 2 is the energy room. The
    // last two numbers of an item are its price and the energy it needs.
    view.areas = {area("Room A", false, 0, 0, {100, 500}, {{"Bed", 1, 40, 0}, {"Lamp", 0, 25, 5}}),
                  area("Room B", true, 100, 3, {200, 500}, {{"Bed", 1, 40, 4}}),
                  area("Energy Room", false, 0, 0, {300, 400}, {{"Generator", 2, 60, 0}})};
    return view;
}

// What a tap must look like. A case that expects no tap holds nullopt instead of one of these.
struct Expected {
    Goal goal;
    int area;
    std::string control;  // empty: a map tap
};

// The cases run from map decisions to open panels. Several differ from a neighbour in one value,
// so that the pair shows which value turns the decision.
TEST(BotPolicy, DecidesLikeASimplePlayer) {
    const struct {
        const char* name;
        std::function<void(BotView&)> change;
        std::optional<Expected> expected;
    } cases[] = {
        {"nothing affordable: waits", [](BotView&) {}, std::nullopt},
        {"cheapest affordable upgrade's area", [](BotView& v) { v.money = 70; },
         Expected{Goal::OpenPanel, 0, ""}},
        {"an item whose energy is short is passed over",
         [](BotView& v) {
             v.money = 70;
             // With 70 to spend, the lamp (25) needs 5 energy and only 3 is free. That leaves the
             // bed at 65 and the generator at 60, so the energy room wins.
             v.areas[0].items[0].price = 65;
         },
         Expected{Goal::OpenPanel, 2, ""}},
        {"the energy room's items need no energy, even with none free",
         [](BotView& v) {
             v.money = 60;
             // A negative balance rules out even the bed, whose need of 0 is more than -2. The
             // generator at 60 is exempt from the energy test and is just affordable.
             v.freeEnergy = -2;
         },
         Expected{Goal::OpenPanel, 2, ""}},
        {"unlocking comes before a cheaper upgrade", [](BotView& v) { v.money = 100; },
         Expected{Goal::OpenPanel, 1, ""}},
        {"unlocking needs the free energy too",
         [](BotView& v) {
             v.money = 100;
             // The price of 100 is met, but 2 is less than the 3 energy Room B asks for, so the
             // choice falls back to the bed for 40 in Room A.
             v.freeEnergy = 2;
         },
         Expected{Goal::OpenPanel, 0, ""}},
        {"tips come first",
         [](BotView& v) {
             v.money = 100;
             v.tips = {{2, 5, Engine::Vector2{1, 2}, Engine::Vector2{1, 2}}};
         },
         Expected{Goal::CollectTips, 2, ""}},
        {"tips without a point on the screen are left",
         [](BotView& v) {
             v.money = 70;
             // The same tip as in the case before, but with no point to tap; it must not hold up
             // the upgrade that 70 can buy.
             v.tips = {{2, 5, std::nullopt, std::nullopt}};
         },
         Expected{Goal::OpenPanel, 0, ""}},
        {"an area off the screen is dragged into view",
         [](BotView& v) {
             v.money = 70;
             // Without a tap point the area cannot be opened directly; screenPoint still tells on
             // which side it lies, here far to the left.
             v.areas[0].tapPoint.reset();
             v.areas[0].screenPoint = Engine::Vector2{-500, 480};
         },
         Expected{Goal::Pan, 0, ""}},
        {"items the panel does not list are not bought",
         [](BotView& v) {
             v.money = 50;
             v.upgradeEntries = 0;
         },
         std::nullopt},
        {"no map taps while the game takes none",
         [](BotView& v) {
             v.money = 70;
             v.mapTapsOn = false;
         },
         std::nullopt},
        {"no map taps while the interface is blocked (a level-up)",
         [](BotView& v) {
             v.money = 70;
             v.uiBlocked = true;
         },
         std::nullopt},
        {"upgrade panel: selects the cheapest item",
         [](BotView& v) {
             v.money = 70;
             // Ten free energy makes the lamp the cheapest item at 25. It has index 1 while item 0
             // is selected, and control names count from 1, hence "Upgrade Entry 2".
             v.freeEnergy = 10;
             v.upgradePanel = {true, true, 0, 0, true};
         },
         Expected{Goal::SelectItem, 0, "Upgrade Entry 2"}},
        {"upgrade panel: buys the selected cheapest item",
         [](BotView& v) {
             v.money = 70;
             // Energy is back at 3, so the lamp is out and the bed, item 0, is the cheapest. It is
             // already selected and the button is awake, so the press can follow.
             v.upgradePanel = {true, true, 0, 0, true};
         },
         Expected{Goal::BuyItem, 0, "Upgrade Button"}},
        {"upgrade panel: selects again when the button slept through the money",
         [](BotView& v) {
             v.money = 70;
             // Only the last flag differs from the case above: the right item is selected but its
             // button is not awake, and selecting the item again comes before buying.
             v.upgradePanel = {true, true, 0, 0, false};
         },
         Expected{Goal::SelectItem, 0, "Upgrade Entry 1"}},
        {"upgrade panel: closes when the cheapest is elsewhere",
         [](BotView& v) {
             v.money = 70;
             // The panel shows the energy room while the cheapest buy is the bed in Room A. The
             // expected area is that of the panel being closed, not of the next goal.
             v.upgradePanel = {true, true, 2, 0, true};
         },
         Expected{Goal::ClosePanel, 2, "Upgrade Close"}},
        {"upgrade panel: closes to go and unlock",
         [](BotView& v) {
             v.money = 100;
             v.upgradePanel = {true, true, 0, 0, true};
         },
         Expected{Goal::ClosePanel, 0, "Upgrade Close"}},
        {"upgrade panel: waits while it fades",
         [](BotView& v) {
             v.money = 70;
             // The second flag is false while the panel is open but not yet ready for presses.
             v.upgradePanel = {true, false, 0, 0, true};
         },
         std::nullopt},
        {"upgrade panel: waits while a purchase blocks the interface",
         [](BotView& v) {
             v.money = 70;
             v.uiBlocked = true;
             v.upgradePanel = {true, true, 0, 0, true};
         },
         std::nullopt},
        {"unlock panel: builds when it can",
         [](BotView& v) {
             v.money = 100;
             v.unlockPanel = {true, true, 1, -1, true};
         },
         Expected{Goal::Unlock, 1, "Unlock Button"}},
        {"unlock panel: closes when it cannot",
         [](BotView& v) {
             // One below the unlock price of 100, which pins the comparison to its exact limit.
             v.money = 99;
             v.unlockPanel = {true, true, 1, -1, true};
         },
         Expected{Goal::ClosePanel, 1, "Unlock Close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BotView view = Hotel();
        c.change(view);
        const std::optional<BotPolicy::Tap> tap = BotPolicy::Decide(view);
        // An ASSERT, because both optionals are dereferenced below; a mismatch ends the whole
        // table, and the trace names the case.
        ASSERT_EQ(tap.has_value(), c.expected.has_value());
        if (!tap) {
            continue;
        }
        EXPECT_EQ(tap->goal, c.expected->goal);
        EXPECT_EQ(tap->area, c.expected->area);
        EXPECT_EQ(tap->control, c.expected->control);
        if (tap->goal == Goal::Pan) {
            // From the middle, toward the right by 40 % of the screen's width.
            EXPECT_EQ(tap->point, (Engine::Vector2{270, 480}));
            // The width is 540, so 40 % is 216 and the drag ends at 270 + 216 = 486. The area lies
            // to the left, and dragging the map to the right brings it in.
            EXPECT_EQ(tap->to, (Engine::Vector2{486, 480}));
            // The second argument lists targets to leave alone. With Room A in it the answer is no
            // tap at all.
            EXPECT_TRUE(BotPolicy::Decide(view, {tap->target}) == std::nullopt)
                << "a drag that did not move the map is not made again";
        } else if (tap->control.empty()) {
            const Engine::Vector2 point = tap->goal == Goal::CollectTips
                                              ? *view.tips[0].tapPoint
                                              : *view.areas[tap->area].tapPoint;
            EXPECT_EQ(tap->point, point);
        }
    }
}

TEST(BotPolicy, PlaysTheTutorialByItsMarks) {
    BotView view = Hotel();
    view.tutorialPassed = false;
    view.level = 0;
    view.money = 1000;  // enough for anything: the tutorial still decides
    // Blocking stops ordinary map taps, yet the tutorial's own tap is expected below with this
    // still set.
    view.uiBlocked = true;
    view.areas[0].tappable = false;
    view.areas[1].tappable = false;

    EXPECT_FALSE(BotPolicy::Decide(view)) << "no tap before the tutorial points at the area";
    view.tutorialPointsAtMap = true;
    std::optional<BotPolicy::Tap> tap = BotPolicy::Decide(view);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->goal, Goal::OpenPanel);
    EXPECT_EQ(tap->area, 2);
    // A single tappable area is what identifies the tutorial's target; with a second one the
    // target is ambiguous and the policy waits.
    view.areas[0].tappable = true;
    EXPECT_FALSE(BotPolicy::Decide(view)) << "two areas take taps: not the tutorial's moment";

    view.uiBlocked = false;
    view.upgradePanel = {true, true, 2, 0, true};
    // The count of presses left drives the panel step: at 1 the button is pressed, at 0 the policy
    // neither presses nor closes.
    view.tutorialPressesLeft = 1;
    tap = BotPolicy::Decide(view);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->goal, Goal::TutorialPress);
    EXPECT_EQ(tap->control, "Upgrade Button");
    view.tutorialPressesLeft = 0;
    EXPECT_FALSE(BotPolicy::Decide(view)) << "the tutorial closes its panel itself";
}

}  // namespace
