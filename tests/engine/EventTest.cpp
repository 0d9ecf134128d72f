/*
 * Pins down how an event treats its listeners: the order of calls, what adding, removing,
 * destroying or clearing during a raise does, how registrations are identified for removal, and
 * how arguments and exceptions pass through. The re-entrancy rules are written as a table of
 * scripts that a small stage plays with three actors, comparing the recorded calls and the
 * remaining count. They follow from one model: a raise works on the list as it was when it
 * started, skips listeners that have died since, and leaves changes to later raises, nested ones
 * included. The other tests cover kinds of listener and ownership directly.
 */
#include "engine/Events/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Object/Object.h"

namespace {

using Engine::Event;

// ---------------------------------------------------------------------------------------------
// Scripted cases: named listeners 'a', 'b', 'c' (each an Engine::Object), a script of steps run
// before the raises, and steps that a listener runs on its first call. Each call is recorded as
// the listener's name and the raise's number ("a1" = a, called by the first raise).

enum class Op { Add, Remove, Destroy, Raise, Clear };

struct Step {
    Op op;
    // Stays 0 for Raise and Clear, which concern no single listener.
    char who = 0;
};

// One row of the table. The steps in before run first, then the event is raised the given number
// of times from outside; raises made by listeners come on top and are numbered in the same
// sequence. countAfter is read after the last raise, when dead registrations have been dropped.
struct ScriptCase {
    const char* name;
    std::vector<Step> before;
    std::map<char, std::vector<Step>> onFirstCall;
    int raises;
    std::vector<std::string> calls;
    std::size_t countAfter;
};

// Found by GoogleTest through the argument's namespace, so a failing case is reported by its name.
void PrintTo(const ScriptCase& script, std::ostream* out) {
    *out << script.name;
}

// Actor and Stage refer to each other, which is why Actor::OnRaised is defined only after Stage is
// complete.
class Stage;

class Actor : public Engine::Object {
public:
    Actor(char id, Stage& stage) : id_(id), stage_(stage) {}
    void OnRaised(int raise);

private:
    char id_;
    Stage& stage_;
};

class Stage {
public:
    // All three actors are created, but none is registered: listening starts only with an Add
    // step.
    explicit Stage(const ScriptCase& script) : script_(script) {
        for (char id : {'a', 'b', 'c'}) {
            owned_[id] = std::make_unique<Actor>(id, *this);
            pointers_[id] = owned_[id].get();
        }
    }

    void Run(const Step& step) {
        // The pointer is kept after destruction: Remove compares it and must not read it.
        Actor* actor = pointers_[step.who];
        switch (step.op) {
            case Op::Add:
                event.Add(actor, &Actor::OnRaised);
                break;
            case Op::Remove:
                event.Remove(actor, &Actor::OnRaised);
                break;
            case Op::Destroy:
                // Ends the actor's life without telling the event, which has to notice by itself
                // that the listener is gone.
                owned_[step.who].reset();  // as the end of a frame would
                break;
            case Op::Raise: {
                // A copy: listeners get a reference, and a nested raise increments the counter.
                const int raise = ++raises_;
                event.Invoke(raise);
                break;
            }
            case Op::Clear:
                event.Clear();
                break;
        }
    }

    // The id is marked as having reacted before its steps run. A nested raise that reaches the
    // same listener is therefore only recorded; marked afterwards, a reaction containing Raise
    // would start itself again without end.
    void Called(char id, int raise) {
        calls.push_back(std::string(1, id) + std::to_string(raise));
        if (reacted_.insert(id).second) {
            auto reaction = script_.onFirstCall.find(id);
            if (reaction != script_.onFirstCall.end()) {
                for (const Step& step : reaction->second) {
                    Run(step);
                }
            }
        }
    }

    Event<int> event;
    std::vector<std::string> calls;

private:
    // Held by reference, so the script must outlive the stage.
    const ScriptCase& script_;
    std::map<char, std::unique_ptr<Actor>> owned_;
    std::map<char, Actor*> pointers_;
    std::set<char> reacted_;
    int raises_ = 0;
};

void Actor::OnRaised(int raise) {
    stage_.Called(id_, raise);
}

constexpr Step Add(char who) {
    return {Op::Add, who};
}
constexpr Step Remove(char who) {
    return {Op::Remove, who};
}
constexpr Step Destroy(char who) {
    return {Op::Destroy, who};
}
constexpr Step Raise() {
    return {Op::Raise};
}
constexpr Step Clear() {
    return {Op::Clear};
}

// A nested case traced: a, b and c are registered, and b's first call removes c and raises again.
// The outer raise records a1 and b1, the nested one sees the list without c and records a2 and b2,
// and then the outer raise goes on over its own list and still calls c1. Had c been destroyed and
// not just removed, the outer raise would have skipped it too.
const ScriptCase kScripts[] = {
    {"CallsInOrderOfAdding", {Add('c'), Add('a'), Add('b')}, {}, 1, {"c1", "a1", "b1"}, 3},
    {"AddingTwiceCallsTwice", {Add('a'), Add('b'), Add('a')}, {}, 1, {"a1", "b1", "a1"}, 3},
    {"RemoveRemovesEveryRegistration",
     {Add('a'), Add('b'), Add('a'), Remove('a')},
     {},
     1,
     {"b1"},
     1},
    {"RemovingUnknownListenerChangesNothing", {Add('a'), Remove('b')}, {}, 1, {"a1"}, 1},
    {"RaiseWithNoListenerDoesNothing", {Remove('a')}, {}, 2, {}, 0},
    {"AddedDuringRaiseWaitsForNextRaise",
     {Add('a'), Add('b')},
     {{'a', {Add('c')}}},
     2,
     {"a1", "b1", "a2", "b2", "c2"},
     3},
    {"RemovedSelfDuringRaise",
     {Add('a'), Add('b')},
     {{'a', {Remove('a')}}},
     2,
     {"a1", "b1", "b2"},
     1},
    {"RemovedLaterListenerIsStillCalledByThisRaise",
     {Add('a'), Add('b')},
     {{'a', {Remove('b')}}},
     2,
     {"a1", "b1", "a2"},
     1},
    {"RemovedEarlierListenerDuringRaise",
     {Add('a'), Add('b')},
     {{'b', {Remove('a')}}},
     2,
     {"a1", "b1", "b2"},
     1},
    {"RemovedAndDestroyedDuringRaiseIsSkipped",
     {Add('a'), Add('b'), Add('c')},
     {{'a', {Remove('b'), Destroy('b')}}},
     2,
     {"a1", "c1", "a2", "c2"},
     2},
    {"DestroyedDuringRaiseWithoutRemoveIsSkippedAndDropped",
     {Add('a'), Add('b'), Add('b')},
     {{'a', {Destroy('b')}}},
     2,
     {"a1", "a2"},
     1},
    {"DestroyedBeforeRaiseIsNeverCalled", {Add('a'), Add('b'), Destroy('a')}, {}, 1, {"b1"}, 1},
    {"NestedRaiseSeesListenerAddedBeforeIt",
     {Add('a'), Add('b')},
     {{'a', {Add('c'), Raise()}}},
     1,
     {"a1", "a2", "b2", "c2", "b1"},
     3},
    {"NestedRaiseSkipsRemovedListenerOuterRaiseCallsIt",
     {Add('a'), Add('b'), Add('c')},
     {{'b', {Remove('c'), Raise()}}},
     1,
     {"a1", "b1", "a2", "b2", "c1"},
     2},
    {"DestroyedInNestedRaiseIsSkippedByOuterRaise",
     {Add('a'), Add('b'), Add('c')},
     {{'a', {Raise()}}, {'b', {Destroy('c')}}},
     1,
     {"a1", "a2", "b2", "b1"},
     2},
    {"ClearedDuringRaise", {Add('a'), Add('b')}, {{'a', {Clear()}}}, 2, {"a1", "b1"}, 0},
};

class EventScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(EventScriptTest, CallsExpectedListeners) {
    const ScriptCase& script = GetParam();
    Stage stage(script);
    for (const Step& step : script.before) {
        stage.Run(step);
    }
    // Only outermost raises are counted here; a listener's own Raise takes the next number, which
    // is why one raise can record both a1 and a2.
    for (int i = 0; i < script.raises; ++i) {
        stage.Run(Raise());
    }
    EXPECT_EQ(stage.calls, script.calls);
    EXPECT_EQ(stage.event.Count(), script.countAfter);
    EXPECT_EQ(stage.event.Empty(), script.countAfter == 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EventScriptTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<ScriptCase>& param) {
                             return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Kinds of listener and how each is identified for removal.

// A plain class (no Engine::Object), as game states are.
struct Counter {
    std::vector<std::string>* log;
    std::string name;
    void Take(int v) { log->push_back(name + ".Take" + std::to_string(v)); }
    void Give(int v) { log->push_back(name + ".Give" + std::to_string(v)); }
    // Const and returning a value: the event has to accept such a method and drop the result.
    int Peek(int v) const {
        log->push_back(name + ".Peek" + std::to_string(v));
        return v;
    }
};

struct Base {
    virtual ~Base() = default;
    virtual void Handle(int) = 0;
};

struct Derived : Base {
    std::vector<std::string>* log;
    explicit Derived(std::vector<std::string>* l) : log(l) {}
    void Handle(int v) override { log->push_back("Derived" + std::to_string(v)); }
};

TEST(EventListeners, PlainClassMemberAndConstMemberFunctions) {
    std::vector<std::string> log;
    Counter first{&log, "first"};
    // Being const, this object can only be registered with a const method.
    const Counter frozen{&log, "frozen"};
    Event<int> event;
    event.Add(&first, &Counter::Take);
    event.Add(&first, &Counter::Peek);
    event.Add(&frozen, &Counter::Peek);

    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first.Take1", "first.Peek1", "frozen.Peek1"}));

    log.clear();
    event.Remove(&frozen, &Counter::Peek);
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first.Take2", "first.Peek2"}));
}

TEST(EventListeners, RemoveMatchesObjectAndMethodTogether) {
    std::vector<std::string> log;
    Counter first{&log, "first"};
    Counter second{&log, "second"};
    Event<int> event;
    event.Add(&first, &Counter::Take);
    event.Add(&first, &Counter::Give);  // same signature: told apart by address alone
    event.Add(&first, &Counter::Peek);
    event.Add(&second, &Counter::Take);

    event.Remove(&first, &Counter::Take);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first.Give1", "first.Peek1", "second.Take1"}));
}

TEST(EventListeners, VirtualMemberFunctionDispatchesAndRemoves) {
    std::vector<std::string> log;
    Derived derived(&log);
    Base* base = &derived;
    Event<int> event;
    // Registered through the base class, yet the call has to reach the override, and removal has
    // to match the same base pointer and method.
    event.Add(base, &Base::Handle);
    event.Invoke(1);
    event.Remove(base, &Base::Handle);
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Derived1"}));
    EXPECT_TRUE(event.Empty());
}

// Global because plain functions cannot capture a local log, so the test clears it before use.
std::vector<std::string> freeLog;
void FreeA(int v) {
    freeLog.push_back("A" + std::to_string(v));
}
// Since C++17 noexcept is part of a function's type, so this checks that such a pointer is
// accepted as well.
void FreeB(int v) noexcept {
    freeLog.push_back("B" + std::to_string(v));
}

TEST(EventListeners, FreeFunctionsAreRemovedByPointer) {
    freeLog.clear();
    Event<int> event;
    event.Add(&FreeA);
    event.Add(FreeB);
    event.Add(&FreeA);
    event.Invoke(1);
    // Removes both registrations of FreeA at once, which leaves only B2 for the second raise.
    event.Remove(&FreeA);
    event.Invoke(2);
    event.Remove(FreeB);
    event.Invoke(3);
    EXPECT_EQ(freeLog, (std::vector<std::string>{"A1", "B1", "A1", "B2"}));
    EXPECT_TRUE(event.Empty());
}

TEST(EventListeners, LambdaIsRemovedByItsId) {
    std::vector<std::string> log;
    Event<int> event;
    Event<int> other;
    const auto first = event.Add([&](int v) { log.push_back("first" + std::to_string(v)); });
    const auto second = event.Add([&](int v) { log.push_back("second" + std::to_string(v)); });
    // The first registration in its event, just as first is in the other one, so ids that merely
    // counted within an event would collide here.
    const auto foreign = other.Add([](int) {});
    ASSERT_TRUE(first.Valid());
    ASSERT_NE(first, second);

    event.Remove(foreign);  // an id of another event removes nothing here
    event.Remove(Event<int>::Id{});
    event.Invoke(1);
    event.Remove(first);
    // Removing the same id a second time must do nothing, and in particular must not hit second.
    event.Remove(first);
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "second1", "second2"}));
    EXPECT_EQ(other.Count(), 1u);
}

TEST(EventListeners, RemoveAllRemovesMethodsAndLambdasOfOneOwner) {
    std::vector<std::string> log;
    Counter owner{&log, "owner"};
    Counter other{&log, "other"};
    Event<int> event;
    event.Add(&owner, &Counter::Take);
    // Passing an owner ties the lambda to it, so RemoveAll finds it; the lambda added without an
    // owner below stays.
    event.Add(&owner, [&](int) { log.push_back("owner.lambda"); });
    event.Add(&other, &Counter::Take);
    event.Add([&](int) { log.push_back("free.lambda"); });
    event.Add(&owner, &Counter::Peek);

    event.RemoveAll(&owner);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"other.Take1", "free.lambda"}));
}

class Widget : public Engine::Object {};

TEST(EventListeners, LambdaOwnedByObjectStopsWhenOwnerIsDestroyed) {
    int calls = 0;
    auto widget = std::make_unique<Widget>();
    Event<> event;
    event.Add(widget.get(), [&] { ++calls; });

    // A request to destroy is not yet the end: the listener is still called until the object is
    // really gone.
    widget->Life()->destroyRequested = true;  // still exists until the end of the frame
    event.Invoke();
    EXPECT_EQ(calls, 1);

    // Watches the life block without keeping it alive. Once the widget is gone, only something
    // still holding the block, such as a registration, could stop it from expiring.
    const std::weak_ptr<Engine::LifeBlock> life = widget->Life();
    widget.reset();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.Empty());
    EXPECT_TRUE(life.expired()) << "the raise should have dropped the dead registration";
}

TEST(EventListeners, NullOrEmptyListenersAreRejected) {
    Event<int> event;
    // The casts give the null pointers a type, without which the overload of Add could not be
    // chosen.
    EXPECT_THROW(event.Add(static_cast<Counter*>(nullptr), &Counter::Take), std::invalid_argument);
    EXPECT_THROW(event.Add(static_cast<Counter*>(nullptr), [](int) {}), std::invalid_argument);
    EXPECT_THROW(event.Add(std::function<void(int)>{}), std::invalid_argument);
    EXPECT_THROW(event.Add(static_cast<void (*)(int)>(nullptr)), std::invalid_argument);
    EXPECT_TRUE(event.Empty());
}

// ---------------------------------------------------------------------------------------------
// Arguments, exceptions and re-entrancy across events.

struct Tracked {
    int* copies;
    int* moves;
    // The counters belong to the test and are shared by every copy, so they add up over all
    // instances made from the original.
    Tracked(int* c, int* m) : copies(c), moves(m) {}
    Tracked(const Tracked& other) : copies(other.copies), moves(other.moves) { ++*copies; }
    Tracked(Tracked&& other) noexcept : copies(other.copies), moves(other.moves) { ++*moves; }
    Tracked& operator=(const Tracked&) = delete;
    Tracked& operator=(Tracked&&) = delete;
    ~Tracked() = default;
};

TEST(EventArguments, PassedByConstReferenceAndNeverMoved) {
    int copies = 0;
    int moves = 0;
    const Tracked original(&copies, &moves);
    std::vector<const Tracked*> seen;
    Event<Tracked> event;
    event.Add([&](const Tracked& t) { seen.push_back(&t); });
    // Takes its argument by value between two listeners that take references, so a move out of the
    // argument would show in the third. Its own address in seen is dead after the call and is not
    // compared.
    event.Add([&](Tracked t) { seen.push_back(&t); });
    event.Add([&](const Tracked& t) { seen.push_back(&t); });

    event.Invoke(original);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], &original);
    EXPECT_EQ(seen[2], &original);
    EXPECT_EQ(copies, 1);  // only the by-value listener copies
    EXPECT_EQ(moves, 0);
}

TEST(EventArguments, ReferenceArgumentsReachEveryListener) {
    Event<int&, const std::string&> event;
    event.Add([](int& total, const std::string& word) { total += static_cast<int>(word.size()); });
    event.Add([](int& total, const std::string&) { total *= 10; });
    int total = 1;
    // The literal becomes a temporary string that lives until Invoke returns. The total also
    // proves the order: (1 + 5) * 10 = 60, while the other way round would give 15.
    event.Invoke(total, "lobby");
    EXPECT_EQ(total, 60);
}

TEST(EventExceptions, PropagateToRaiserAndListStaysConsistent) {
    std::vector<std::string> log;
    Event<int> event;
    bool thrown = false;
    event.Add([&](int v) { log.push_back("a" + std::to_string(v)); });
    event.Add([&](int v) {
        log.push_back("thrower" + std::to_string(v));
        if (!thrown) {
            thrown = true;
            // Added right before the throw, so the exception leaves a raise whose list has just
            // changed. The listener must survive that: the count is 4, and it is called last in
            // the next raise.
            event.Add([&](int w) { log.push_back("late" + std::to_string(w)); });
            throw std::runtime_error("listener failed");
        }
    });
    event.Add([&](int v) { log.push_back("b" + std::to_string(v)); });

    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "thrower1"}));
    EXPECT_EQ(event.Count(), 4u);

    log.clear();
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "thrower2", "b2", "late2"}));
}

TEST(EventReentrancy, ListenerChangesAndRaisesAnotherEvent) {
    std::vector<std::string> log;
    Event<int> opened;
    Event<int> closed;
    closed.Add([&](int v) { log.push_back("closed" + std::to_string(v)); });
    opened.Add([&](int v) {
        log.push_back("opened" + std::to_string(v));
        closed.Add([&](int w) { log.push_back("closedLate" + std::to_string(w)); });
        // Only opened is in the middle of a raise, so the listener just added to closed is already
        // on the list when this raise starts.
        closed.Invoke(v * 10);
    });

    opened.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"opened1", "closed10", "closedLate10"}));
}

// The event's owner may be destroyed by one of its listeners; the raise finishes over its
// snapshot without touching the freed event (the sanitizer build checks this).
TEST(EventReentrancy, OwnerDestroyedByListenerDuringRaise) {
    struct Owner {
        Event<> changed;
    };
    std::vector<std::string> log;
    auto owner = std::make_unique<Owner>();
    owner->changed.Add([&] {
        log.push_back("first");
        // Destroys the event that holds this very lambda while it runs, so the raise has to keep
        // the callable alive by itself.
        owner.reset();
    });
    owner->changed.Add([&] { log.push_back("second"); });

    // The raise goes through a plain pointer, as owner is emptied meanwhile. Afterwards raw points
    // to freed memory and must not be used.
    Owner* raw = owner.get();
    raw->changed.Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
