#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavMeshSurface.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Services/Log.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Character/State/CleanerExecuteState.h"
#include "game/Gameplay/Character/State/CleanerIdleState.h"
#include "game/Gameplay/Character/State/WalkingState.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/Upgrades/CleanerUpgradableItem.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "tests/engine/MathAssertions.h"
#include "tests/game/AreaScene.h"

namespace {

using Engine::Vector3;
using Gameplay::Hotel;
using Gameplay::HotelStats;
using Gameplay::Character::CleanerCharacter;
using Gameplay::Character::State::CleanerExecuteState;
using Gameplay::Character::State::CleanerIdleState;
using Gameplay::Character::State::WalkingState;
using Gameplay::Core::StateMachine::BaseState;
using Gameplay::Upgrades::CleanerUpgradableItem;
using Gameplay::Upgrades::Rooms::Room;

// Names the instances of a table by their cases' names.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

// A power of two, so that the cleaning countdown is exact and times are whole frames.
constexpr double kStep = 1.0 / 64.0;

struct Layout {
    float multiplier = 2.0f;  // both cleaners' _workingSpeedMultiplier
    int level1 = 1;           // the cleaners' item levels; 0 is not hired
    int level2 = 1;
    Vector3 pointB{-6, 0, 8};  // room B's spot, to put it off the floor
};

// A 20 x 10 floor (x -10..10, z 0..10) with an island apart from it (x 12..16, z 6..10), and
// templates/cleaner-hotel.json: the desk, rooms A (right) and B (left) at the floor's far
// side, and the staff room with two cleaners at home near the near side. Cleaner 2 lives
// closer to room A than cleaner 1 does, so that the first listed cleaner winning is not the
// nearest winning.
class CleanerTest : public ::testing::Test {
protected:
    void Build(const Layout& layout = {}) {
        HotelStats::Reset();
        const char* cleaner = "Gameplay::Character::CleanerCharacter";
        const char* mop = "Gameplay::Upgrades::CleanerUpgradableItem";
        const Vector3& b = layout.pointB;
        scene_.LoadInstance(
            "templates/cleaner-hotel.json",
            {{"Cleaner 1", cleaner, {{"_workingSpeedMultiplier", layout.multiplier}}},
             {"Cleaner 2", cleaner, {{"_workingSpeedMultiplier", layout.multiplier}}},
             {"Mop 1", mop, {{"_level", layout.level1}}},
             {"Mop 2", mop, {{"_level", layout.level2}}},
             {"B-point", "", {{"position", {b.x, b.y, b.z}}}}});
        Engine::GameObject& floor = scene_.Runtime().CreateObject("Floor");
        floor.AddComponent<Engine::NavMeshSurface>().Rectangles() = {{-10, 0, 20, 10},
                                                                     {12, 6, 4, 4}};
        Engine::Navigation::Rebuild();
        hotel_ = &scene_.Get<Hotel>("Hotel");
        hotel_->Setup(std::nullopt);
    }

    Room& RoomNamed(const std::string& name) { return scene_.Get<Room>(name); }
    CleanerCharacter& Cleaner(int number) {
        return scene_.Get<CleanerCharacter>("Cleaner " + std::to_string(number));
    }

    // A guest stays in the room and leaves it, as at the end of a stay.
    void Dirty(const std::string& roomName) {
        auto& guest = scene_.Runtime()
                          .CreateObject("Guest of " + roomName)
                          .AddComponent<Gameplay::Character::GuestCharacter>();
        const auto ticket = hotel_->ReceptionQueue()->GetNewTicket(&guest);
        Room& room = RoomNamed(roomName);
        ASSERT_TRUE(room.Join(ticket)) << roomName;
        ASSERT_TRUE(room.Leave(ticket)) << roomName;
    }

    // Runs frames until `done` holds, for at most `seconds`; the frames run, or -1 when it
    // never held.
    int RunUntil(const std::function<bool()>& done, double seconds = 30.0) {
        return scene_.TryStepUntil(static_cast<int>(seconds / kStep), done).value_or(-1);
    }

public:
    template <class T>
    static bool In(const CleanerCharacter& cleaner) {
        return dynamic_cast<const T*>(cleaner.CurrentState()) != nullptr;
    }

protected:
    static bool AtHomeIdle(const CleanerCharacter& cleaner, const Vector3& home) {
        return In<CleanerIdleState>(cleaner) &&
               Near(cleaner.GetTransform().Position(), home, 1e-2f);
    }
    bool BarShown(int number) const {
        return scene_.Object("Cleaner " + std::to_string(number) + "-bar").ActiveSelf();
    }

    Engine::LogCapture log_;
    AreaScene scene_{AreaScene::Options().Step(kStep)};
    Hotel* hotel_ = nullptr;
};

TEST_F(CleanerTest, TheFirstListedCleanerCleansARoomAndReturnsHome) {
    Build();
    CleanerCharacter& first = Cleaner(1);
    CleanerCharacter& second = Cleaner(2);
    ASSERT_EQ(first.CurrentState(), nullptr) << "no state until a room asks";

    Dirty("A");
    EXPECT_EQ(RoomNamed("A").Cleaner(), &first);
    EXPECT_EQ(first.ClaimedRoom(), &RoomNamed("A"));
    EXPECT_TRUE(In<WalkingState>(first));
    EXPECT_EQ(second.CurrentState(), nullptr);
    EXPECT_EQ(second.ClaimedRoom(), nullptr);

    ASSERT_GE(RunUntil([&] { return In<CleanerExecuteState>(first); }), 0);
    EXPECT_TRUE(Near(first.GetTransform().Position(), RoomNamed("A").Point(), 1e-2f));
    EXPECT_FALSE(RoomNamed("A").HasClean());
    EXPECT_TRUE(BarShown(1));

    ASSERT_GE(RunUntil([&] { return RoomNamed("A").HasClean(); }), 0);
    EXPECT_TRUE(In<WalkingState>(first)) << "the room is clean as the walk home begins";
    EXPECT_EQ(RoomNamed("A").Cleaner(), nullptr);
    EXPECT_FALSE(BarShown(1));
    EXPECT_EQ(HotelStats::Current().roomsCleaned, 1);

    ASSERT_GE(RunUntil([&] { return AtHomeIdle(first, {-4, 0, 1}); }), 0);
    EXPECT_EQ(first.ClaimedRoom(), nullptr) << "nothing left to clean";
    EXPECT_EQ(second.CurrentState(), nullptr);
    EXPECT_EQ(HotelStats::Current().roomsCleaned, 1);
    EXPECT_TRUE(log_.Texts(Engine::LogLevel::Error).empty());
}

// Rooms that turn dirty while the only cleaner walks home wait for its arrival; then the first
// of them in the hotel's order is taken, whichever turned dirty first.
struct WhileHomeboundCase {
    const char* name;
    std::vector<std::string> dirtied;  // in this order, once room A is clean
    std::string taken;                 // on arrival home
};

class BusyCleaner : public CleanerTest, public ::testing::WithParamInterface<WhileHomeboundCase> {};

TEST_P(BusyCleaner, TakesTheFirstDirtyRoomOnArrivalHome) {
    const WhileHomeboundCase& c = GetParam();
    Build({.level2 = 0});
    CleanerCharacter& cleaner = Cleaner(1);
    Dirty("A");
    ASSERT_GE(RunUntil([&] { return RoomNamed("A").HasClean(); }), 0);

    for (const std::string& room : c.dirtied) {
        Dirty(room);
    }
    EXPECT_EQ(cleaner.ClaimedRoom(), &RoomNamed("A")) << "busy until the next decision";
    for (const std::string& room : c.dirtied) {
        EXPECT_EQ(RoomNamed(room).Cleaner(), nullptr) << room;
    }

    ASSERT_GE(RunUntil([&] {
                  return std::any_of(c.dirtied.begin(), c.dirtied.end(),
                                     [&](const std::string& room) {
                                         return RoomNamed(room).Cleaner() != nullptr;
                                     });
              }),
              0);
    EXPECT_TRUE(Near(cleaner.GetTransform().Position(), {-4, 0, 1}, 1e-2f)) << "came home first";
    EXPECT_EQ(cleaner.ClaimedRoom(), &RoomNamed(c.taken));
    EXPECT_EQ(RoomNamed(c.taken).Cleaner(), &cleaner);
    EXPECT_TRUE(In<WalkingState>(cleaner));

    ASSERT_GE(RunUntil([&] {
                  return HotelStats::Current().roomsCleaned ==
                         1 + static_cast<int64_t>(c.dirtied.size());
              }),
              0);
    for (const std::string& room : c.dirtied) {
        EXPECT_TRUE(RoomNamed(room).HasClean()) << room;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BusyCleaner,
                         ::testing::Values(WhileHomeboundCase{"OneRoom", {"B"}, "B"},
                                           WhileHomeboundCase{"HotelOrderWins", {"B", "A"}, "A"}),
                         CaseName());

// Cleaning takes 8 s / multiplier ^ level, from arrival to the room turning clean.
struct CleaningTimeCase {
    const char* name;
    float multiplier;
    int level;
    double seconds;
};

class CleaningTime : public CleanerTest, public ::testing::WithParamInterface<CleaningTimeCase> {};

TEST_P(CleaningTime, ShrinksWithTheLevel) {
    const CleaningTimeCase& c = GetParam();
    Build({.multiplier = c.multiplier, .level1 = c.level, .level2 = 0});
    Dirty("A");
    ASSERT_GE(RunUntil([&] { return In<CleanerExecuteState>(Cleaner(1)); }), 0);
    const int frames = RunUntil([&] { return RoomNamed("A").HasClean(); });
    EXPECT_EQ(frames, static_cast<int>(c.seconds / kStep));
}

INSTANTIATE_TEST_SUITE_P(Cases, CleaningTime,
                         ::testing::Values(CleaningTimeCase{"Multiplier2Level1", 2.0f, 1, 4.0},
                                           CleaningTimeCase{"Multiplier2Level2", 2.0f, 2, 2.0},
                                           CleaningTimeCase{"Multiplier1Level1", 1.0f, 1, 8.0},
                                           CleaningTimeCase{"Multiplier1Level3", 1.0f, 3, 8.0}),
                         CaseName());

TEST_F(CleanerTest, AnUnhiredCleanerIgnoresRequestsAndOnceHiredWaitsForTheNext) {
    Build({.level1 = 0, .level2 = 0});
    Dirty("A");
    EXPECT_EQ(RoomNamed("A").Cleaner(), nullptr);
    EXPECT_EQ(Cleaner(1).CurrentState(), nullptr);

    scene_.Get<CleanerUpgradableItem>("Mop 1").UpdateData(1);
    ASSERT_TRUE(Cleaner(1).IsActiveAndEnabled());
    EXPECT_EQ(RunUntil([&] { return Cleaner(1).CurrentState() != nullptr; }, 2.0), -1)
        << "hiring alone sends it nowhere";

    Dirty("B");
    EXPECT_EQ(Cleaner(1).ClaimedRoom(), &RoomNamed("A")) << "the first dirty room, not the new";
    EXPECT_EQ(RoomNamed("B").Cleaner(), nullptr);
    EXPECT_EQ(Cleaner(2).CurrentState(), nullptr);
}

TEST_F(CleanerTest, ACleanerBeingDestroyedNeverReacts) {
    Build();
    scene_.Runtime().Destroy(Cleaner(1).GetGameObject());
    Dirty("A");  // in the same frame: its listener is still registered
    CleanerCharacter& second = Cleaner(2);
    EXPECT_EQ(RoomNamed("A").Cleaner(), &second);

    scene_.Step();
    ASSERT_EQ(scene_.Runtime().FindObject("Cleaner 1"), nullptr);
    Dirty("B");
    EXPECT_EQ(RoomNamed("B").Cleaner(), nullptr) << "the other one is busy";
    ASSERT_GE(RunUntil([&] { return HotelStats::Current().roomsCleaned == 2; }), 0);
}

// A walk to a spot the floor cannot reach is logged and made anyway: the cleaner ends on the
// nearest floor and cleans from there.
struct IncompletePathCase {
    const char* name;
    Vector3 pointB;
    std::string error;
};

class IncompletePath : public CleanerTest,
                       public ::testing::WithParamInterface<IncompletePathCase> {};

TEST_P(IncompletePath, IsLoggedAndWalkedAnyway) {
    const IncompletePathCase& c = GetParam();
    Build({.level2 = 0, .pointB = c.pointB});
    Dirty("B");
    EXPECT_EQ(log_.Texts(Engine::LogLevel::Error), std::vector<std::string>{c.error});
    EXPECT_TRUE(In<WalkingState>(Cleaner(1)));
    ASSERT_GE(RunUntil([&] { return RoomNamed("B").HasClean(); }), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncompletePath,
    ::testing::Values(
        IncompletePathCase{"OffTheFloor",
                           {0, 0, 30},
                           "Incomplete Path status: Invalid corners:False succes: False"},
        IncompletePathCase{"OnTheIsland",
                           {14, 0, 8},
                           // A route that stops short is still a calculation that worked.
                           "Incomplete Path status: Partial corners:True succes: True"}),
    CaseName());

// Game puts a hotel away and sets it up again: one idle state per cleaner listens afterwards.
TEST_F(CleanerTest, SetUpTwiceReactsOnce) {
    Build();
    hotel_->Dispose();
    hotel_->Setup(std::nullopt);
    CleanerCharacter& first = Cleaner(1);
    int walks = 0;
    first.StateBeginChange.Add(
        [&](BaseState* state) { walks += dynamic_cast<WalkingState*>(state) != nullptr; });
    int secondSwitches = 0;
    Cleaner(2).StateBeginChange.Add([&](BaseState*) { ++secondSwitches; });

    Dirty("A");
    EXPECT_EQ(walks, 1);
    EXPECT_EQ(RoomNamed("A").Cleaner(), &first);
    EXPECT_EQ(first.ClaimedRoom(), &RoomNamed("A")) << "claimed by the idle state now in use";
    EXPECT_EQ(secondSwitches, 0);
    ASSERT_GE(RunUntil([&] { return AtHomeIdle(first, {-4, 0, 1}); }), 0);
    EXPECT_EQ(walks, 2) << "there and home";
    EXPECT_EQ(HotelStats::Current().roomsCleaned, 1);
}

// Set up again while on its way to a room or cleaning it (a load that lands on the same
// hotel), a cleaner gives the claim of its old states back, and the set-up offers the room,
// still dirty, at once: no guest would raise a request for it again.
struct SetUpAgainCase {
    const char* name;
    std::function<bool(const CleanerCharacter&)> moment;
};

class SetUpAgain : public CleanerTest, public ::testing::WithParamInterface<SetUpAgainCase> {};

TEST_P(SetUpAgain, TheDirtyRoomIsTakenUpAtOnce) {
    Build({.level2 = 0});
    Dirty("A");
    ASSERT_EQ(RoomNamed("A").Cleaner(), &Cleaner(1));
    ASSERT_GE(RunUntil([&] { return GetParam().moment(Cleaner(1)); }), 0);

    hotel_->Dispose();
    hotel_->Setup(std::nullopt);
    EXPECT_FALSE(RoomNamed("A").HasClean());
    EXPECT_EQ(RoomNamed("A").Cleaner(), &Cleaner(1));
    EXPECT_EQ(Cleaner(1).ClaimedRoom(), &RoomNamed("A")) << "claimed by the new idle state";
    EXPECT_TRUE(In<WalkingState>(Cleaner(1)));

    ASSERT_GE(RunUntil([&] { return RoomNamed("A").HasClean(); }), 0);
    EXPECT_EQ(HotelStats::Current().roomsCleaned, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SetUpAgain,
    ::testing::Values(SetUpAgainCase{"OnTheWay", &CleanerTest::In<WalkingState>},
                      SetUpAgainCase{"Cleaning", &CleanerTest::In<CleanerExecuteState>}),
    CaseName());

// Two rooms left dirty: each cleaner takes one, the first listed the first room.
TEST_F(CleanerTest, SetUpAgainSharesOutEveryDirtyRoom) {
    Build({.level1 = 0, .level2 = 0});
    Dirty("A");
    Dirty("B");
    scene_.Get<CleanerUpgradableItem>("Mop 1").UpdateData(1);
    scene_.Get<CleanerUpgradableItem>("Mop 2").UpdateData(1);
    ASSERT_EQ(RoomNamed("A").Cleaner(), nullptr);

    hotel_->Dispose();
    hotel_->Setup(std::nullopt);
    EXPECT_EQ(RoomNamed("A").Cleaner(), &Cleaner(1));
    EXPECT_EQ(RoomNamed("B").Cleaner(), &Cleaner(2));
    ASSERT_GE(RunUntil([&] { return HotelStats::Current().roomsCleaned == 2; }), 0);
}

}  // namespace
