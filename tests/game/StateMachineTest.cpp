/*
 * Drives CharacterBehaviourBase through a character that owns small recording states, and compares
 * the journal they write with the expected sequence of exits, change events, entries and ticks.
 * Each state notes its own calls and then runs an optional hook, which lets a test request another
 * switch from the middle of one. The tests cover how each form of switch finds its target, when
 * data is handed over, which requests are refused with a logged error, which states are ticked,
 * and what remains after nested switches. Journals are mostly cleared once the starting state is
 * reached, so the expected lines cover just the request under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Object/Object.h"
#include "engine/Services/Log.h"
#include "game/Gameplay/Core/StateMachine/BaseState.h"
#include "game/Gameplay/Core/StateMachine/CharacterBehaviourBase.h"
#include "game/Gameplay/Core/StateMachine/EntryStateBase.h"
#include "game/Gameplay/Core/StateMachine/Interfaces/ITickable.h"
#include "game/Gameplay/Core/StateMachine/ParamBaseState.h"
#include "game/Gameplay/Core/StateMachine/TickableBaseState.h"
#include "game/Gameplay/Core/StateMachine/TickableParamBaseState.h"

// Named (not anonymous) so that the type names in the log are predictable.
namespace StateMachineTestStates {

using namespace Gameplay::Core::StateMachine;

// Passed to states as a raw pointer, so a request can carry a null Room.
struct Room {
    std::string Number;
};

// Passed to states as an Engine::Ref, the other kind of data that can be empty. Refusals are
// tested with both.
class Desk : public Engine::Component {};

// Passed by value, so unlike Room and Desk it has no null form to refuse.
struct WalkData {
    float Duration = 0.0f;
    int Points = 0;
};

// Gives the class name without its namespaces, taken from the object's run-time type: a Chatting
// seen through a BaseState pointer gives "Chatting". The cut expects a "::" in the name, which the
// named namespace here provides. Null gives "none", which is what the journal shows when a switch
// found no state.
std::string ShortName(const BaseState* state) {
    if (state == nullptr) {
        return "none";
    }
    const std::string name = Engine::TypeName(Engine::TypeOf(*state));
    return name.substr(name.rfind("::") + 2);
}

// A character whose states write what happens to them into its journal.
class TestCharacter : public CharacterBehaviourBase {
public:
    // Added in the constructor, so it comes ahead of any listener a test adds, and the "Begin"
    // line is already written when such a listener starts another switch. The lambda holds this,
    // so the character must stay where it was built.
    TestCharacter() {
        StateBeginChange.Add([this](BaseState* state) { Write("Begin " + ShortName(state)); });
    }

    // Appends a state and returns a reference to it. The reference stays valid as more states are
    // added, because the list holds pointers and growing it does not move the states themselves.
    // The order of the Add calls matters: a lookup by base class takes the first match in the
    // list.
    template <class S>
    S& Add() {
        auto state = std::make_unique<S>(*this);
        S& added = *state;
        States.push_back(std::move(state));
        return added;
    }

    BaseState* Current() const { return State; }
    // Kept beside the current state by the machine, and null while that state can't be ticked. The
    // tests check both, because a switch that updated just one of them would keep ticking the
    // state it had left.
    ITickable* CurrentTickable() const { return TickableState; }
    void Write(std::string line) { Journal.push_back(std::move(line)); }

    std::vector<std::string> Journal;
};

// Records Enter and Exit, then runs the test's hooks, which may request switches.
template <class Base>
class Recorded : public Base {
public:
    explicit Recorded(TestCharacter& owner) : Base(owner), owner_(owner) {}

    // The line is written before the hook runs, because a hook that switches states writes further
    // lines at once. The other way round, the journal would show the nested switch ahead of the
    // entry that caused it. Details() is read here as well, so the line shows the data the state
    // held at the moment of entry.
    void Enter() override {
        owner_.Write("Enter " + ShortName(this) + Details());
        if (OnEnter) {
            OnEnter(this->Context);
        }
    }
    void Exit() override {
        owner_.Write("Exit " + ShortName(this));
        if (OnExit) {
            OnExit(this->Context);
        }
    }

    // Empty unless a test sets them, and tested before the call because calling an empty
    // std::function throws.
    std::function<void(IStateContext&)> OnEnter;
    std::function<void(IStateContext&)> OnExit;

protected:
    virtual std::string Details() const { return ""; }
    // std::to_string gives six decimals, so a step of 0.25 is written as "0.250000".
    void WriteTick(float deltaTime) {
        owner_.Write("Tick " + ShortName(this) + " " + std::to_string(deltaTime));
    }

private:
    TestCharacter& owner_;
};

// One of two classes derived from EntryStateBase. Having two makes a request for the base class
// ambiguous, so the lookup rule shows in which one is entered.
class GuestIdle : public Recorded<EntryStateBase> {
public:
    using Recorded::Recorded;
};

class CleanerIdle : public Recorded<EntryStateBase> {
public:
    using Recorded::Recorded;
};

class Chatting : public Recorded<TickableBaseState> {
public:
    using Recorded::Recorded;
    void Tick(float deltaTime) override { WriteTick(deltaTime); }
};

class Walking : public Recorded<TickableParamBaseState<WalkData>> {
public:
    using Recorded::Recorded;
    void Tick(float deltaTime) override { WriteTick(deltaTime); }

protected:
    // Takes its text from Data, so an "Enter Walking" line with the right numbers proves that the
    // data arrived before Enter ran.
    std::string Details() const override {
        return " " + std::to_string(Data.Points) + " points in " + std::to_string(Data.Duration);
    }
};

// Ticked without being a TickableParamBaseState.
class Cleaning : public Recorded<ParamBaseState<Room*>>, public ITickable {
public:
    using Recorded::Recorded;
    void Tick(float deltaTime) override { WriteTick(deltaTime); }

protected:
    // A null room is spelled out as " nowhere" instead of being dereferenced, so a null that got
    // through would fail a comparison and not crash the test.
    std::string Details() const override { return Data ? " " + Data->Number : " nowhere"; }
};

// Takes data but has no Tick, the counterpart to Cleaning. Details() dereferences the Ref, so it
// must be set whenever this state is entered.
class Greeting : public Recorded<ParamBaseState<Engine::Ref<Desk>>> {
public:
    using Recorded::Recorded;

protected:
    std::string Details() const override { return " " + Data->Name(); }
};

// Never owned by the test character.
class Mopping : public Recorded<ParamBaseState<Room*>> {
public:
    using Recorded::Recorded;
};

}  // namespace StateMachineTestStates

namespace {

using namespace StateMachineTestStates;
using Engine::LogCapture;
using Engine::LogLevel;
using Journal = std::vector<std::string>;
using Request = std::function<void(TestCharacter&)>;

// A guest with every kind of state, entry states first, and a room to clean.
struct Guest {
    // GuestIdle is added before CleanerIdle, and the lookup tests rely on that order. Without
    // entry states idle stays null, so only tests that keep the default may use it.
    explicit Guest(bool withEntryStates = true) {
        if (withEntryStates) {
            idle = &character.Add<GuestIdle>();
            character.Add<CleanerIdle>();
        }
        chatting = &character.Add<Chatting>();
        walking = &character.Add<Walking>();
        cleaning = &character.Add<Cleaning>();
        character.Add<Greeting>();
        desk.SetName("Front Desk");
    }

    // Makes Chatting current and forgets how it got there.
    void StartChatting() {
        // This is a real switch, so it runs the hooks of the state being left and of Chatting. A
        // test that hooks Chatting's exit sets the hook afterwards.
        character.SwitchState<Chatting>();
        character.Journal.clear();
    }

    TestCharacter character;
    // These point into the states the character owns, so they are valid as long as the character
    // is.
    GuestIdle* idle = nullptr;
    Chatting* chatting = nullptr;
    Walking* walking = nullptr;
    Cleaning* cleaning = nullptr;
    Room room{"101"};
    Desk desk;
};

// The first switch has no state to leave, so the journal opens with "Begin" and no "Exit" line.
// From then on the old state has left before listeners hear of the new one, and the new one is
// entered last.
TEST(StateMachineSwitch, ExitsRaisesAndEntersInThatOrder) {
    Guest guest;
    EXPECT_EQ(guest.character.Current(), nullptr);

    guest.character.SwitchState<GuestIdle>();
    guest.character.SwitchState<Chatting>();

    EXPECT_EQ(guest.character.Journal,
              (Journal{"Begin GuestIdle", "Enter GuestIdle", "Exit GuestIdle", "Begin Chatting",
                       "Enter Chatting"}));
    EXPECT_EQ(guest.character.Current(), guest.chatting);
    EXPECT_EQ(guest.character.CurrentTickable(), guest.chatting);
}

// Switching to the state that is already current is not skipped: the state leaves and starts
// afresh.
TEST(StateMachineSwitch, ToTheCurrentStateExitsAndEntersItOnceAndRaisesOnce) {
    Guest guest;
    guest.StartChatting();

    guest.character.SwitchState<Chatting>();

    EXPECT_EQ(guest.character.Journal,
              (Journal{"Exit Chatting", "Begin Chatting", "Enter Chatting"}));
    EXPECT_EQ(guest.character.Current(), guest.chatting);
}

struct LookupCase {
    const char* description;
    bool withEntryStates;
    Request request;
    const char* expectedState;
};

// The generic and data forms accept a state derived from the type asked for, while the run-time
// form wants the exact class. A switch that finds nothing is still carried out: the old state
// exits, listeners are told of a null state, and no state is current afterwards. No error is
// logged for that, even with null data, since the data is judged only against a state that was
// found.
TEST(StateMachineSwitch, FindsTheTargetByTheRuleOfTheFormUsed) {
    const std::vector<LookupCase> cases = {
        {"generic form takes the first derived state in list order", true,
         [](TestCharacter& c) { c.SwitchState<EntryStateBase>(); }, "GuestIdle"},
        {"generic form with the exact class", true,
         [](TestCharacter& c) { c.SwitchState<CleanerIdle>(); }, "CleanerIdle"},
        {"run-time form with the exact class", true,
         [](TestCharacter& c) { c.SwitchState(Engine::TypeOf<CleanerIdle>()); }, "CleanerIdle"},
        {"run-time form with a base class finds nothing", true,
         [](TestCharacter& c) { c.SwitchState(Engine::TypeOf<EntryStateBase>()); }, "none"},
        {"no entry state owned", false, [](TestCharacter& c) { c.SwitchState<EntryStateBase>(); },
         "none"},
        {"data form with an unowned state and no data is not an error", true,
         [](TestCharacter& c) { c.SwitchStateWithData<Mopping, Room*>(nullptr); }, "none"},
        {"data form takes a derived state", true,
         [](TestCharacter& c) {
             c.SwitchStateWithData<TickableParamBaseState<WalkData>, WalkData>({1.0f, 2});
         },
         "Walking"},
    };
    for (const LookupCase& test : cases) {
        SCOPED_TRACE(test.description);
        Guest guest(test.withEntryStates);
        guest.StartChatting();
        // Starts after StartChatting, so it holds what the request itself logs.
        LogCapture log;

        test.request(guest.character);

        EXPECT_EQ(ShortName(guest.character.Current()), test.expectedState);
        // An assertion that ends the test, because the next lines index the journal. A switch that
        // found nothing leaves two lines, one that entered a state leaves three.
        ASSERT_GE(guest.character.Journal.size(), 2u);
        EXPECT_EQ(guest.character.Journal[0], "Exit Chatting");
        EXPECT_EQ(guest.character.Journal[1], std::string("Begin ") + test.expectedState);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(StateMachineSwitch, HandsTheDataOverBeforeEnter) {
    struct DataCase {
        Request request;
        const char* expectedEnter;
    };
    // One guest serves all the cases, since StartChatting brings it back to the same state and an
    // empty journal each time.
    Guest guest;
    const std::vector<DataCase> cases = {
        {[](TestCharacter& c) {
             c.SwitchStateWithData<Walking, WalkData>({2.5f, 3});
         },
         "Enter Walking 3 points in 2.500000"},
        {[&](TestCharacter& c) { c.SwitchStateWithData<Cleaning, Room*>(&guest.room); },
         "Enter Cleaning 101"},
        {[&](TestCharacter& c) {
             c.SwitchStateWithData<Greeting, Engine::Ref<Desk>>(Engine::Ref<Desk>(&guest.desk));
         },
         "Enter Greeting Front Desk"},
    };
    for (const DataCase& test : cases) {
        SCOPED_TRACE(test.expectedEnter);
        guest.StartChatting();

        test.request(guest.character);

        // The exit of Chatting, the change event and the entry, so index 2 is the "Enter" line
        // with the data in it.
        ASSERT_EQ(guest.character.Journal.size(), 3u);
        EXPECT_EQ(guest.character.Journal[2], test.expectedEnter);
    }
}

struct RefusalCase {
    Request request;
    std::string expectedError;
};

// A refusal has to come before anything is touched. The empty journal shows that Chatting was not
// exited and no listener was told, and both the current and the ticked state are still Chatting.
// The whole log is compared, so a second message or a different level fails as well.
TEST(StateMachineSwitch, RefusesMisuseWithAnErrorAndChangesNothing) {
    const std::string paramText =
        " is ParamBaseState. use SwitchStateWithData instead SwitchState ";
    const std::vector<RefusalCase> cases = {
        {[](TestCharacter& c) { c.SwitchState<Walking>(); },
         "StateMachineTestStates::Walking" + paramText},
        {[](TestCharacter& c) { c.SwitchState(Engine::TypeOf<Cleaning>()); },
         "StateMachineTestStates::Cleaning" + paramText},
        // The generic form names the state found, not the type asked for.
        {[](TestCharacter& c) { c.SwitchState<ParamBaseState<Engine::Ref<Desk>>>(); },
         "StateMachineTestStates::Greeting" + paramText},
        {[](TestCharacter& c) { c.SwitchStateWithData<Cleaning, Room*>(nullptr); },
         "Data is null: StateMachineTestStates::Cleaning"},
        {[](TestCharacter& c) {
             c.SwitchStateWithData<Greeting, Engine::Ref<Desk>>(Engine::Ref<Desk>());
         },
         "Data is null: StateMachineTestStates::Greeting"},
        // The data form names the type asked for.
        {[](TestCharacter& c) { c.SwitchStateWithData<ParamBaseState<Room*>, Room*>(nullptr); },
         "Data is null: Gameplay::Core::StateMachine::ParamBaseState<StateMachineTestStates::"
         "Room*>"},
    };
    for (const RefusalCase& test : cases) {
        SCOPED_TRACE(test.expectedError);
        Guest guest;
        guest.StartChatting();
        LogCapture log;

        test.request(guest.character);

        EXPECT_EQ(log.Entries(),
                  (std::vector<Engine::LogEntry>{{LogLevel::Error, test.expectedError}}));
        EXPECT_TRUE(guest.character.Journal.empty());
        EXPECT_EQ(guest.character.Current(), guest.chatting);
        EXPECT_EQ(guest.character.CurrentTickable(), guest.chatting);
    }
}

// The null has to be turned down before it is stored in the state; otherwise Cleaning would have
// lost its room although the switch never took place.
TEST(StateMachineSwitch, RefusedDataLeavesTheStatesOldDataInPlace) {
    Guest guest;
    guest.character.SwitchStateWithData<Cleaning, Room*>(&guest.room);
    guest.StartChatting();
    LogCapture log;

    guest.character.SwitchStateWithData<Cleaning, Room*>(nullptr);
    guest.character.SwitchState<Chatting>();
    guest.character.Journal.clear();
    // Called directly to read back the stored data, since a switch without data to this state is
    // refused and one with data would replace it. The line would end in "nowhere" if the null had
    // been stored.
    guest.cleaning->Enter();

    EXPECT_EQ(guest.character.Journal, (Journal{"Enter Cleaning 101"}));
}

// The cases share one guest and run in order, so the first must stay first: it is the one with no
// state yet. The entry state follows Chatting on purpose. If the switch left the old tickable
// state in place, the tick would write "Tick Chatting" where nothing is expected.
TEST(StateMachineTick, TicksOnlyATickableCurrentState) {
    struct TickCase {
        const char* description;
        Request request;
        Journal expectedTicks;
    };
    Guest guest;
    const std::vector<TickCase> cases = {
        {"before the first switch", [](TestCharacter&) {}, {}},
        {"tickable state",
         [](TestCharacter& c) { c.SwitchState<Chatting>(); },
         {"Tick Chatting 0.250000"}},
        {"entry state is not tickable", [](TestCharacter& c) { c.SwitchState<GuestIdle>(); }, {}},
        {"tickable state with data",
         [](TestCharacter& c) {
             c.SwitchStateWithData<Walking, WalkData>({1.0f, 1});
         },
         {"Tick Walking 0.250000"}},
        {"state with data that is tickable by itself",
         [&](TestCharacter& c) { c.SwitchStateWithData<Cleaning, Room*>(&guest.room); },
         {"Tick Cleaning 0.250000"}},
        {"state with data that is not tickable",
         [&](TestCharacter& c) {
             c.SwitchStateWithData<Greeting, Engine::Ref<Desk>>(Engine::Ref<Desk>(&guest.desk));
         },
         {}},
        {"no state after a switch that found none",
         [](TestCharacter& c) { c.SwitchState(Engine::TypeOf<EntryStateBase>()); },
         {}},
    };
    for (const TickCase& test : cases) {
        SCOPED_TRACE(test.description);
        test.request(guest.character);
        // Drops the lines of the switch itself, leaving those that Tick causes.
        guest.character.Journal.clear();

        guest.character.Tick(0.25f);

        EXPECT_EQ(guest.character.Journal, test.expectedTicks);
    }
}

// Each hook switches again before the outer switch has returned, so the three switches are nested
// and the innermost ends first. The outer ones must not write to the current or the ticked state
// after calling Enter, or they would put GuestIdle or Chatting back over Walking.
TEST(StateMachineReentry, ASwitchFromEnterLeavesTheStateRequestedLast) {
    Guest guest;
    guest.idle->OnEnter = [](IStateContext& context) { context.SwitchState<Chatting>(); };
    guest.chatting->OnEnter = [](IStateContext& context) {
        context.SwitchStateWithData<Walking, WalkData>({1.0f, 4});
    };

    guest.character.SwitchState<EntryStateBase>();

    EXPECT_EQ(guest.character.Journal,
              (Journal{"Begin GuestIdle", "Enter GuestIdle", "Exit GuestIdle", "Begin Chatting",
                       "Enter Chatting", "Exit Chatting", "Begin Walking",
                       "Enter Walking 4 points in 1.000000"}));
    EXPECT_EQ(guest.character.Current(), guest.walking);
    EXPECT_EQ(guest.character.CurrentTickable(), guest.walking);
}

// The switch requested from Exit wins and the one to Walking is dropped, with no "Begin" or
// "Enter" line for it. Chatting is exited once: if the nested switch exited it again, the hook
// would run again and request yet another switch without end.
TEST(StateMachineReentry, ASwitchFromExitTakesOverTheSwitchUnderWay) {
    Guest guest;
    guest.StartChatting();
    guest.chatting->OnExit = [](IStateContext& context) { context.SwitchState<GuestIdle>(); };

    guest.character.SwitchStateWithData<Walking, WalkData>({1.0f, 4});

    EXPECT_EQ(guest.character.Journal,
              (Journal{"Exit Chatting", "Begin GuestIdle", "Enter GuestIdle"}));
    EXPECT_EQ(guest.character.Current(), guest.idle);
    EXPECT_EQ(guest.character.CurrentTickable(), nullptr);
}

TEST(StateMachineReentry, ASwitchFromAListenerTakesOverTheSwitchUnderWay) {
    Guest guest;
    guest.StartChatting();
    TestCharacter& character = guest.character;
    // The listener hears the nested switch to GuestIdle too, so it reacts to Walking alone;
    // without the test it would call itself forever.
    character.StateBeginChange.Add([&character](BaseState* state) {
        if (dynamic_cast<Walking*>(state) != nullptr) {
            character.SwitchState<GuestIdle>();
        }
    });

    character.SwitchStateWithData<Walking, WalkData>({1.0f, 4});

    // Walking is already the current state when listeners are told, so the nested switch exits it
    // although it was never entered. The outer switch then has to notice that it was overtaken and
    // must not enter Walking.
    EXPECT_EQ(character.Journal, (Journal{"Exit Chatting", "Begin Walking", "Exit Walking",
                                          "Begin GuestIdle", "Enter GuestIdle"}));
    EXPECT_EQ(character.Current(), guest.idle);
}

}  // namespace
