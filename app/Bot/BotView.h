#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math/Vector2.h"
#include "game/Gameplay/Upgrades/PurchaseRule.h"

namespace Engine {
class Runtime;
}

// What the bot sees of the game in one frame: the player record, the current hotel's areas
// with their prices, the tips waiting in rooms, the panels and whether the interface takes
// input, and where on the screen each thing can be tapped. Read from the live objects' public
// getters (as the state dump reads them); reading changes nothing.
class BotView {
public:
    struct Item {
        std::string name;
        int32_t level = 0;
        int32_t price = 0;  // [money] what the panel charges for the next level
        // [energy] free energy the next level needs; nullopt: none asked
        std::optional<int64_t> energyNeed;
    };
    struct Area {
        std::string name;
        bool locked = false;
        int32_t unlockPrice = 0;   // [money]
        int32_t unlockEnergy = 0;  // [energy] needed free
        // Read with the tap points only: its collider is on (the tutorial turns the others
        // off); where [screen pixels] a finger can land on it (a point of its collider on the
        // screen and clear of the interface, nearest the screen's middle); where its collider's
        // centre is seen (also off the screen, while in front of the camera).
        bool tappable = false;
        std::optional<Engine::Vector2> tapPoint;
        std::optional<Engine::Vector2> screenPoint;
        std::vector<Item> items;
        bool energyRoom = false;  // its items make energy and need none, free or not
    };
    struct Tips {
        int area = -1;                            // index into areas
        int32_t tips = 0;                         // [money] waiting
        std::optional<Engine::Vector2> tapPoint;  // as for areas, on the marker
        std::optional<Engine::Vector2> screenPoint;
    };
    struct Panel {
        bool active = false;    // the panel's object is on (also while it fades)
        bool open = false;      // shown and not closing
        int area = -1;          // index into areas of the area shown, or -1
        int selectedItem = -1;  // the upgrade panel's selected entry, or -1
        // The upgrade panel's button takes presses (the purchase rule allows it); it follows
        // the money only when the panel refreshes (a selection, a purchase).
        bool buttonActive = false;
    };

    double time = 0.0;    // [s] simulated
    bool loaded = false;  // a hotel is current and the player record is there
    int hotelIndex = -1;
    int32_t level = 0;
    int64_t money = 0;
    int32_t exp = 0;
    bool tutorialPassed = false;
    int32_t tutorialPressesLeft = 0;   // upgrade presses the tutorial still waits for
    bool tutorialPointsAtMap = false;  // the tutorial's circle and hand mark an area
    bool uiBlocked = false;  // the interface takes no taps (a purchase, the tutorial, a level-up)
    bool mapTapsOn = false;  // the game turns map taps into tips or panels
    int32_t freeEnergy = 0;
    int upgradeEntries = 0;      // items the upgrade panel lists at most
    Engine::Vector2 screenSize;  // [pixels]
    std::vector<Area> areas;
    std::vector<Tips> tips;
    Panel upgradePanel;
    Panel unlockPanel;
    // The popup that greets the next hotel (read with the tap points only): shown while it
    // fades or waits, open once it takes touches.
    Panel newHotelPopup;
    // The welcome-back popup: shown while it fades or waits, open while it takes touches.
    Panel welcomeBack;
    // [money] what an hour away would earn the hotel as it stands, and what the hotels have
    // earned so far in this run (paid at the reception and the restaurant, tips collected).
    int32_t awayPerHour = 0;
    int64_t earned = 0;

    // The tutorial runs: a first game (level 0) whose record has not passed it yet.
    bool TutorialRunning() const { return loaded && level == 0 && !tutorialPassed; }
    // The purchase rule's answer on the item's next level, or on the area's unlock, with the
    // money and free energy of this view.
    Gameplay::Upgrades::PurchaseRule::Verdict Judge(const Area& area, const Item& item) const;
    Gameplay::Upgrades::PurchaseRule::Verdict JudgeUnlock(const Area& area) const;
    // Whether the money and free energy cover the item's next level now.
    bool CanBuy(const Area& area, const Item& item) const { return Judge(area, item).Allowed(); }
    bool CanUnlock(const Area& area) const { return JudgeUnlock(area).Allowed(); }
    // Something can be bought or unlocked now (listed items only).
    bool AnythingAffordable() const;

    // Names of the panels' controls in the game scene, tapped by name; the entries are
    // "Upgrade Entry 1" for the first item, and so on.
    static constexpr const char* kUpgradeButton = "Upgrade Button";
    static constexpr const char* kUpgradeClose = "Upgrade Close";
    static constexpr const char* kUnlockButton = "Unlock Button";
    static constexpr const char* kUnlockClose = "Unlock Close";
    static constexpr const char* kNewHotelPopup = "Transition Popup";
    static constexpr const char* kNewHotelContinue = "Transition Continue";
    static constexpr const char* kWelcomeCollect = "Welcome Collect";
    // The tutorial's marks, looked at by name.
    static constexpr const char* kTutorialCircle = "Highlight Circle";
    static constexpr const char* kTutorialHand = "Hand";
    static std::string UpgradeEntryName(int item);

    // The game as it is now; `loaded` false before the game scene has a hotel. Without
    // `tapPoints` no screen point is worked out (the points are what costs).
    static BotView Read(const Engine::Runtime& runtime, bool tapPoints);
};
