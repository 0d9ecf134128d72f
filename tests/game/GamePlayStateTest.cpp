/*
 * Checks the player's state service, from money, experience and level changes to loading the
 * record, and the singleton lookup by which services are found. The state fixture starts at 50
 * money and copies the record at each change event, so a test can compare both the live values and
 * what listeners saw. Loading is tested once without a saver and once in a complete save world on
 * a temporary folder. The singleton tests use bare runtimes to follow one cached lookup through
 * misses, additions, destruction and a change of runtime.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/ObjectTemplate.h"
#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Task.h"
#include "game/Core/Save/GameSaver.h"
#include "game/Core/State/GamePlayState.h"
#include "game/Core/State/UserState.h"
#include "tests/game/SaveWorld.h"

namespace {

using Core::Save::GameSaver;
using Core::State::GamePlayState;
using Core::State::UserState;

class GamePlayStateTest : public ::testing::Test {
protected:
    // The record is set before the listener is added, so seen_ holds only what a test itself
    // causes.
    GamePlayStateTest() : state_(runtime_.CreateObject("Services").AddComponent<GamePlayState>()) {
        UserState record;
        record.Version = "1.3";
        record.Money = 50;
        state_.SetUserState(record);
        state_.UserStateChanged.Add(&state_, [this](UserState& changed) {
            EXPECT_EQ(&changed, &state_.UserState()) << "listeners get the live record";
            // The event passes a reference to the live record, which later changes overwrite; the
            // copy keeps the values as they were at this raise.
            seen_.push_back(changed);
        });
    }

    // Declared before state_, which is a reference to a component created in this runtime during
    // construction.
    Engine::Runtime runtime_;
    GamePlayState& state_;
    std::vector<UserState> seen_;  // the record at each raise
};

TEST_F(GamePlayStateTest, RemoveMoneyTakesAllButNeverMore) {
    // One more than the 50 held is refused whole: no partial removal and no event. Exactly 50 is
    // accepted and leaves 0.
    EXPECT_FALSE(state_.RemoveMoney(51));
    EXPECT_EQ(state_.UserState().Money, 50);
    EXPECT_TRUE(seen_.empty());

    EXPECT_TRUE(state_.RemoveMoney(50));
    EXPECT_EQ(state_.UserState().Money, 0);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].Money, 0);

    EXPECT_FALSE(state_.RemoveMoney(INT32_MAX));
    EXPECT_EQ(seen_.size(), 1u);
}

// Entries of seen_ follow the call order: 0 and 1 are the zero additions, 2 shows 50 + 15 = 65
// money, 3 the experience and 4 the level.
TEST_F(GamePlayStateTest, EveryChangeRaisesOnceWithTheNewValuesAlsoForZero) {
    state_.AddMoney(0);
    state_.AddExp(0);
    state_.AddMoney(15);
    state_.AddExp(2);
    state_.IncreaseLevel();
    ASSERT_EQ(seen_.size(), 5u);
    EXPECT_EQ(seen_[0].Money, 50);
    EXPECT_EQ(seen_[2].Money, 65);
    EXPECT_EQ(seen_[3].Exp, 2);
    EXPECT_EQ(seen_[4].Level, 1);
    EXPECT_EQ(state_.UserState().Level, 1);
}

// Each case sets a start value, makes one change and expects the result held at the int32 limit,
// with one event whether or not it was clamped. Landing exactly on the limit, as INT32_MAX - 10 +
// 10 does, gives no warning; one unit more does. Removing INT32_MIN from 7 passes the check for
// enough money and would give 2147483655, above the limit of 2147483647, so it clamps at the top.
TEST_F(GamePlayStateTest, SumsBeyond32BitsAreClampedWithAWarning) {
    struct Case {
        const char* name;
        int32_t money;
        int32_t exp;
        void (*change)(GamePlayState&);
        int32_t moneyAfter;
        int32_t expAfter;
        bool warns;
    };
    const Case cases[] = {
        {"money just fits", INT32_MAX - 10, 0, [](GamePlayState& s) { s.AddMoney(10); }, INT32_MAX,
         0, false},
        {"money over the top", INT32_MAX - 10, 0, [](GamePlayState& s) { s.AddMoney(11); },
         INT32_MAX, 0, true},
        {"money under the bottom", INT32_MIN + 5, 0, [](GamePlayState& s) { s.AddMoney(-6); },
         INT32_MIN, 0, true},
        {"removing the lowest amount", 7, 0,
         [](GamePlayState& s) { EXPECT_TRUE(s.RemoveMoney(INT32_MIN)); }, INT32_MAX, 0, true},
        {"exp over the top", 0, INT32_MAX, [](GamePlayState& s) { s.AddExp(INT32_MAX); }, 0,
         INT32_MAX, true},
        {"exp under the bottom", 0, -2, [](GamePlayState& s) { s.AddExp(INT32_MIN); }, 0, INT32_MIN,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start values are written straight into the live record, so that values near the limits
        // need no earlier additions. seen_ is cleared afterwards to drop the previous case's
        // event.
        state_.UserState().Money = c.money;
        state_.UserState().Exp = c.exp;
        seen_.clear();
        // A new capture for each case keeps the warning count from including earlier cases.
        Engine::LogCapture log;
        c.change(state_);
        EXPECT_EQ(state_.UserState().Money, c.moneyAfter);
        EXPECT_EQ(state_.UserState().Exp, c.expAfter);
        EXPECT_EQ(seen_.size(), 1u);
        EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), c.warns ? 1u : 0u);
    }
}

// The fixture's runtime holds a GamePlayState and no GameSaver. The task is already complete
// without a frame being run, and the error stays inside it until Result() throws it.
TEST_F(GamePlayStateTest, InitializeFaultsWithoutAGameSaver) {
    Engine::Task<void> task = state_.InitializeAsync();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST(GamePlayStateLoad, InitializeCapsTheFrameRateStoresTheRecordThenRaisesDataLoaded) {
    // Declared before the world, so the folder is removed only after the world using it has been
    // destroyed.
    TempFolder root;
    SaveTests::WriteAssets(std::filesystem::path(HOTEL_SOURCE_DIR) / "assets" / "data",
                           root.Path() / "assets");
    SaveTests::SaveWorld world(root.Path() / "assets", root.Path() / "data");
    GamePlayState& state = world.State();
    int raised = 0;
    // The money is checked inside the handler because a check after Initialize could not tell
    // whether the record was stored before or after the event. The count below proves that the
    // handler ran.
    state.DataLoaded.Add(&state, [&] {
        ++raised;
        EXPECT_EQ(state.UserState().Money, 60) << "the record is stored before the event";
    });
    ASSERT_TRUE(world.Initialize());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(world.Runtime().TargetFrameRate(), 120);
    EXPECT_TRUE(state.UserState().IsVersionEquals());
}

// Two otherwise empty services, so the tests can tell whether a hit or a miss for one type affects
// the other.
class Service : public Core::Singleton::Singleton<Service> {};
class OtherService : public Core::Singleton::Singleton<OtherService> {};

TEST(SingletonTest, FindsInactiveObjectsNeverCreatesAndLooksUpAgainAfterDestruction) {
    Engine::Runtime runtime;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(runtime.FindObjectsOfType<Service>().size(), 0u) << "Instance never creates one";

    Engine::GameObject& parent = runtime.CreateObject("Parent");
    Engine::GameObject& holder = runtime.CreateObject("Holder", &parent);
    Service& first = holder.AddComponent<Service>();
    // Switching off the parent makes the holder inactive in the hierarchy, yet the lookup must
    // still find its service.
    parent.SetActive(false);
    EXPECT_EQ(Service::Instance(), &first);
    EXPECT_EQ(OtherService::Instance(), nullptr) << "each type has its own cache";

    Service& second = runtime.CreateObject("Later").AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), &first) << "the cached instance stays while it lives";

    // Destroy takes effect at the end of the frame, so the cached service is still returned until
    // RunFrame completes. Only then does a new lookup find the second one.
    Engine::Destroy(holder);
    EXPECT_EQ(Service::Instance(), &first) << "until the end of the frame it still exists";
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Service::Instance(), &second);
}

// A lookup that found nothing is not repeated until something is added, and then anything
// added, however it came, is found.
TEST(SingletonTest, AServiceAddedAfterAMissIsFoundWhateverWayItCame) {
    struct Case {
        const char* how;
        // Adds a service in one particular way and returns the very instance that the lookup must
        // then find.
        std::function<Service*(Engine::Runtime&)> add;
    };
    const std::vector<Case> cases = {
        {"on an object there before",
         [](Engine::Runtime& runtime) {
             return &runtime.FindObject("Before")->AddComponent<Service>();
         }},
        {"on a new object",
         [](Engine::Runtime& runtime) {
             return &runtime.CreateObject("New").AddComponent<Service>();
         }},
        {"in a new scene",
         [](Engine::Runtime& runtime) {
             Engine::Scene& scene = runtime.CreateScene("more");
             return &runtime.CreateObject("New", scene).AddComponent<Service>();
         }},
        {"copied from a template",
         [](Engine::Runtime& runtime) {
             // The template is local to this function and gone by the time Instance is asked, so
             // the expected service is the one on the instantiated copy.
             Engine::ObjectTemplate original("Original");
             original.Root().AddComponent<Service>();
             return runtime.Instantiate(original.Root()).GetComponent<Service>();
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own runtime, so a service from an earlier case cannot satisfy the
        // lookup.
        Engine::Runtime runtime;
        runtime.CreateObject("Before");
        EXPECT_EQ(Service::Instance(), nullptr) << c.how;
        // The second miss, a frame later, makes sure the addition is tested against a remembered
        // miss and not just a first lookup.
        runtime.RunFrame(1.0 / 60);
        EXPECT_EQ(Service::Instance(), nullptr) << c.how;
        Service* added = c.add(runtime);
        EXPECT_EQ(Service::Instance(), added) << c.how;
    }
}

TEST(SingletonTest, AMissInOneRuntimeDoesNotHideAServiceOfTheNext) {
    // The same additions in both runtimes: only the runtime tells the two lookups apart.
    {
        // The inner block ends this runtime before the next one starts. The miss for OtherService
        // is recorded after one object and one component were added, just the state in which the
        // second runtime is asked.
        Engine::Runtime first;
        first.CreateObject("Holder").AddComponent<Service>();
        EXPECT_EQ(OtherService::Instance(), nullptr);
    }
    Engine::Runtime second;
    OtherService& service = second.CreateObject("Holder").AddComponent<OtherService>();
    EXPECT_EQ(OtherService::Instance(), &service);
}

}  // namespace
