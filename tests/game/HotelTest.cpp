#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Object/Object.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/Upgrades/EnergyRoom.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/UpgradableData.h"
#include "game/Gameplay/Upgrades/UpgradableItem.h"
#include "tests/game/AreaScene.h"

namespace {

using Gameplay::Hotel;
using Gameplay::Upgrades::UpgradableData;
using Gameplay::Upgrades::Rooms::Room;
using Datas = std::optional<std::vector<UpgradableData>>;
using Parts = std::optional<std::vector<int32_t>>;

// One hotel of every kind of area (scenes/mixed-hotel.json), in a mixed order, with two
// restaurants and two energy rooms. Energy: the generators make 15; the restaurant (3), Suite 2
// (8), the cleaner (2) and the parking place (1) consume; the locked Suite 1 and the spare
// generators count for nothing. Suite 3 is dirty: the hired cleaner sets off for it at every
// set-up.
class HotelTest : public ::testing::Test {
protected:
    void LoadHotel() {
        scene_.LoadFile("scenes/mixed-hotel.json");
        hotel_ = &scene_.Get<Hotel>("Hotel");
    }

    Room& RoomNamed(const std::string& name) { return scene_.Get<Room>(name); }

    // The free room's area name, or "" when none is free.
    std::string FreeRoom() {
        // Created on the first call and reused afterwards, so asking several times in one test
        // adds a single extra room to the scene.
        if (!outside_) {
            outside_ = &scene_.Runtime().CreateObject("Outside").AddComponent<Room>();
        }
        Room* room = outside_;  // a room of no hotel: must be overwritten either way
        // Three outcomes are told apart: a room was found, none was found and the pointer was
        // cleared, or none was found and the old pointer was left in place. The last gives a text
        // that no test expects, so it fails visibly.
        return hotel_->TryGetFreeRoom(room) ? room->AreaName()
                                            : (room == nullptr ? "" : "(left set)");
    }

    // A guest with a ticket from the hotel's queue, taken into the room.
    Gameplay::Character::GuestCharacter& Occupy(const std::string& roomName) {
        auto& guest = scene_.Runtime()
                          .CreateObject("Guest for " + roomName)
                          .AddComponent<Gameplay::Character::GuestCharacter>();
        const auto ticket = hotel_->ReceptionQueue()->GetNewTicket(&guest);
        // An EXPECT and not an ASSERT, because ASSERT macros return without a value and cannot be
        // used in a function that returns a reference. The room name in the message tells which
        // call failed.
        EXPECT_TRUE(RoomNamed(roomName).Join(ticket)) << roomName;
        // Returned so that a test can later destroy the guest and see the room become free.
        return guest;
    }

    // The expected records in area order: nullopt for a locked area, otherwise one level per item.
    // Terrace needs V{}, an empty list, because it is unlocked but has no items; a plain {} would
    // make the optional empty and mean locked.
    static std::vector<UpgradableData> DesignerRecords() {
        using V = std::vector<int32_t>;
        return {{"Suite 1", std::nullopt},  {"Restaurant", V{1}}, {"Generators", V{2}},
                {"Suite 2", V{2}},          {"Cleaners", V{1}},   {"Suite 3", V{0}},
                {"Spare Generators", V{1}}, {"Terrace", V{}},     {"Parking", V{1}},
                {"Suite 4", V{0}},          {"Suite 5", V{0}}};
    }

    AreaScene scene_;
    // Not owned: it points into scene_ and stays null until a scene has been loaded.
    Hotel* hotel_ = nullptr;
    Room* outside_ = nullptr;
};

TEST_F(HotelTest, SetupSortsTheAreasIntoRoles) {
    LoadHotel();
    hotel_->Setup(std::nullopt);

    std::vector<std::string> rooms;
    for (const auto& room : hotel_->Rooms()) {
        rooms.push_back(room->AreaName());
    }
    // Suite 1 is locked and Suite 3 dirty, yet both are listed: the role depends on the kind of
    // area and not on its state, and the order is that of the area list.
    EXPECT_EQ(rooms,
              (std::vector<std::string>{"Suite 1", "Suite 2", "Suite 3", "Suite 4", "Suite 5"}));
    // ASSERT ends the test here if the pointer is null, before the next line dereferences it.
    ASSERT_NE(hotel_->Restaurant(), nullptr);
    EXPECT_EQ(hotel_->Restaurant()->AreaName(), "Restaurant");
    ASSERT_NE(hotel_->EnergyRoom(), nullptr);
    EXPECT_EQ(hotel_->EnergyRoom()->AreaName(), "Generators");
    // Neither energy room is a consumer, whatever its items carry.
    EXPECT_EQ(hotel_->EnergyRoom()->GetFreeEnergy(), 15 - 3 - 8 - 2 - 1);
    EXPECT_EQ(hotel_->ReceptionQueue(), &scene_.Get<Gameplay::CharactersQueue>("Desk"));
    EXPECT_EQ(hotel_->PassedExp(), 5);
}

struct NoMatchCase {
    const char* name;
    Datas datas;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const NoMatchCase& c, std::ostream* out) {
    *out << c.name;
}

class HotelWithoutMatch : public HotelTest, public ::testing::WithParamInterface<NoMatchCase> {};

// Nothing saved for an area: it keeps its designer lock and levels. A record that names no area
// of the hotel is not kept either.
TEST_P(HotelWithoutMatch, LeavesEveryAreaAsDesigned) {
    LoadHotel();
    hotel_->Setup(GetParam().datas);
    EXPECT_EQ(hotel_->GetUpgradableData(), DesignerRecords());
}

// The Unmatched names differ from real ones by a digit, a capital letter or a trailing space, so
// names must match exactly. If case were ignored, "suite 1" would unlock Suite 1 at level 4. The
// case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(HotelRecords, HotelWithoutMatch,
                         ::testing::Values(NoMatchCase{"Null", std::nullopt},
                                           NoMatchCase{"Empty", std::vector<UpgradableData>{}},
                                           NoMatchCase{"Unmatched",
                                                       std::vector<UpgradableData>{
                                                           {"Suite 9", std::vector{4}},
                                                           {"suite 1", std::vector{4}},
                                                           {"Parking ", std::vector<int>{}}}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HotelTest, SetupTakesTheFirstRecordOfAName) {
    LoadHotel();
    hotel_->Setup(std::vector<UpgradableData>{{"Suite 1", std::vector{3}},
                                              {"Suite 2", std::nullopt},
                                              {"Suite 1", std::vector{7}},
                                              {"Suite 3", std::vector<int>{}},
                                              {"Suite 3", std::vector{2}}});

    // A record with levels opens an area that is locked by design, and of the two Suite 1 records
    // the earlier level 3 wins over 7.
    EXPECT_FALSE(RoomNamed("Suite 1").Locked());
    EXPECT_EQ(RoomNamed("Suite 1").GetData().Parts, (Parts{std::vector{3}}));
    EXPECT_FALSE(RoomNamed("Suite 2").Locked()) << "a saved null is nothing saved";
    EXPECT_EQ(RoomNamed("Suite 2").GetData().Parts, (Parts{std::vector{2}}));
    // The empty list comes first and is the record that counts: it locks a room that is unlocked
    // by design, and the later level 2 is not used.
    EXPECT_TRUE(RoomNamed("Suite 3").Locked());
}

TEST_F(HotelTest, FreeRoomIsTheFirstUnlockedCleanEmptyOne) {
    LoadHotel();
    hotel_->Setup(std::nullopt);
    // Suite 1 locked, Suite 3 dirty.
    auto& firstGuest = Occupy("Suite 2");
    // The search runs in area order: Suite 1 is locked, Suite 2 now has a guest and Suite 3 is
    // dirty, which leaves Suite 4.
    EXPECT_EQ(FreeRoom(), "Suite 4");

    Occupy("Suite 4");
    EXPECT_EQ(FreeRoom(), "Suite 5");

    // Suite 3 stands before Suite 5 in the list, so once it is clean it is offered first, although
    // Suite 5 was the answer a moment ago.
    RoomNamed("Suite 3").Clean();
    EXPECT_EQ(FreeRoom(), "Suite 3");

    RoomNamed("Suite 1").Unlock();
    EXPECT_EQ(FreeRoom(), "Suite 1");

    // With Suites 2 and 4 taken above, these three guests fill the last of the five rooms.
    Occupy("Suite 1");
    Occupy("Suite 3");
    Occupy("Suite 5");
    EXPECT_EQ(FreeRoom(), "") << "no room free, and the answer is null";

    // A guest who is gone no longer holds the room.
    scene_.Runtime().Destroy(firstGuest.GetGameObject());
    // A frame passes between the destruction and the question, so the test asks for the room to be
    // free a frame later, not at once.
    scene_.Runtime().RunFrame(1.0 / 60.0);
    EXPECT_EQ(FreeRoom(), "Suite 2");
}

TEST_F(HotelTest, HotelWithoutRoomsRestaurantOrEnergyRoomIsValid) {
    scene_.LoadFile("scenes/parking-lot-hotel.json");  // a parking area without places
    hotel_ = &scene_.Get<Hotel>("Hotel");
    hotel_->Setup(std::nullopt);

    EXPECT_TRUE(hotel_->Rooms().empty());
    EXPECT_EQ(hotel_->Restaurant(), nullptr);
    EXPECT_EQ(hotel_->EnergyRoom(), nullptr);
    EXPECT_EQ(FreeRoom(), "");
    EXPECT_EQ(hotel_->GetUpgradableData(),
              (std::vector<UpgradableData>{{"Lot", std::vector<int32_t>{}}}));
}

TEST_F(HotelTest, RoomOpenedFollowsEveryRoomOpeningAndUnlock) {
    LoadHotel();
    hotel_->Setup(std::nullopt);
    int opened = 0;
    // Added after Setup, so the count starts from zero with the changes made below.
    hotel_->RoomOpened.Add([&] { ++opened; });

    RoomNamed("Suite 3").Clean();
    EXPECT_EQ(opened, 1);
    RoomNamed("Suite 1").Unlock();
    EXPECT_EQ(opened, 2);
    scene_.Get<Gameplay::Upgrades::RestaurantUpgradable>("Restaurant").Unlock();
    EXPECT_EQ(opened, 2) << "only rooms open";
}

// Set up again in one run, a hotel listens to its rooms once more, but its roles and records
// are rebuilt, not added to.
TEST_F(HotelTest, SetupTwiceRebuildsTheRolesAndListensTwice) {
    LoadHotel();
    hotel_->Setup(std::nullopt);
    // Raises Suite 2 from level 2 to 5, which makes a stale record or consumer list from the first
    // Setup show up in the checks below.
    hotel_->Setup(std::vector<UpgradableData>{{"Suite 2", std::vector{5}}});
    int opened = 0;
    hotel_->RoomOpened.Add([&] { ++opened; });

    RoomNamed("Suite 3").Clean();
    // One cleaning is reported twice, because each of the two Setup calls subscribed to the room.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(hotel_->Rooms().size(), 5u);
    // Suite 2 uses 4 per level, so 5 levels take 20 where 2 took 8. The result is -11: free energy
    // may go below zero. Consumers kept from the first Setup would be subtracted a second time.
    EXPECT_EQ(hotel_->EnergyRoom()->GetFreeEnergy(), 15 - 3 - 20 - 2 - 1) << "one consumer list";
    EXPECT_EQ(hotel_->GetUpgradableData().size(), DesignerRecords().size());
    // Index 3 is Suite 2's place in the area list, so the new record stands where the old one was
    // instead of at the end.
    EXPECT_EQ(hotel_->GetUpgradableData()[3], (UpgradableData{"Suite 2", std::vector{5}}));
}

TEST_F(HotelTest, DisposePutsTheCleanersAwayAndLeavesTheRestAlone) {
    LoadHotel();
    hotel_->Setup(std::nullopt);
    Engine::GameObject& cleaner = scene_.Object("Cleaner");
    // Without this check the test would also pass for a cleaner that had never been active, and
    // Dispose would prove nothing.
    ASSERT_TRUE(cleaner.ActiveSelf()) << "hired by its level-1 item";

    hotel_->Dispose();
    EXPECT_FALSE(cleaner.ActiveSelf());
    EXPECT_EQ(hotel_->GetUpgradableData(), DesignerRecords());
    // The bed still shows the stage of its level 2, so Dispose leaves the look of the items alone
    // as well as the records.
    EXPECT_EQ(AreaScene::ShownStage(scene_.Get<Gameplay::Upgrades::UpgradableItem>("Bed 2")), 2);

    hotel_->Setup(std::nullopt);
    EXPECT_TRUE(cleaner.ActiveSelf()) << "a new set-up hires it again";
}

}  // namespace
