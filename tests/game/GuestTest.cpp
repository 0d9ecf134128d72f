/*
 * Plays whole guest visits in a small hotel, frame by frame, and checks what each step leaves
 * behind: money, tips, statistics, room tickets and event listeners. The fixture loads the hotel
 * first, then a car that spawns guests with a chosen list of steps, and then steps the scene until
 * a condition holds or time runs out. Events are observed by listeners that record values inside
 * the raise, since by the end of the frame the guest may already have moved on. Money and
 * statistics live outside the scene, so they are reset before they are counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Math/Vector3.h"
#include "engine/Navigation/NavMeshSurface.h"
#include "engine/Navigation/Navigation.h"
#include "engine/Render/RenderComponents.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonAnimation.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/GuestAI.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Character/State/GuestEatState.h"
#include "game/Gameplay/Character/State/GuestIdleState.h"
#include "game/Gameplay/Character/State/ReceptionProcessingState.h"
#include "game/Gameplay/Character/State/SleepState.h"
#include "game/Gameplay/Character/State/WalkingState.h"
#include "game/Gameplay/Character/State/WalkingStateQueue.h"
#include "game/Gameplay/CharactersQueue.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/RestaurantUpgradable.h"
#include "game/Gameplay/Upgrades/Rooms/Room.h"
#include "tests/game/AreaScene.h"

namespace {

using Gameplay::Car;
using Gameplay::CharactersQueue;
using Gameplay::Hotel;
using Gameplay::HotelStats;
using Gameplay::Character::GuestCharacter;
using Gameplay::Upgrades::Rooms::Room;
using Step = GuestCharacter::Step;
namespace GuestStates = Gameplay::Character::State;

constexpr double kStep = 1.0 / 32.0;  // [s] exact in binary, so timers end on known frames
constexpr int32_t kTips = 15;

// The template values a test may override. With designated initializers a test names just the
// field it changes, as in {.roomsClean = false}.
struct HotelLayout {
    bool roomsClean = true;
    bool restaurantLocked = false;
};

// The hotel of these tests (templates/guest-hotel.json), on a 40 x 20 floor: the desk at
// (0, 0, 4) with its places 1.5 apart along +x, two rooms (paying 20 and 30) at the back left,
// the restaurant (8) at the back right, and a parking place whose two spawn points are at the
// front right.
class GuestTest : public ::testing::Test {
protected:
    // The component types are registered before any template is loaded, since templates refer to
    // components by type name. The statistics are static and would otherwise carry over from the
    // test that ran before.
    GuestTest() {
        Engine::RegisterRenderComponents();
        Engine::RegisterSkeletonComponents();
        Engine::TypeRegistry::Register<Gameplay::Character::CharacterAnimation>();
        HotelStats::Reset();
    }

    // Must run before MakeCar, which needs hotel_ and the parking place. It may be called again
    // within one test once the former hotel is unloaded: it looks up hotel_ and queue_ anew and
    // starts the money from a fresh user state.
    void LoadHotel(const HotelLayout& layout = {}) {
        const char* room = "Gameplay::Upgrades::Rooms::Room";
        scene_.LoadInstance("templates/guest-hotel.json",
                            {{"Room 1", room, {{"_hasClean", layout.roomsClean}}},
                             {"Room 2", room, {{"_hasClean", layout.roomsClean}}},
                             {"Restaurant",
                              "Gameplay::Upgrades::RestaurantUpgradable",
                              {{"_locked", layout.restaurantLocked}}}});
        // The floor covers (-20, -10) to (20, 10). The rebuild comes after the rectangle is set,
        // so that the navigation data includes it before any guest has to walk.
        Engine::GameObject& floor = scene_.Runtime().CreateObject("Floor");
        floor.AddComponent<Engine::NavMeshSurface>().Rectangles() = {{-20, -10, 40, 20}};
        Engine::Navigation::Rebuild();
        hotel_ = &scene_.Get<Hotel>("Hotel");
        hotel_->Setup(std::nullopt);
        queue_ = hotel_->ReceptionQueue();
        Core::State::GamePlayState::Instance()->SetUserState(Core::State::UserState{});
    }

    // A car of the parking place whose guests, one per skin, take these steps: a car of
    // templates/guest-car.json whose guest is a variant of templates/guest-visitor.json.
    Car& MakeCar(const std::vector<std::string>& steps, const std::vector<std::string>& skins) {
        // The counter gives each car its own name and guest template file, for example "Car 1" and
        // "templates/Car 1.json", so a second car in the same test neither overwrites the first
        // one's template nor is mistaken for it in the lookup below.
        const std::string name = "Car " + std::to_string(++cars_);
        const std::string guest = "templates/" + name + ".json";
        scene_.WriteFile(
            guest,
            HotelTests::InstanceScene(
                "templates/guest-visitor.json",
                {{".", "Gameplay::Character::GuestCharacter", {{"_requiredSteps", steps}}}}));
        scene_.LoadInstance(
            "templates/guest-car.json",
            {{".", "", {{"name", name}}}, {".", "Gameplay::Car", {{"_guestTemplate", guest}}}});
        Car& car = scene_.Get<Car>(name);
        // Setup hands over the place, the skins and the hotel that spawning relies on, so it
        // precedes SpawnGuests. Each guest carries kTips to leave behind.
        car.Setup(&scene_.Get<Gameplay::Upgrades::CarUpgradableItem>("Place"), skins, hotel_);
        car.SpawnGuests(kTips);
        return car;
    }

    // Returns whether the condition was met within the time limit, which is counted in simulated
    // frames: the default 60 s gives 60 * 32 = 1920 steps.
    template <class F>
    bool RunUntil(F done, double seconds = 60.0) {
        return scene_.TryStepUntil(static_cast<int>(seconds / kStep), done).has_value();
    }
    // The condition never holds, so the whole time is used up: Run(3.0) makes 96 steps. The false
    // result is expected and dropped.
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The cast also accepts states derived from S, and gives false when the guest has no current
    // state.
    template <class S>
    static bool In(const GuestCharacter& guest) {
        return dynamic_cast<const S*>(guest.CurrentState()) != nullptr;
    }
    // The tolerance is far below the 1.5 between two places of the line, so a guest on one place
    // can't pass for standing on the next.
    static bool Near(const Engine::Vector3& a, const Engine::Vector3& b, float within = 0.05f) {
        return Engine::Vector3::Distance(a, b) < within;
    }
    int32_t Money() { return Core::State::GamePlayState::Instance()->UserState().Money; }
    Room& RoomNamed(const std::string& name) { return scene_.Get<Room>(name); }

    // Declared before scene_, so it is built first and still exists while the scene is torn down.
    Engine::LogCapture log_;
    AreaScene scene_{AreaScene::Options().Step(kStep)};
    // Both are null until LoadHotel and point into the loaded scene, so they must not be used
    // after that scene is unloaded.
    Hotel* hotel_ = nullptr;
    CharactersQueue* queue_ = nullptr;
    // Not reset by LoadHotel, so names stay unique even when one test loads the hotel several
    // times.
    int cars_ = 0;
};

// Every state the guest entered, with the money, the tips left and where the guest stood then.
struct Visit {
    std::vector<std::string> states;
    std::vector<int32_t> money;
    std::vector<int64_t> tips;
    std::vector<Engine::Vector3> positions;
};

// The first matching cast wins, so the order matters for related types: the walk to the line is
// tested before the general walk. A null state matches no cast and gives "None".
std::string StateName(const Gameplay::Core::StateMachine::BaseState* state) {
    if (dynamic_cast<const GuestStates::GuestIdleState*>(state))
        return "Idle";
    if (dynamic_cast<const GuestStates::WalkingStateQueue*>(state))
        return "ToLine";
    if (dynamic_cast<const GuestStates::WalkingState*>(state))
        return "Walk";
    if (dynamic_cast<const GuestStates::ReceptionProcessingState*>(state))
        return "CheckIn";
    if (dynamic_cast<const GuestStates::SleepState*>(state))
        return "Sleep";
    if (dynamic_cast<const GuestStates::GuestEatState*>(state))
        return "Eat";
    return "None";
}

TEST_F(GuestTest, AFullVisitPaysAtCheckInAndAfterTheMealAndLeavesTipsInTheRoom) {
    LoadHotel();
    Room& room = RoomNamed("Room 1");
    int cleanRequests = 0;
    room.CleanRequested.Add([&] { ++cleanRequests; });
    Car& car = MakeCar({"Reception", "Sleep", "Restaurant"}, {"guest2"});
    ASSERT_EQ(car.AliveCharacters().size(), 1u);
    GuestCharacter& guest = *car.AliveCharacters()[0];
    ASSERT_TRUE(In<GuestStates::WalkingStateQueue>(guest));
    EXPECT_EQ(guest.Number(), 1);
    EXPECT_EQ(guest.GetGameObject().GetComponent<Gameplay::Character::GuestAI>()->Character(),
              &guest);
    // Taken right after spawning, so this is the spawn point at the car, where the visit should
    // end as well.
    const Engine::Vector3 home = guest.GetTransform().Position();
    const auto* figure = guest.CharacterAnimation()->SkeletonAnimation();
    // A separate figure belonging to the room, which stands in for the guest during the sleep: it
    // is shown with the guest's skin while the guest's own figure is hidden.
    auto* sleeper = scene_.Object("Room 1-sleeper").GetComponent<Engine::SkeletonAnimation>();

    Visit visit;
    // Added after the spawn, so the walk to the line, already under way, isn't recorded. The
    // values are read as a state begins and thus show what the states before it have done.
    guest.StateBeginChange.Add([&](Gameplay::Core::StateMachine::BaseState* state) {
        visit.states.push_back(StateName(state));
        visit.money.push_back(Money());
        visit.tips.push_back(HotelStats::Current().tipsLeft);
        visit.positions.push_back(guest.GetTransform().Position());
    });
    bool sleeperChecked = false;
    ASSERT_TRUE(RunUntil([&] {
        // The emptiness test must come first: once the car has no guests left, the reference to
        // the guest may no longer be valid.
        if (!car.AliveCharacters().empty() && In<GuestStates::SleepState>(guest) &&
            !sleeperChecked) {
            sleeperChecked = true;
            EXPECT_TRUE(sleeper->GetGameObject().ActiveSelf());
            EXPECT_EQ(sleeper->GetSkeleton()->SkinName(), "guest2");
            EXPECT_TRUE(figure->IsHidden());
        }
        return car.AliveCharacters().empty();
    }));
    // Guards against a visit without any sleep, in which the checks inside the loop would never
    // have run.
    EXPECT_TRUE(sleeperChecked);
    EXPECT_FALSE(sleeper->GetGameObject().ActiveSelf());

    // Arrived at the end of the line, the guest stands on its place: it decides again without
    // a walk and checks in at once. The room pays 20, the restaurant 8.
    const std::vector<std::string> expected = {"Idle",  "Idle", "CheckIn", "Walk", "Idle",
                                               "Sleep", "Idle", "Walk",    "Idle", "Eat",
                                               "Idle",  "Walk", "Idle"};
    // Fatal on a mismatch, because the indices used below refer to positions in this list: 2 is
    // the check-in, 5 the sleep, 9 the meal and 12 the last idle at the car.
    ASSERT_EQ(visit.states, expected) << testing::PrintToString(visit.states);
    EXPECT_TRUE(Near(visit.positions[2], queue_->GetPositionForIndex(0)));
    EXPECT_EQ(visit.money[2], 0);   // entering the check-in
    EXPECT_EQ(visit.money[3], 20);  // setting off for the room
    EXPECT_TRUE(Near(visit.positions[5], room.Point()));
    EXPECT_EQ(visit.tips[5], 0);  // entering the sleep
    EXPECT_EQ(visit.tips[6], kTips);
    // The meal is paid for when it ends: still 20 on entering it, 20 + 8 = 28 on leaving it.
    EXPECT_EQ(visit.money[9], 20);
    EXPECT_EQ(visit.money[10], 28);
    EXPECT_TRUE(Near(visit.positions[12], home));
    EXPECT_EQ(Money(), 28);

    // Claiming empties the room's tips but not the statistic, which is still kTips further down.
    EXPECT_EQ(room.ClaimTips(), kTips);
    EXPECT_EQ(cleanRequests, 1);
    EXPECT_FALSE(room.HasClean());
    const HotelStats& stats = HotelStats::Current();
    EXPECT_EQ(stats.guestsArrived, 1);
    EXPECT_EQ(stats.checkIns, 1);
    EXPECT_EQ(stats.paidAtReception, 20);
    EXPECT_EQ(stats.meals, 1);
    EXPECT_EQ(stats.paidAtRestaurant, 8);
    EXPECT_EQ(stats.tipsLeft, kTips);
    EXPECT_EQ(stats.guestsLeft, 1);
    EXPECT_EQ(scene_.Get<Engine::AudioSource>("Coins").OneShotCount(), 2u);  // two payments
    // With the guest gone, nobody may be left listening to the line or to opening rooms.
    EXPECT_TRUE(queue_->Updated.Empty());
    EXPECT_TRUE(hotel_->RoomOpened.Empty());
}

TEST_F(GuestTest, TheSecondGuestInLineMovesUpWhenTheFirstChecksIn) {
    LoadHotel();
    Car& car = MakeCar({"Reception", "Sleep"}, {"guest1", "guest2"});
    ASSERT_EQ(car.AliveCharacters().size(), 2u);
    GuestCharacter& first = *car.AliveCharacters()[0];  // nearer to the line
    GuestCharacter& second = *car.AliveCharacters()[1];
    EXPECT_EQ(first.Number(), 1);
    EXPECT_EQ(second.Number(), 2);

    ASSERT_TRUE(RunUntil([&] {
        return In<GuestStates::ReceptionProcessingState>(first) &&
               In<GuestStates::GuestIdleState>(second);
    }));
    // Waiting behind the desk's guest: the second listens to the line, the first no longer.
    EXPECT_TRUE(Near(second.GetTransform().Position(), queue_->GetPositionForIndex(1)));
    EXPECT_EQ(queue_->Updated.Count(), 1u);

    bool movedUpAtOnce = false;
    // Checked inside the first guest's own state change, so it proves the order within one frame:
    // the second is already walking when the first sets off. A check after RunUntil couldn't tell
    // this from moving up later in that frame.
    first.StateBeginChange.Add([&](Gameplay::Core::StateMachine::BaseState* state) {
        if (dynamic_cast<GuestStates::WalkingState*>(state)) {
            movedUpAtOnce = In<GuestStates::WalkingState>(second);
        }
    });
    ASSERT_TRUE(RunUntil([&] { return In<GuestStates::WalkingState>(first); }));
    EXPECT_TRUE(movedUpAtOnce);
    // Both rooms are free, and they are handed out in order: Room 1 to the first guest, Room 2 to
    // the second.
    EXPECT_EQ(RoomNamed("Room 1").GuestTicket().Character, &first);

    ASSERT_TRUE(RunUntil([&] { return In<GuestStates::ReceptionProcessingState>(second); }));
    EXPECT_TRUE(Near(second.GetTransform().Position(), queue_->GetPositionForIndex(0)));
    EXPECT_TRUE(queue_->Updated.Empty());
    ASSERT_TRUE(RunUntil([&] { return In<GuestStates::WalkingState>(second); }));
    EXPECT_EQ(RoomNamed("Room 2").GuestTicket().Character, &second);
    EXPECT_EQ(Money(), 20 + 30);
}

TEST_F(GuestTest, TheFrontGuestWaitsForARoomAndChecksInWhenOneIsCleaned) {
    LoadHotel({.roomsClean = false});
    Car& car = MakeCar({"Reception", "Sleep"}, {"guest1"});
    GuestCharacter& guest = *car.AliveCharacters()[0];
    ASSERT_TRUE(RunUntil([&] {
        return In<GuestStates::GuestIdleState>(guest) &&
               Near(guest.GetTransform().Position(), queue_->GetPositionForIndex(0));
    }));
    // Longer than the two seconds of a check-in, so one started without a free room would have
    // been finished and noticed by now.
    Run(3.0);
    EXPECT_TRUE(In<GuestStates::GuestIdleState>(guest));
    // At the front the guest has swapped its listener: it now waits for a room to open and no
    // longer for the line to move.
    EXPECT_EQ(hotel_->RoomOpened.Count(), 1u);
    EXPECT_TRUE(queue_->Updated.Empty());
    EXPECT_EQ(Money(), 0);

    Room& room = RoomNamed("Room 2");
    room.Clean();
    // No frame is stepped between the cleaning and this check, so the check-in has to start within
    // the call to Clean.
    EXPECT_TRUE(In<GuestStates::ReceptionProcessingState>(guest));
    EXPECT_TRUE(hotel_->RoomOpened.Empty());
    EXPECT_FALSE(room.GuestTicket().IsValid());  // joined at the end of the check-in
    RoomNamed("Room 1").Clean();                 // a second room opening changes nothing
    EXPECT_TRUE(In<GuestStates::ReceptionProcessingState>(guest));

    // Pins the check-in to exactly 2 s: 63 frames leave the room unjoined and the 64th completes
    // it. The fractions are exact in binary, so no frame is lost in the conversion.
    Run(2.0 - kStep);
    EXPECT_FALSE(room.GuestTicket().IsValid());
    Run(kStep);
    // Room 1 is clean too by now, yet the guest gets Room 2 and pays its 30: the room whose
    // opening started the check-in is kept.
    EXPECT_EQ(room.GuestTicket().Character, &guest);
    EXPECT_EQ(Money(), 30);
    EXPECT_TRUE(In<GuestStates::WalkingState>(guest));
}

// Without a meal to go to, the room is kept until the guest sets off for its car.
TEST_F(GuestTest, WithoutAMealTheRoomIsLeftWhenTheGuestSetsOffForTheCar) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        bool restaurantLocked;
    };
    const Case cases[] = {
        {"no restaurant step", {"Reception", "Sleep"}, false},
        {"restaurant locked", {"Reception", "Sleep", "Restaurant"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is built once for both cases, so the statistics need a reset here. Otherwise
        // the second case would start with the tips of the first, and asleepEnded would be true
        // too early.
        HotelStats::Reset();
        LoadHotel({.restaurantLocked = c.restaurantLocked});
        Car& car = MakeCar(c.steps, {"guest1"});
        GuestCharacter& guest = *car.AliveCharacters()[0];
        Room& room = RoomNamed("Room 1");
        // The guest's situation at the moment cleaning is requested. It has to be captured in the
        // raise, because the guest is walking again by the time the frame ends. Tips are counted
        // when the sleep ends, so they show that the guest has woken.
        struct AtRequest {
            bool asleepEnded;
            bool stepsDone;
            bool idle;
        };
        std::vector<AtRequest> requests;
        room.CleanRequested.Add([&] {
            requests.push_back({HotelStats::Current().tipsLeft == kTips,
                                guest.RemainingSteps().empty(),
                                In<GuestStates::GuestIdleState>(guest)});
        });
        ASSERT_TRUE(RunUntil([&] { return In<GuestStates::SleepState>(guest); }));
        EXPECT_TRUE(requests.empty());
        ASSERT_TRUE(RunUntil([&] { return !requests.empty(); }));
        // Exactly one request: the room is given up once, and the indexing below needs that entry.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].asleepEnded);
        EXPECT_TRUE(requests[0].stepsDone);
        EXPECT_TRUE(requests[0].idle);
        EXPECT_TRUE(In<GuestStates::WalkingState>(guest));  // already on its way to the car

        ASSERT_TRUE(RunUntil([&] { return car.AliveCharacters().empty(); }));
        EXPECT_EQ(HotelStats::Current().meals, 0);
        EXPECT_EQ(Money(), 20);
        // Removes this case's hotel, so that lookups by name in the next case find the new
        // objects. The locals captured by the listener are still alive here and during the step
        // that follows.
        scene_.Runtime().UnloadScene(*hotel_->GetGameObject().GetScene());
        scene_.Step();
    }
}

// A guest destroyed with its car is never called again, even by a raise within the frame of
// its destruction; its place in the line is given up.
TEST_F(GuestTest, ARemovedGuestsHandlersNeverRun) {
    LoadHotel({.roomsClean = false});
    // Added before any guest's listener: it removes the second guest inside the raise in which
    // the line moves up for it.
    Engine::Ref<GuestCharacter> first;
    // Stays empty until the second guest stands in its place, so the listener ignores the raises
    // caused by the guests lining up.
    Engine::Ref<GuestCharacter> doomed;
    queue_->Updated.Add([&] {
        // The line moves up while the first guest is still in its check-in state, which marks the
        // raise wanted here. The check for a pending destruction keeps a further raise from
        // destroying the guest twice.
        if (first && doomed && !doomed->IsBeingDestroyed() &&
            In<GuestStates::ReceptionProcessingState>(*first)) {
            Engine::Destroy(doomed->GetGameObject());
        }
    });
    Car& car = MakeCar({"Reception", "Sleep"}, {"guest1", "guest2"});
    first = car.AliveCharacters()[0];
    const Engine::Ref<GuestCharacter> second = car.AliveCharacters()[1].Get();
    ASSERT_TRUE(RunUntil([&] {
        return In<GuestStates::GuestIdleState>(*second) &&
               Near(second->GetTransform().Position(), queue_->GetPositionForIndex(1));
    }));
    int secondSwitches = 0;
    second->StateBeginChange.Add([&](auto*) { ++secondSwitches; });
    doomed = second;
    RoomNamed("Room 1").Clean();  // the first checks in
    ASSERT_TRUE(In<GuestStates::ReceptionProcessingState>(*first));
    ASSERT_TRUE(RunUntil([&] { return In<GuestStates::WalkingState>(*first); }));
    EXPECT_EQ(secondSwitches, 0);  // alive, it would have moved up to the front
    // The reference turns empty once its object is destroyed, so this shows that the guest is
    // really gone.
    EXPECT_FALSE(second);

    // A guest waiting at the front for a room, removed with its car: the room that opens in
    // the same frame stays free.
    Car& other = MakeCar({"Reception", "Sleep"}, {"guest1"});
    const Engine::Ref<GuestCharacter> waiting = other.AliveCharacters()[0].Get();
    ASSERT_TRUE(RunUntil(
        [&] { return In<GuestStates::GuestIdleState>(*waiting) && !hotel_->RoomOpened.Empty(); }));
    // Standing at the very front shows that the removed guest's place was freed; otherwise this
    // one would be waiting at index 1.
    EXPECT_TRUE(Near(waiting->GetTransform().Position(), queue_->GetPositionForIndex(0)));
    int waitingSwitches = 0;
    waiting->StateBeginChange.Add([&](auto*) { ++waitingSwitches; });
    other.Dispose();
    Room& room = RoomNamed("Room 2");
    // Raised before the next step, while the guest's removal may still be pending: its handler
    // must already be silent.
    room.Clean();
    EXPECT_EQ(waitingSwitches, 0);
    scene_.Step();
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(hotel_->RoomOpened.Empty());
    EXPECT_EQ(queue_->Updated.Count(), 1u);  // the test's own listener
    // Opens the room once more after the removal is complete. The 2.5 s would be enough for a
    // whole check-in, which would take the room and raise the money from 20 to 50.
    room.Clean();
    Run(2.5);
    EXPECT_TRUE(room.CanJoin());
    EXPECT_EQ(Money(), 20);
}

}  // namespace
