#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Render/WorldRichTextLabel.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonAnimation.h"
#include "engine/Skeleton/TrackEntry.h"
#include "game/Gameplay/Character/CleanerCharacter.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/ProgressBarController.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "game/Gameplay/Upgrades/Rooms/RoomTips.h"
#include "tests/InstanceScene.h"
#include "tests/TestWorld.h"

namespace {

using Gameplay::CharactersQueue;
using Gameplay::Character::CleanerCharacter;
using Gameplay::Character::GuestCharacter;
using Gameplay::Upgrades::Rooms::Room;
using Gameplay::Upgrades::Rooms::RoomTips;
using Ticket = CharactersQueue::Ticket;

constexpr double kStep = 0.125;

// One room as level design places it (templates/room-101.json), instanced with its lock flag,
// cleanliness and waiting tips as given. Its sleeper and cleaning effect share one figure
// (skeletons/figure.json): the "sleep" loop turns the head away from its setup angle of 10
// degrees; "clean" plays for half a second. Images are never drawn here.
std::string RoomScene(bool locked, bool hasClean, int tips = 0) {
    return HotelTests::InstanceScene(
        "templates/room-101.json",
        {{".",
          "Gameplay::Upgrades::Rooms::Room",
          {{"_locked", locked}, {"_hasClean", hasClean}, {"_tips", tips}}}});
}

// The services scene and one room scene, run to the room's first frame. Guests take their
// tickets at a reception desk made at run time, as in play.
class RoomTest : public ::testing::Test {
protected:
    RoomTest() {
        world_.LoadScene("scenes/game-state.json");
        desk_ = &world_.Runtime().CreateObject("Desk").AddComponent<CharactersQueue>();
    }

    Room& LoadRoom(bool locked = false, bool hasClean = true, int tips = 0) {
        world_.LoadSceneText(RoomScene(locked, hasClean, tips));
        Room& room = world_.First<Room>();
        world_.Step();
        return room;
    }

    Ticket CheckIn(const std::string& name) {
        GuestCharacter& guest = world_.Runtime().CreateObject(name).AddComponent<GuestCharacter>();
        return desk_->GetNewTicket(&guest);
    }

    Engine::GameObject& Child(const std::string& name) const { return world_.Object(name); }
    Engine::SkeletonAnimation& Skeleton(const std::string& name) const {
        return world_.Get<Engine::SkeletonAnimation>(name);
    }
    const std::string& TipsText() const {
        return world_.Get<Engine::WorldRichTextLabel>("Tips Label").Text();
    }

    HotelTests::TestWorld world_{HotelTests::TestWorld::Options().Step(kStep)};
    Engine::LogCapture& log_ = world_.Log();
    CharactersQueue* desk_ = nullptr;
};

// What one raise of the room's events saw, read inside the listener: the state a listener may act
// on before Leave or Clean returns.
struct Seen {
    std::string event;
    bool hasClean;
    bool occupied;
    bool cleanerSet;
};

// --- First frame and designer values ------------------------------------------------------

TEST_F(RoomTest, FirstFrameHidesMarkerBarAndSleeperAndTheMarkerKnowsItsRoom) {
    Room& room = LoadRoom();

    EXPECT_FALSE(Child("Tips").ActiveSelf());
    EXPECT_FALSE(Child("Sleep Bar").ActiveSelf());
    EXPECT_FALSE(Child("Sleeper").ActiveSelf());
    EXPECT_TRUE(Child("Cleaning").ActiveSelf());
    EXPECT_EQ(Child("Tips").GetComponent<RoomTips>()->Room(), &room);
    EXPECT_EQ(room.ProgressBarController(),
              Child("Sleep Bar").GetComponent<Gameplay::ProgressBarController>());
    // The point's world position, not its local one.
    const Engine::Vector3 point = room.Point();
    EXPECT_FLOAT_EQ(point.x, 5.0f);
    EXPECT_FLOAT_EQ(point.z, 1.0f);
}

TEST_F(RoomTest, OnlyAnUnlockedCleanRoomWithoutGuestIsFree) {
    struct Case {
        const char* name;
        bool locked;
        bool hasClean;
        bool free;
    };
    const Case cases[] = {
        {"unlocked and clean", false, true, true},
        {"locked, clean, no guest", true, true, false},
        {"dirty, no guest", false, false, false},
        {"locked and dirty", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room& room = LoadRoom(c.locked, c.hasClean);
        EXPECT_EQ(room.HasClean(), c.hasClean);
        EXPECT_EQ(room.CanJoin(), c.free);

        const Ticket ticket = CheckIn("Guest");
        EXPECT_EQ(room.Join(ticket), c.free);
        EXPECT_EQ(room.GuestTicket().IsValid(), c.free);
        if (c.free) {
            EXPECT_EQ(room.GuestTicket(), ticket);
        }
        world_.Runtime().UnloadScene(*room.GetGameObject().GetScene());
        world_.Step();
    }
}

// --- A stay: join, leave, clean ---------------------------------------------------------------

TEST_F(RoomTest, AStayRunsFromFreeThroughDirtyAndCleaningBackToFree) {
    Room& room = LoadRoom();
    std::vector<Seen> seen;
    auto record = [&](const char* event) {
        seen.push_back(
            {event, room.HasClean(), room.GuestTicket().IsValid(), room.Cleaner() != nullptr});
    };
    room.CleanRequested.Add([&] { record("CleanRequested"); });
    room.Opened.Add([&] { record("Opened"); });

    const Ticket first = CheckIn("First");
    const Ticket second = CheckIn("Second");
    ASSERT_TRUE(room.Join(first));
    EXPECT_FALSE(room.CanJoin());

    // Occupied: nobody else gets in, and nobody else can let the guest go.
    EXPECT_FALSE(room.Join(second));
    EXPECT_EQ(room.GuestTicket(), first);
    EXPECT_FALSE(room.Leave(second));
    EXPECT_FALSE(room.Leave(Ticket()));
    EXPECT_TRUE(room.HasClean());
    EXPECT_TRUE(seen.empty());

    // The ticket is compared by ID: a copy the line has renumbered still lets its guest go.
    desk_->Leave(second);
    Ticket moved = desk_->GetTicket(first.ID);
    moved.Index = 5;
    ASSERT_TRUE(room.Leave(moved));
    EXPECT_FALSE(room.GuestTicket().IsValid());
    EXPECT_TRUE(room.GuestTicket().ID.empty());

    // Leaving twice does nothing the second time, and an empty ticket never empties a room.
    EXPECT_FALSE(room.Leave(first));
    EXPECT_FALSE(room.Leave(Ticket()));
    // Dirty: no guest is taken, even though nobody holds the room.
    EXPECT_FALSE(room.CanJoin());
    EXPECT_FALSE(room.Join(second));

    CleanerCharacter& cleaner =
        world_.Runtime().CreateObject("Cleaner").AddComponent<CleanerCharacter>();
    room.AttachCleaner(&cleaner);
    EXPECT_EQ(room.Cleaner(), &cleaner);
    EXPECT_FALSE(room.HasClean());
    EXPECT_FALSE(room.CanJoin());

    room.Clean();
    EXPECT_EQ(room.Cleaner(), nullptr);
    EXPECT_TRUE(room.CanJoin());

    ASSERT_EQ(seen.size(), 2u);
    // Each event is raised after the room has changed, so its listeners see the new state.
    EXPECT_EQ(seen[0].event, "CleanRequested");
    EXPECT_FALSE(seen[0].hasClean);
    EXPECT_FALSE(seen[0].occupied);
    EXPECT_EQ(seen[1].event, "Opened");
    EXPECT_TRUE(seen[1].hasClean);
    EXPECT_FALSE(seen[1].cleanerSet);
}

TEST_F(RoomTest, AGuestWaitingForOpenedTakesTheRoomInsideTheRaise) {
    Room& room = LoadRoom(false, false);
    const Ticket waiting = CheckIn("Waiting");
    bool joined = false;
    room.Opened.Add([&] { joined = room.Join(waiting); });

    room.Clean();

    EXPECT_TRUE(joined);
    EXPECT_EQ(room.GuestTicket(), waiting);
    EXPECT_FALSE(room.CanJoin());
}

TEST_F(RoomTest, AGuestThatNoLongerExistsNoLongerHoldsTheRoom) {
    Room& room = LoadRoom();
    const Ticket ticket = CheckIn("Guest");
    ASSERT_TRUE(room.Join(ticket));

    world_.Runtime().Destroy(ticket.Character->GetGameObject());
    world_.Step();

    EXPECT_FALSE(room.GuestTicket().IsValid());
    EXPECT_TRUE(room.CanJoin());
}

TEST_F(RoomTest, CleanPlaysTheCleaningAnimationOnceAndReplaysItOnACleanRoom) {
    Room& room = LoadRoom();
    int opened = 0;
    room.Opened.Add([&] { ++opened; });
    Engine::AnimationState& state = *Skeleton("Cleaning").GetAnimationState();
    ASSERT_EQ(state.GetCurrent(0), nullptr);

    room.Clean();
    const std::shared_ptr<Engine::TrackEntry> first = state.GetCurrent(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AnimationName(), "clean");
    EXPECT_FALSE(first->Loop());
    for (int i = 0; i < 6; ++i) {
        world_.Step();
    }
    EXPECT_TRUE(first->IsComplete());

    // Already clean: raised and played again, from the start.
    room.Clean();
    const std::shared_ptr<Engine::TrackEntry> second = state.GetCurrent(0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->AnimationName(), "clean");
    EXPECT_FLOAT_EQ(second->TrackTime(), 0.0f);
    EXPECT_EQ(opened, 2);
}

// --- The sleeping figure ------------------------------------------------------------------------

TEST_F(RoomTest, ShowSleeperWearsTheGuestsSkinFromTheSetupPoseAndHideSleeperHidesIt) {
    Room& room = LoadRoom();
    Engine::SkeletonAnimation& sleeper = Skeleton("Sleeper");

    room.ShowSleeper("guest2");
    EXPECT_TRUE(Child("Sleeper").ActiveSelf());
    EXPECT_EQ(sleeper.GetSkeleton()->SkinName(), "guest2");
    for (int i = 0; i < 4; ++i) {
        world_.Step();
    }
    // The sleep loop has turned the head away from its setup angle.
    ASSERT_GT(sleeper.GetSkeleton()->FindBone("head")->rotation, 40.0f);

    room.HideSleeper();
    EXPECT_FALSE(Child("Sleeper").ActiveSelf());

    // The next guest: another skin, and the figure starts over from the setup pose.
    room.ShowSleeper("guest1");
    EXPECT_TRUE(Child("Sleeper").ActiveSelf());
    EXPECT_EQ(sleeper.GetSkeleton()->SkinName(), "guest1");
    EXPECT_FLOAT_EQ(sleeper.GetSkeleton()->FindBone("head")->rotation, 10.0f);

    // A skin the figure does not have: warned, and the last one stays.
    room.ShowSleeper("guest9");
    EXPECT_EQ(sleeper.GetSkeleton()->SkinName(), "guest1");
    const std::vector<std::string> warnings = log_.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("guest9"), std::string::npos);
}

// --- Tips ---------------------------------------------------------------------------------------

TEST_F(RoomTest, TipsAddUpOnTheMarkerUntilClaimed) {
    Room& room = LoadRoom();

    room.AddTips(10);
    EXPECT_TRUE(Child("Tips").ActiveSelf());
    EXPECT_EQ(TipsText(), "+10");
    room.AddTips(5);
    EXPECT_EQ(TipsText(), "+15");

    EXPECT_EQ(room.ClaimTips(), 15);
    EXPECT_FALSE(Child("Tips").ActiveSelf());
    EXPECT_EQ(room.ClaimTips(), 0);

    // After a claim the marker counts from nothing again.
    room.AddTips(7);
    EXPECT_TRUE(Child("Tips").ActiveSelf());
    EXPECT_EQ(TipsText(), "+7");
}

// What a tap on the marker pays is the game's (GameTapTest): here, that the marker leads to its
// room, whose claim hands over every stay's tips and the scene's waiting ones at once.
TEST_F(RoomTest, TipsOfTwoStaysAndTheScenesWaitingTipsAreClaimedThroughTheMarkersRoom) {
    Room& room = LoadRoom(false, true, 4);

    for (const char* guest : {"First", "Second"}) {
        const Ticket ticket = CheckIn(guest);
        ASSERT_TRUE(room.Join(ticket));
        room.AddTips(15);
        ASSERT_TRUE(room.Leave(ticket));
        room.Clean();
    }
    EXPECT_EQ(TipsText(), "+34");

    RoomTips& marker = *Child("Tips").GetComponent<RoomTips>();
    ASSERT_EQ(marker.Room(), &room);
    EXPECT_EQ(marker.Room()->ClaimTips(), 34);
    EXPECT_FALSE(Child("Tips").ActiveSelf());
    EXPECT_EQ(room.Tips(), 0);
}

}  // namespace
