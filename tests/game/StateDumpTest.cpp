/*
 * Builds small hotels from JSON scene text, sets their state by hand and compares what StateDump
 * writes with literal JSON. The record and the hotel statistics are reached through static
 * accessors, so the fixture resets the statistics around each test, and the services scene is
 * loaded before the record is touched. The record is then filled in before the Game objects are
 * loaded, since its level decides which hotel the dump describes. The expected numbers follow from
 * the prices, levels and stats given to the scene's items, so a change to an item there has to be
 * carried through to the expected JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Services/Random.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Game.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/StateDump.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "tests/game/AreaScene.h"

namespace {

using Json = nlohmann::ordered_json;
using Gameplay::StateDump;
using Gameplay::Upgrades::Rooms::Room;

constexpr const char* kRoom = "Gameplay::Upgrades::Rooms::Room";

// Loaded on its own before anything else, because it brings in the GamePlayState that Record()
// reaches through Instance().
const char* kServices =
    R"({"name": "Services", "components": [{"type": "Core::State::GamePlayState"}]})";

std::string Stat(int value, float coefficient) {
    // std::to_string writes a float with six decimals, so 1.5f becomes 1.500000, which is still a
    // valid JSON number.
    return R"({"Value": )" + std::to_string(value) + R"(, "Coefficient": )" +
           std::to_string(coefficient) + "}";
}

// An item named after its object, with its prices and further fields (its stats). The items
// share one arrow object.
std::string Item(const std::string& name, const std::string& type, int level, int unlockPrice,
                 int upgradePrice, float coefficient, const std::string& stats) {
    // The stats text goes in last, right after a comma, so it must hold at least one field and
    // must not end in a comma, or the scene text is no longer valid JSON.
    return ItemJson(name, type, level,
                    R"("_itemName": ")" + name +
                        R"(", "_arrowAnimation": {"ref": "Item Arrow"}, "_unlockPrice": )" +
                        std::to_string(unlockPrice) + R"(, "_upgradePrice": )" +
                        std::to_string(upgradePrice) + R"(, "_upgradeCoefficient": )" +
                        std::to_string(coefficient) + ", " + stats);
}

std::string RewardItem(const std::string& name, int level, int unlockPrice, int upgradePrice,
                       float coefficient, const std::string& reward, const std::string& energy) {
    // The reward and energy arguments are whole JSON objects as Stat() makes them, not numbers.
    return Item(name, "Gameplay::Upgrades::RewardUpgradableItem", level, unlockPrice, upgradePrice,
                coefficient, R"("_rewardStat": )" + reward + R"(, "_energyStat": )" + energy);
}

// A Game whose level list holds a hotel with only an energy room and then the one below, so
// that a record of level 1 makes the second current. Generators make 15; Suite 2's lamp takes 2.
std::vector<std::string> GameObjects() {
    // The stats are picked so that the dump can be worked out by hand. The generator has value 10,
    // coefficient 1.5 and level 2, which gives 10 * 1.5 = 15; Bed 1 likewise gives 20 * 1.5 = 30.
    // Bed 2, the mop and the parking place stay at level 0 to show items not bought yet, and Suite
    // 3 has no items at all and starts out not clean.
    return {
        R"({"id": "Item Arrow", "name": "Item Arrow", "active": false})",
        R"({"id": "Desk", "name": "Desk", "components": [{"type": "Gameplay::CharactersQueue",
            "fields": {"_distance": 1, "_direction": [0, 0, -1]}}]})",
        AreaJson("Suite 1", kRoom, true, {"Bed 1"},
                 {RewardItem("Bed 1", 2, 50, 100, 1.5f, Stat(20, 1.5f), Stat(4, 1.0f))}),
        AreaJson("Suite 2", kRoom, false, {"Bed 2", "Lamp"},
                 {RewardItem("Bed 2", 0, 30, 100, 1.5f, Stat(20, 1.0f), Stat(4, 1.0f)),
                  RewardItem("Lamp", 1, 10, 40, 1.0f, Stat(5, 1.0f), Stat(2, 1.0f))}),
        AreaJson("Suite 3", kRoom, false, {}, {}, R"("_hasClean": false)"),
        AreaJson("Generators", "Gameplay::Upgrades::EnergyRoom", false, {"Generator"},
                 {Item("Generator", "Gameplay::Upgrades::EnergyUpgradableItem", 2, 0, 60, 1.5f,
                       R"("_energyStat": )" + Stat(10, 1.5f))}),
        AreaJson("Cleaners", "Gameplay::Upgrades::CleanerRoom", false, {"Mop"},
                 {Item("Mop", "Gameplay::Upgrades::CleanerUpgradableItem", 0, 25, 40, 1.0f,
                       R"("_cleaner": {"ref": "Cleaner"}, "_speedStat": )" + Stat(1, 1.0f) +
                           R"(, "_energyStat": )" + Stat(2, 1.0f)),
                  R"({"id": "Cleaner", "name": "Cleaner",
                      "components": [{"type": "Gameplay::Character::CleanerCharacter"}]})"},
                 R"("_cleanerCharacters": [{"ref": "Cleaner"}])"),
        AreaJson("Parking", "Gameplay::Upgrades::ParkingArea", false, {"Place"},
                 {Item("Place", "Gameplay::Upgrades::CarUpgradableItem", 0, 15, 40, 1.0f,
                       R"("_lock": {"ref": "Parking-lock"}, "_rewardStat": )" + Stat(3, 1.0f) +
                           R"(, "_energyStat": )" + Stat(1, 1.0f))}),
        AreaJson("Other Generators", "Gameplay::Upgrades::EnergyRoom", false, {}, {}),
        R"({"id": "Other", "name": "Other", "components": [{"type": "Gameplay::Hotel",
            "fields": {"_upgradableAreas": [{"ref": "Other Generators"}]}}]})",
        R"({"id": "Hotel", "name": "Hotel", "components": [{"type": "Gameplay::Hotel",
            "fields": {"_receptionQueue": {"ref": "Desk"}, "_upgradableAreas": [
                {"ref": "Suite 1"}, {"ref": "Suite 2"}, {"ref": "Suite 3"},
                {"ref": "Generators"}, {"ref": "Cleaners"}, {"ref": "Parking"}]}}]})",
        R"({"id": "Game", "name": "Game", "components": [{"type": "Gameplay::Game",
            "fields": {"_levels": [{"ref": "Other"}, {"ref": "Hotel"}]}}]})",
    };
}

// Returns the keys in the order the dump wrote them, which ordered_json keeps where the default
// json type would sort them. Comparing the result with a vector therefore checks the order of the
// fields as well as their presence.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

class StateDumpTest : public ::testing::Test {
protected:
    // The statistics outlive a scene. Clearing them before and after keeps counts from earlier
    // tests out of this one, and the values set here out of later ones.
    StateDumpTest() { Gameplay::HotelStats::Reset(); }
    ~StateDumpTest() override { Gameplay::HotelStats::Reset(); }

    // Returns a reference into the live record, so assignments through it are what the next dump
    // or the next loaded Game sees. A scene with kServices has to be loaded first.
    Core::State::UserState& Record() { return Core::State::GamePlayState::Instance()->UserState(); }

    AreaScene scene_;
};

// The hotel key has to stay in place with a null value when there is no Game, so that readers of a
// dump find the same top-level fields either way. The player and the statistics don't depend on a
// hotel and are still filled in.
TEST_F(StateDumpTest, WithoutAGameThereIsNoHotel) {
    scene_.Load({kServices});
    Gameplay::HotelStats::Current().checkIns = 3;

    const Json dump = StateDump::ToJson(scene_.Runtime(), 1);
    EXPECT_EQ(Keys(dump), (std::vector<std::string>{"time", "frame", "player", "hotel", "stats"}));
    EXPECT_TRUE(dump["hotel"].is_null());
    EXPECT_EQ(dump["player"], Json::parse(R"({"Level": 0, "Money": 0, "Exp": 0,
                                              "TutorialPassed": false})"));
    EXPECT_EQ(dump["stats"]["checkIns"], 3);
}

TEST_F(StateDumpTest, ShowsTheCurrentHotelAsTheGameSeesIt) {
    scene_.Load({kServices});
    // Set before the Game is loaded, so that it finds level 1 and takes the second entry of its
    // level list. At level 0 the current hotel would be the one with just an energy room.
    Record().Level = 1;
    Record().Money = 123;
    Record().Exp = 4;
    Record().TutorialPassed = true;
    scene_.Load(GameObjects());

    auto& guest =
        scene_.Runtime().CreateObject("Guest").AddComponent<Gameplay::Character::GuestCharacter>();
    // Each coordinate tests the rounding to four decimals: 1.23456 becomes 1.2346, -2.00004
    // becomes -2.0, and -0.00001 rounds to zero, where a minus sign could be left over.
    guest.GetTransform().SetPosition({1.23456f, -0.00001f, -2.00004f});
    auto* hotel = Gameplay::Game::Instance()->Hotel();
    ASSERT_NE(hotel, nullptr);
    Room& suite2 = scene_.Get<Room>("Suite 2");
    // Taking the ticket puts the guest in the reception queue, and joining with it occupies Suite
    // 2 without leaving that queue. The same guest therefore shows in the queue and in the guest
    // list, while its room is marked occupied.
    ASSERT_TRUE(suite2.Join(hotel->ReceptionQueue()->GetNewTicket(&guest)));
    suite2.AddTips(7);
    // This sets the room's side of the link. Suite 3 names the cleaner in the dump, while the
    // cleaner's own entry still has a null room.
    scene_.Get<Room>("Suite 3").AttachCleaner(
        &scene_.Get<Gameplay::Character::CleanerCharacter>("Cleaner"));
    auto& stats = Gameplay::HotelStats::Current();
    // Filled by position with nine different values, so that two counters swapped in the dump
    // would show up in the comparison at the end.
    stats = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    // Dumping must not disturb a seeded run. The first value drawn after seeding with 7 and
    // dumping has to equal the first value after seeding with 7 alone; a single draw inside the
    // dump would move the sequence on and make them differ.
    Engine::Random::Seed(7);
    const std::string text = StateDump::ToText(scene_.Runtime(), 42);
    const float afterDump = Engine::Random::Value();
    Engine::Random::Seed(7);
    EXPECT_EQ(Engine::Random::Value(), afterDump) << "the dump drew a random number";

    const Json dump = Json::parse(text);
    // The text parses back to the same values as the direct form. As this is a second dump of the
    // same scene, it also shows that the first one changed nothing it reports.
    EXPECT_EQ(dump, StateDump::ToJson(scene_.Runtime(), 42));
    // This has to be checked on the text, because 0.0 and -0.0 compare equal as numbers and the
    // position check below would accept either.
    EXPECT_EQ(text.find("-0.0"), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), scene_.Runtime().GetClock().Time());
    EXPECT_EQ(dump["frame"], 42);
    EXPECT_EQ(dump["player"], Json::parse(R"({"Level": 1, "Money": 123, "Exp": 4,
                                              "TutorialPassed": true})"));

    const Json& shown = dump["hotel"];
    EXPECT_EQ(Keys(shown),
              (std::vector<std::string>{"index", "freeEnergy", "generatedEnergy", "areas", "rooms",
                                        "queue", "guests", "cleaners", "parking"}));
    EXPECT_EQ(shown["index"], 1);
    EXPECT_EQ(shown["generatedEnergy"], 15);
    // The 15 generated less the lamp's 2. Bed 1 stands at level 2 in the locked Suite 1, and
    // nothing is taken off for it.
    EXPECT_EQ(shown["freeEnergy"], 13);
    // nextPrice is what the panel charges: the unlock price at level 0, else the upgrade price
    // of the current level (Bed 1 at level 2: 100, not the 150 of the step after). energyNeed
    // is E(L + 1) - E(L), which is 1 at level 0 for a stat growing by its value, and 0 for the
    // generators (their own need would be 23 - 15).
    EXPECT_EQ(shown["areas"], Json::parse(R"([
        {"name": "Suite 1", "kind": "Gameplay::Upgrades::Rooms::Room", "locked": true,
         "reward": 30, "items": [{"name": "Bed 1", "level": 2, "nextPrice": 100, "energyNeed": 4}]},
        {"name": "Suite 2", "kind": "Gameplay::Upgrades::Rooms::Room", "locked": false,
         "reward": 5, "items": [{"name": "Bed 2", "level": 0, "nextPrice": 30, "energyNeed": 1},
                                {"name": "Lamp", "level": 1, "nextPrice": 39, "energyNeed": 2}]},
        {"name": "Suite 3", "kind": "Gameplay::Upgrades::Rooms::Room", "locked": false,
         "reward": 0, "items": []},
        {"name": "Generators", "kind": "Gameplay::Upgrades::EnergyRoom", "locked": false,
         "reward": null,
         "items": [{"name": "Generator", "level": 2, "nextPrice": 60, "energyNeed": 0}]},
        {"name": "Cleaners", "kind": "Gameplay::Upgrades::CleanerRoom", "locked": false,
         "reward": null, "items": [{"name": "Mop", "level": 0, "nextPrice": 25, "energyNeed": 1}]},
        {"name": "Parking", "kind": "Gameplay::Upgrades::ParkingArea", "locked": false,
         "reward": null, "items": [{"name": "Place", "level": 0, "nextPrice": 15, "energyNeed": 1}]}
    ])"));
    // The locked Suite 1 is listed too. Suite 3 is not clean because its scene entry sets
    // _hasClean to false.
    EXPECT_EQ(shown["rooms"], Json::parse(R"([
        {"name": "Suite 1", "occupied": false, "clean": true, "tips": 0, "cleaner": null},
        {"name": "Suite 2", "occupied": true, "clean": true, "tips": 7, "cleaner": null},
        {"name": "Suite 3", "occupied": false, "clean": false, "tips": 0, "cleaner": "Cleaner"}
    ])"));
    EXPECT_EQ(shown["queue"], Json::parse(R"(["Guest#0"])"));
    // The guest was created directly and never switched to a state, hence the null state and the
    // empty list of steps.
    EXPECT_EQ(shown["guests"], Json::parse(R"([{"id": "Guest#0", "state": null, "steps": [],
                                                "position": [1.2346, 0.0, -2.0]}])"));
    // The mop is not bought, so its cleaner is out of the scene and has not decided anything.
    EXPECT_EQ(shown["cleaners"], Json::parse(R"([{"name": "Cleaner", "active": false,
                                                  "state": null, "room": null}])"));
    // A place at level 0 is still listed, with no car and the phase given as "none" instead of
    // null.
    EXPECT_EQ(shown["parking"], Json::parse(R"([{"name": "Place", "level": 0, "hasCar": false,
                                                 "phase": "none"}])"));
    EXPECT_EQ(dump["stats"], Json::parse(R"({"guestsArrived": 1, "checkIns": 2, "meals": 3,
        "guestsLeft": 4, "roomsCleaned": 5, "paidAtReception": 6, "paidAtRestaurant": 7,
        "tipsLeft": 8, "tipsCollected": 9})"));
}

}  // namespace
