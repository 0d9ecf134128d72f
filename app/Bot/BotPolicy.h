#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/Bot/BotView.h"
#include "engine/Math/Vector2.h"

// What the bot does next, decided from one view of the game, the way a simple player would:
//
// - In the tutorial: tap the one area it lets you tap, then press the upgrade button as often
//   as it asks.
// - Otherwise, with the map free: collect the tips of a room that has some; else open a locked
//   area that can be unlocked now; else open the area of the cheapest upgrade that can be
//   bought now (ties: the first area, then the first item). What is off the screen or under
//   the interface is first dragged into view.
// - In the unlock panel: build when it can, else close.
// - In the upgrade panel: while the cheapest thing to buy is one of this area's items, select
//   it (again, when the button has not woken to money that came meanwhile) and press the
//   upgrade button; then close.
// - On the next hotel's greeting: press its button once it takes touches.
// - Wait while a panel fades, the interface is blocked or the map takes no taps.
class BotPolicy {
public:
    // The thing a tap is meant to do, by which the bot sees whether the tap hit anything.
    enum class Goal {
        OpenPanel,      // a panel opens on `area`
        CollectTips,    // `area`'s tips are claimed
        SelectItem,     // the upgrade panel selects `item`
        BuyItem,        // `item` of `area` goes up a level
        TutorialPress,  // the tutorial counts a press
        Unlock,         // `area` is unlocked
        ClosePanel,     // the open panel closes
        Continue,       // the next hotel's greeting closes
        CollectAway,    // the welcome-back popup's money is collected
        Pan,            // a drag of the map brings `area` (or its tips) into view
    };

    struct Tap {
        Goal goal = Goal::OpenPanel;
        // A control pressed by its object name, or else a point of the map; a drag goes from
        // `point` to `to`.
        std::string control;
        Engine::Vector2 point;
        bool drag = false;
        Engine::Vector2 to;
        int area = -1;
        int item = -1;
        std::string target;  // what is tapped, for the report
    };

    // The cheapest upgrade that can be bought now, as (area, item), or nullopt.
    struct Choice {
        int area = -1;
        int item = -1;
    };
    static std::optional<Choice> CheapestUpgrade(const BotView& view);
    // The first locked area that can be unlocked now, or -1.
    static int UnlockableArea(const BotView& view);

    // The next tap, or nullopt to wait. `stuck`: targets (Tap::target) toward which the map
    // has been dragged without moving; they are not dragged toward again.
    static std::optional<Tap> Decide(const BotView& view, const std::set<std::string>& stuck = {});

private:
    static std::optional<Tap> InUpgradePanel(const BotView& view);
    static std::optional<Tap> InUnlockPanel(const BotView& view);
    static std::optional<Tap> OnTheMap(const BotView& view, const std::set<std::string>& stuck);
    // A drag from the screen's middle that moves `target` toward it, by at most 40 % of the
    // screen's shorter side.
    static Tap PanTo(const BotView& view, Engine::Vector2 target, int area,
                     const std::string& name);
};
