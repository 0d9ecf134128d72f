/*
 * Checks the JSON dump of a running game: its keys and their order, its values, its rounding and
 * that taking it has no side effect. Each test loads a scene with the game state, and the second
 * adds a Game with two hotels, then puts guest, rooms and counters into known states through the
 * same calls the game offers. The dump reads live objects, so everything has to be set up before
 * it is taken. The counters are shared by the whole process, so the fixture clears them around
 * each test.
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

// The ordered JSON type yields its members in insertion order, so comparing this list checks the
// order of the keys as well as their presence.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

class StateDumpTest : public ::testing::Test {
protected:
    // Cleared on entry against counts left by an earlier test, and on exit so that the made-up
    // numbers below do not reach a later one.
    StateDumpTest() { Gameplay::HotelStats::Reset(); }
    ~StateDumpTest() override { Gameplay::HotelStats::Reset(); }

    // Returns a reference to the live record, so writes through it show up in the dump. The
    // instance is dereferenced unchecked: load the scene that holds the game state first.
    Core::State::UserState& Record() { return Core::State::GamePlayState::Instance()->UserState(); }

    AreaScene scene_;
};

// The hotel key stays, with a null value, so readers find the same top-level keys with or without
// a game. Player and stats do not depend on a hotel.
TEST_F(StateDumpTest, WithoutAGameThereIsNoHotel) {
    scene_.LoadFile("scenes/game-state.json");
    Gameplay::HotelStats::Current().checkIns = 3;

    const Json dump = StateDump::ToJson(scene_.Runtime(), 1);
    EXPECT_EQ(Keys(dump), (std::vector<std::string>{"time", "frame", "player", "hotel", "stats"}));
    EXPECT_TRUE(dump["hotel"].is_null());
    EXPECT_EQ(dump["player"], Json::parse(R"({"Level": 0, "Money": 0, "Exp": 0,
                                              "TutorialPassed": false})"));
    EXPECT_EQ(dump["stats"]["checkIns"], 3);
}

TEST_F(StateDumpTest, ShowsTheCurrentHotelAsTheGameSeesIt) {
    scene_.LoadFile("scenes/game-state.json");
    // Filled before the scene with the Game is loaded, so that level 1 is already in the record
    // when the current hotel is chosen.
    Record().Level = 1;
    Record().Money = 123;
    Record().Exp = 4;
    Record().TutorialPassed = true;
    // A Game whose level list holds a hotel with only an energy room and then the one below,
    // so that a record of level 1 makes the second current. Generators make 15; Suite 2's lamp
    // takes 2.
    scene_.LoadFile("scenes/state-dump-game.json");

    auto& guest =
        scene_.Runtime().CreateObject("Guest").AddComponent<Gameplay::Character::GuestCharacter>();
    // Chosen for rounding to four decimals: 1.23456 gives 1.2346, -2.00004 gives -2.0, and
    // -0.00001 would give a negative zero, which has to come out as 0.0.
    guest.GetTransform().SetPosition({1.23456f, -0.00001f, -2.00004f});
    auto* hotel = Gameplay::Game::Instance()->Hotel();
    ASSERT_NE(hotel, nullptr);
    Room& suite2 = scene_.Get<Room>("Suite 2");
    ASSERT_TRUE(suite2.Join(hotel->ReceptionQueue()->GetNewTicket(&guest)));
    suite2.AddTips(7);
    // The link shows on the room's side only: Suite 3 names the cleaner, while the cleaner's own
    // room is still null in the dump.
    scene_.Get<Room>("Suite 3").AttachCleaner(
        &scene_.Get<Gameplay::Character::CleanerCharacter>("Cleaner"));
    auto& stats = Gameplay::HotelStats::Current();
    // Nine different values, so two swapped fields cannot go unnoticed. Assigned after the room
    // calls above, which replaces whatever those may have counted.
    stats = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    // With the same seed, the first value drawn after the dump must equal the first value drawn
    // without one. Had the dump drawn a number, afterDump would be the second of the sequence. A
    // dump that draws would change the run it observes.
    Engine::Random::Seed(7);
    const std::string text = StateDump::ToText(scene_.Runtime(), 42);
    const float afterDump = Engine::Random::Value();
    Engine::Random::Seed(7);
    EXPECT_EQ(Engine::Random::Value(), afterDump) << "the dump drew a random number";

    const Json dump = Json::parse(text);
    EXPECT_EQ(dump, StateDump::ToJson(scene_.Runtime(), 42));
    // Searched in the text because -0.0 and 0.0 compare equal as numbers, so the JSON comparisons
    // cannot tell them apart. A value such as -0.05 would match too, so keep such values out of
    // this setup.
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
    // 15 generated less the lamp's 2. Bed 1 takes nothing from it, though it is at level 2 in the
    // locked Suite 1.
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
    EXPECT_EQ(shown["rooms"], Json::parse(R"([
        {"name": "Suite 1", "occupied": false, "clean": true, "tips": 0, "cleaner": null},
        {"name": "Suite 2", "occupied": true, "clean": true, "tips": 7, "cleaner": null},
        {"name": "Suite 3", "occupied": false, "clean": false, "tips": 0, "cleaner": "Cleaner"}
    ])"));
    // Joining a room does not take the guest out of the reception queue, so it is listed here
    // while Suite 2 is already occupied.
    EXPECT_EQ(shown["queue"], Json::parse(R"(["Guest#0"])"));
    EXPECT_EQ(shown["guests"], Json::parse(R"([{"id": "Guest#0", "state": null, "steps": [],
                                                "position": [1.2346, 0.0, -2.0]}])"));
    // The mop is not bought, so its cleaner is out of the scene and has not decided anything.
    EXPECT_EQ(shown["cleaners"], Json::parse(R"([{"name": "Cleaner", "active": false,
                                                  "state": null, "room": null}])"));
    EXPECT_EQ(shown["parking"], Json::parse(R"([{"name": "Place", "level": 0, "hasCar": false,
                                                 "phase": "none"}])"));
    EXPECT_EQ(dump["stats"], Json::parse(R"({"guestsArrived": 1, "checkIns": 2, "meals": 3,
        "guestsLeft": 4, "roomsCleaned": 5, "paidAtReception": 6, "paidAtRestaurant": 7,
        "tipsLeft": 8, "tipsCollected": 9})"));
}

}  // namespace
