/*
 * Checks in what order the engine runtime calls back into components, systems and coroutine flows,
 * and what happens when those callbacks change the scene around them. Test components append names
 * to one shared vector; a test steps the runtime frame by frame, takes the vector and compares the
 * whole sequence, so a missing, extra or misplaced call fails alike. Destruction has two stages, a
 * mark set at once and a teardown at the end of a frame, so tests run a frame before they look for
 * its callbacks. Frame times are given as plain numbers, which lets clocks and delays be traced by
 * hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/ObjectTemplate.h"
#include "engine/Core/Runtime.h"
#include "engine/Services/Log.h"
#include "engine/Tasks/Tasks.h"

using namespace Engine;

namespace {

// Shared by the recording components and flows below, so entries from different objects keep their
// relative order. The fixture empties it around each of its tests.
std::vector<std::string> calls;

// Writes every lifecycle callback into `calls` as "name.Callback".
class Recorder : public Component {
public:
    std::string tag;
    // A hook runs after its own callback has been recorded, so whatever it triggers appears later
    // in the sequence than the callback itself.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update(float) override { Record("Update", onUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    void Record(const char* what, const std::function<void(Recorder&)>& hook) {
        calls.push_back(Name(what));
        if (hook) {
            // Assigning to the member from inside the hook would destroy the callable, captures
            // included, while it is still executing. The local copy keeps it alive until the call
            // returns.
            auto run = hook;  // the hook may replace itself
            run(*this);
        }
    }
    std::string Name(const char* what) const {
        // Worked out at call time, so a tag set later changes the names of later entries but not
        // of those already recorded.
        return (tag.empty() ? GetGameObject().Name() : tag) + "." + what;
    }
};

// Recorder whose tag is known before Awake runs: set through the object name.
Recorder& AddRecorder(GameObject& object) {
    // On an active object in a loaded scene, Awake and OnEnable run before this returns. A tag or
    // hook set on the result therefore misses those two callbacks; tests that need a clean start
    // call Take() afterwards.
    return object.AddComponent<Recorder>();
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    void TearDown() override { calls.clear(); }
    // Swapping leaves `calls` empty, so an expectation covers just what happened since the
    // previous Take(). Calling it without using the result discards the setup noise.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    Runtime runtime;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(RuntimeTest, LifecycleOfOneComponentInOrder) {
    GameObject& a = runtime.CreateObject("a");
    Recorder& recorder = AddRecorder(a);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));

    // Start is not part of adding the component: it waits for the next frame and comes right
    // before the first Update. The second frame shows that it is not repeated.
    runtime.RunFrame(0.016);
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update"}));
    runtime.RunFrame(0.016);
    EXPECT_EQ(Take(), (Calls{"a.Update"}));

    Ref<Recorder> handle(&recorder);
    runtime.Destroy(a);
    EXPECT_TRUE(handle);  // still there until the end of the frame
    EXPECT_TRUE(handle->IsBeingDestroyed());
    // The mark set by Destroy already keeps Update out of this frame; the teardown at its end then
    // empties the handle. After that Get() gives null, while the arrow operator throws instead of
    // handing out a dead pointer.
    runtime.RunFrame(0.016);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_THROW((void)handle->Enabled(), EmptyHandleError);
}

TEST_F(RuntimeTest, ActivationThroughTheHierarchy) {
    GameObject& parent = runtime.CreateObject("parent");
    GameObject& child = runtime.CreateObject("child", &parent);
    GameObject& grandchild = runtime.CreateObject("grandchild", &child);
    AddRecorder(parent);
    AddRecorder(child);
    AddRecorder(grandchild);
    runtime.RunFrame(0.016);
    Take();

    parent.SetActive(false);
    // Switching off runs from the deepest object upwards, switching on from the top down, so a
    // child's callbacks run while its parent is still enabled.
    EXPECT_EQ(Take(), (Calls{"grandchild.OnDisable", "child.OnDisable", "parent.OnDisable"}));
    // The child's own flag is separate from its effective state: it stays true although the
    // inactive parent makes the child inactive.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    // A child switched off on its own stays off when the parent comes back.
    child.SetActive(false);
    // The child was already off through its parent, so clearing its own flag changes nothing
    // effective and fires no callback.
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"parent.OnEnable"}));
    child.SetActive(true);
    // The grandchild's own flag was not touched, so it comes back along with the child that was
    // holding it off.
    EXPECT_EQ(Take(), (Calls{"child.OnEnable", "grandchild.OnEnable"}));

    runtime.RunFrame(0.016);
    EXPECT_EQ(Take(), (Calls{"parent.Update", "child.Update", "grandchild.Update"}));
}

TEST_F(RuntimeTest, ComponentSwitchedOffGetsNoFrameCallbacksAndStartsOnce) {
    GameObject& a = runtime.CreateObject("a");
    Recorder& recorder = AddRecorder(a);
    // This switches the component alone and leaves its object active. Awake and OnEnable have
    // already run by now, hence the OnDisable after them.
    recorder.SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    EXPECT_FALSE(recorder.IsActiveAndEnabled());

    runtime.RunFrame(0.016);
    EXPECT_TRUE(Take().empty());  // neither Start nor Update while off

    recorder.SetEnabled(true);
    runtime.RunFrame(0.016);
    // Off and on again between two frames gives a matching OnDisable and OnEnable, but no second
    // Start.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    runtime.RunFrame(0.016);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable",
                             "a.Update"}));
}

TEST_F(RuntimeTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
    GameObject& a = runtime.CreateObject("a");
    // Must come before the component is added; on an active object Awake would run during the add.
    a.SetActive(false);
    AddRecorder(a);
    runtime.RunFrame(0.016);
    EXPECT_TRUE(Take().empty());

    a.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));

    // Destroyed without ever waking: no callbacks at all.
    GameObject& b = runtime.CreateObject("b");
    b.SetActive(false);
    AddRecorder(b);
    runtime.Destroy(b);
    runtime.RunFrame(0.016);
    // The frame that removes b is also the first one for a after its activation, so a's Start and
    // Update are the whole record.
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update"}));
}

TEST_F(RuntimeTest, ObjectsCreatedAndDestroyedDuringAFrame) {
    GameObject& spawner = runtime.CreateObject("spawner");
    GameObject& victim = runtime.CreateObject("victim");
    AddRecorder(victim);
    // Updates follow the order in which the recorders were added, not the order of their objects:
    // the spawner object is older, but the victim's recorder comes first.
    Recorder& spawn = AddRecorder(spawner);
    runtime.RunFrame(0.016);
    Take();

    Ref<GameObject> victimHandle(&victim);
    bool sawVictimDuringFrame = false;
    spawn.onUpdate = [&](Recorder& self) {
        // Makes the hook one-shot; otherwise the next frame would create another object and
        // dereference a handle that is empty by then.
        self.onUpdate = nullptr;
        // Awake and OnEnable of the newborn run nested inside the spawner's Update, which puts
        // them directly after "spawner.Update" in the record.
        AddRecorder(runtime.CreateObject("born"));
        runtime.Destroy(*victimHandle);
        sawVictimDuringFrame = victimHandle && victimHandle->IsBeingDestroyed();
    };
    // The spawner was made after the victim, so its Update runs second: the victim had its
    // Update already; the newborn gets none in the frame it was made.
    runtime.RunFrame(0.016);
    EXPECT_EQ(Take(), (Calls{"victim.Update", "spawner.Update", "born.Awake", "born.OnEnable",
                             "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_TRUE(sawVictimDuringFrame);
    EXPECT_FALSE(victimHandle);

    runtime.RunFrame(0.016);
    // Pending Starts run in a step of their own ahead of the Updates, so the newborn starts before
    // the older spawner updates, yet updates after it.
    EXPECT_EQ(Take(), (Calls{"born.Start", "spawner.Update", "born.Update"}));
}

TEST_F(RuntimeTest, DestroyedBeforeItsUpdateIsNotUpdated) {
    GameObject& killer = runtime.CreateObject("killer");
    GameObject& victim = runtime.CreateObject("victim");
    // Added first so that its Update runs first; the victim is then marked before its own turn
    // comes in the same frame.
    Recorder& k = AddRecorder(killer);
    AddRecorder(victim);
    runtime.RunFrame(0.016);
    Take();
    k.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        runtime.Destroy(victim);
    };
    runtime.RunFrame(0.016);
    // The mark is enough to skip the victim's Update, while its teardown still waits for the end
    // of the frame.
    EXPECT_EQ(Take(), (Calls{"killer.Update", "victim.OnDisable", "victim.OnDestroy"}));
}

TEST_F(RuntimeTest, DestroyingATreeDisablesAndDestroysChildrenFirst) {
    GameObject& root = runtime.CreateObject("root");
    GameObject& child = runtime.CreateObject("child", &root);
    AddRecorder(root);
    AddRecorder(child);
    Ref<GameObject> childHandle(&child);
    Take();
    runtime.Destroy(root);
    // Marking the root marks its descendants at once, before a frame has run.
    EXPECT_TRUE(childHandle->IsBeingDestroyed());
    runtime.RunFrame(0.016);
    // Teardown makes two passes, each children first: the whole tree is disabled before anything
    // in it is destroyed. No Start appears because the objects were marked before their first
    // frame.
    EXPECT_EQ(Take(),
              (Calls{"child.OnDisable", "root.OnDisable", "child.OnDestroy", "root.OnDestroy"}));
    EXPECT_FALSE(childHandle);
}

TEST_F(RuntimeTest, DestroyingOneComponentLeavesTheObject) {
    GameObject& a = runtime.CreateObject("a");
    Recorder& first = AddRecorder(a);
    first.tag = "first";
    Recorder& second = AddRecorder(a);
    second.tag = "second";
    Take();
    runtime.Destroy(first);
    runtime.RunFrame(0.016);
    // The remaining component gets its normal first frame, and the marked one is torn down after
    // it without having started.
    EXPECT_EQ(Take(),
              (Calls{"second.Start", "second.Update", "first.OnDisable", "first.OnDestroy"}));
    // The transform is not part of this count: one Recorder is left and the result is 1.
    EXPECT_EQ(a.ComponentCount(), 1u);
    EXPECT_EQ(a.GetComponent<Recorder>(), &second);
}

TEST_F(RuntimeTest, CallbacksMayChangeActivationWhileItPropagates) {
    GameObject& parent = runtime.CreateObject("parent");
    GameObject& child = runtime.CreateObject("child", &parent);
    AddRecorder(child);
    Recorder& p = AddRecorder(parent);
    // The child goes off with its parent here but keeps its own flag set, so without the hook
    // below it would be switched on again by the walk.
    parent.SetActive(false);
    Take();

    // Re-activating the parent switches the child off from the parent's OnEnable, before the
    // walk reaches it: the child must end up off and never see OnEnable.
    p.onEnable = [&](Recorder&) { child.SetActive(false); };
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"parent.OnEnable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());

    // A disable callback that turns its own object back on: the object ends up active.
    p.onEnable = nullptr;
    p.onDisable = [&](Recorder& self) {
        // Cleared first, so the hook acts on this one switch-off and not on later ones.
        self.onDisable = nullptr;
        parent.SetActive(true);
    };
    parent.SetActive(false);
    EXPECT_TRUE(parent.ActiveInHierarchy());
    // The child stays silent in both directions because its own flag is still off from the first
    // half of the test.
    EXPECT_EQ(Take(), (Calls{"parent.OnDisable", "parent.OnEnable"}));
}

TEST_F(RuntimeTest, ReparentingDuringAWalkIsDeferredUntilItEnds) {
    GameObject& a = runtime.CreateObject("a");
    GameObject& b = runtime.CreateObject("b");
    GameObject& moved = runtime.CreateObject("moved", &a);
    Recorder& ra = AddRecorder(a);
    // A value that cannot be a real count here, so the test also fails if the callback does not
    // run.
    std::size_t childrenSeenInCallback = 99;
    ra.onDisable = [&](Recorder&) {
        // The request is accepted but the move is held back, since changing a child list while it
        // is being walked would disturb the walk.
        moved.SetParent(&b);
        childrenSeenInCallback = a.ChildCount();
    };
    a.SetActive(false);
    EXPECT_EQ(childrenSeenInCallback, 1u);  // not yet moved inside the walk
    EXPECT_EQ(moved.Parent(), &b);          // moved once the walk ended
    // The object lost its effective active state with a and regains it under b, which is active.
    EXPECT_TRUE(moved.ActiveInHierarchy());
    EXPECT_EQ(a.ChildCount(), 0u);
}

TEST_F(RuntimeTest, ParentingUnderOwnDescendantIsRefused) {
    LogCapture log;
    GameObject& a = runtime.CreateObject("a");
    GameObject& b = runtime.CreateObject("b", &a);
    a.SetParent(&b);
    // The refusal leaves both links as they were and reports through the log instead of throwing.
    // Accepting the move would close a cycle, and a walk up the parents would not end.
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "cannot move 'a' under 'b': it is that object or one of its ancestors"}));
}

TEST_F(RuntimeTest, ReparentingKeepsOrResetsWorldPlacement) {
    GameObject& parent = runtime.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& kept = runtime.CreateObject("kept");
    GameObject& reset = runtime.CreateObject("reset");
    kept.GetTransform().SetPosition({1, 2, 3});
    reset.GetTransform().SetPosition({1, 2, 3});
    // With true the world position is kept and the local one is recomputed: world x stays 1 under
    // a parent at x 10, so local x becomes -9.
    kept.SetParent(&parent, true);
    // With false the local values are kept and now count from the parent: local x 1 under a parent
    // at x 10 gives world x 11.
    reset.SetParent(&parent, false);
    EXPECT_TRUE(ApproxEqual(kept.GetTransform().Position(), Vector3{1, 2, 3}));
    EXPECT_TRUE(ApproxEqual(reset.GetTransform().Position(), Vector3{11, 2, 3}));
    EXPECT_TRUE(ApproxEqual(reset.GetTransform().LocalPosition(), Vector3{1, 2, 3}));
}

namespace {

class Base : public Component {};
// Lets the lookup tests ask for the base type and expect the derived object.
class Derived : public Base {};

}  // namespace

TEST_F(RuntimeTest, LookupFindsInactiveObjectsAndDerivedTypesInLoadOrder) {
    Scene& first = runtime.CreateScene("first");
    Scene& second = runtime.CreateScene("second");
    GameObject& late = runtime.CreateObject("late", second);
    Derived& inSecond = late.AddComponent<Derived>();
    // The first scene is still empty, so the search goes on to the second one.
    EXPECT_EQ(runtime.FindFirstObjectOfType<Base>(), &inSecond);

    GameObject& hidden = runtime.CreateObject("hidden", first);
    hidden.SetActive(false);
    // Active by its own flag but inactive through its parent; the lookups below must find it all
    // the same.
    GameObject& nested = runtime.CreateObject("nested", &hidden);
    Derived& inFirst = nested.AddComponent<Derived>();
    // Scene order outranks age: this component was added later, but its scene was created first.
    EXPECT_EQ(runtime.FindFirstObjectOfType<Base>(), &inFirst);
    EXPECT_EQ(runtime.FindFirstObjectOfType<Derived>(), &inFirst);
    EXPECT_EQ(runtime.FindFirstObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(runtime.FindObjectsOfType<Base>().size(), 2u);
    EXPECT_EQ(hidden.Find("nested"), &nested);
    EXPECT_EQ(runtime.FindObject("nested"), &nested);
    EXPECT_EQ(nested.GetComponent<Component>(), &inFirst);
}

// What a cached "not found" relies on: every way something can appear counts as an addition,
// and what happens every frame without adding anything does not.
TEST_F(RuntimeTest, AdditionsAreCountedAndNothingElseIs) {
    GameObject& holder = runtime.CreateObject("holder");
    GameObject& other = runtime.CreateObject("other");
    GameObject& doomed = runtime.CreateObject("doomed");
    ObjectTemplate copied("copied");
    copied.Root().AddComponent<Base>();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool adds;
    };
    // The cases run in this order on one runtime, so each starts from what the earlier ones left
    // behind.
    const std::vector<Case> cases = {
        {"a scene made", [&] { runtime.CreateScene("more"); }, true},
        {"an object made", [&] { runtime.CreateObject("made"); }, true},
        {"a component added", [&] { holder.AddComponent<Base>(); }, true},
        {"a template instanced", [&] { runtime.Instantiate(copied.Root()); }, true},
        {"an object moved", [&] { other.SetParent(&holder); }, true},
        {"a frame run", [&] { runtime.RunFrame(1.0 / 60); }, false},
        {"an object switched off and on",
         [&] {
             holder.SetActive(false);
             holder.SetActive(true);
         },
         false},
        {"an object destroyed",
         [&] {
             runtime.Destroy(doomed);
             // Destroy just marks the object; the frame brings the actual removal inside the
             // measured change.
             runtime.RunFrame(1.0 / 60);
         },
         false},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = runtime.Additions().Generation();
        c.change();
        // Compared for a difference rather than a step of one, so a change that adds several
        // things at once passes too.
        EXPECT_EQ(runtime.Additions().Generation() != before, c.adds) << c.what;
    }
}

// A miss is re-checked against what was added since it, not against every object: only a
// matching component still there counts, and a record too short to tell counts as one.
TEST_F(RuntimeTest, AdditionsTellWhetherAMatchingComponentCameSince) {
    constexpr auto isDerived = [](const Component& c) {
        return dynamic_cast<const Derived*>(&c) != nullptr;
    };
    const AdditionLog& log = runtime.Additions();
    const std::uint64_t start = log.Generation();
    runtime.CreateObject("plain").AddComponent<Base>();
    runtime.CreateScene("more");
    // The object, the component and the scene are all in the record, but none is a matching
    // component, so the earlier miss still holds.
    EXPECT_FALSE(log.MayHaveAddedSince(start, isDerived));

    ObjectTemplate copied("copied");
    copied.Root().AddComponent<Derived>();
    GameObject& copy = runtime.Instantiate(copied.Root());  // inside a placed object counts too
    EXPECT_TRUE(log.MayHaveAddedSince(start, isDerived));
    const std::uint64_t afterCopy = log.Generation();
    // Asking from a later point leaves out the copy, although it is still alive.
    EXPECT_FALSE(log.MayHaveAddedSince(afterCopy, isDerived));

    runtime.Destroy(copy);
    runtime.RunFrame(1.0 / 60);
    // The same starting point gave true a moment ago. An addition counts while its component still
    // exists, so the answer can go back to false.
    EXPECT_FALSE(log.MayHaveAddedSince(start, isDerived)) << "a destroyed one is not there";

    const std::uint64_t beforeMany = log.Generation();
    GameObject& many = runtime.CreateObject("many");
    // Adds far more entries than the record holds. The true below is then the cautious answer,
    // since no component added here matches.
    for (int i = 0; i < 10000; ++i) {
        many.AddComponent<Base>();
    }
    EXPECT_TRUE(log.MayHaveAddedSince(beforeMany, isDerived))
        << "the record no longer reaches back";
    // The ten latest additions are still on record and all of type Base, so a definite no is
    // possible again.
    EXPECT_FALSE(log.MayHaveAddedSince(log.Generation() - 10, isDerived));
}

TEST(TypeNames, AreNamespaceQualifiedAndDistinguishExactTypes) {
    EXPECT_EQ(TypeName<Engine::GameObject>(), "Engine::GameObject");
    EXPECT_EQ(TypeName<Derived>(), "(anonymous namespace)::Derived");
    Derived derived;
    const Component& asComponent = derived;
    // The type comes from the object itself, not from the static type of the reference, and
    // differs from that of its base class.
    EXPECT_EQ(TypeOf(asComponent), TypeOf<Derived>());
    EXPECT_NE(TypeOf(asComponent), TypeOf<Base>());
}

TEST_F(RuntimeTest, SceneObjectsWaitForTheirSceneToFinishLoading) {
    // The last argument leaves the scene in its loading state. It can already be found by its
    // number, 3, but its objects get no callbacks until FinishLoading.
    Scene& scene = runtime.CreateScene("level", 3, false);
    GameObject& a = runtime.CreateObject("a", scene);
    AddRecorder(a);
    runtime.RunFrame(0.016);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(runtime.FindScene(3), &scene);
    runtime.FinishLoading(scene);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));

    Ref<GameObject> handle(&a);
    // The objects are marked here; after the next frame both they and the scene are gone from
    // lookups.
    runtime.UnloadScene(scene);
    runtime.RunFrame(0.016);
    // Marked for destruction at once, so it never starts.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(runtime.FindScene(3), nullptr);
}

TEST(FrameClock, ClampsTheFrameTimeToAThirdOfASecond) {
    Runtime runtime;
    struct Case {
        double elapsed;
        float expected;
    };
    // Values up to a third of a second pass unchanged, longer ones are cut to it, and a negative
    // one becomes zero.
    const Case cases[] = {{0.016, 0.016f},    {0.3, 0.3f},         {1.0 / 3.0, 1.0f / 3.0f},
                          {0.5, 1.0f / 3.0f}, {30.0, 1.0f / 3.0f}, {-1.0, 0.0f}};
    double total = 0.0;
    for (const Case& c : cases) {
        runtime.RunFrame(c.elapsed);
        EXPECT_FLOAT_EQ(runtime.GetClock().DeltaTime(), c.expected) << c.elapsed;
        total += c.expected;
    }
    // The clock adds up the clamped times, not the given ones: 0.016 + 0.3 + three times 1/3 + 0 =
    // 1.316 seconds.
    EXPECT_NEAR(runtime.GetClock().Time(), total, 1e-6);
    // The frame of zero length counts as well, which makes six.
    EXPECT_EQ(runtime.GetClock().FrameCount(), std::size(cases));
}

struct LastFrameCase {
    const char* name;
    // Zero switches this limit off, and the same goes for the limit in seconds. If both are set,
    // the one reached first ends the loop.
    std::uint64_t maxFrames;
    double maxSeconds;
    double step;
    std::uint64_t last;  // the frame the loop ends after
};

class FrameLoopLastFrameTest : public ::testing::TestWithParam<LastFrameCase> {};

// A headless run draws only its last frame for its closing screenshot: the loop must foresee
// that frame, and no other, from inside it.
TEST_P(FrameLoopLastFrameTest, ForeseesTheFrameItsLimitEndsAfter) {
    const LastFrameCase& c = GetParam();
    Runtime runtime;
    FrameLoop loop(runtime);
    std::vector<std::uint64_t> foreseen;
    // Runs inside the frame, where the clock already counts the current frame, so the number noted
    // can be compared directly with what Run returns.
    runtime.AddSystem(FramePhase::AfterRender, [&](float) {
        if (loop.EndsAfterThisFrame()) {
            foreseen.push_back(runtime.GetClock().FrameCount());
        }
    });
    FrameLoopOptions options;
    options.maxFrames = c.maxFrames;
    options.maxSeconds = c.maxSeconds;
    options.fixedStep = c.step;
    EXPECT_EQ(loop.Run(options), c.last);
    // Comparing the whole list also catches a forecast that comes too early or more than once.
    EXPECT_EQ(foreseen, std::vector<std::uint64_t>{c.last});
}

// 0.25 s in steps of 0.1 s ends after frame 3, because 0.2 is still short and 0.3 is past it.
// Neither 1/60 nor 0.1 is exact in binary, so the cases that land right on their limit show that
// rounding adds no extra frame.
INSTANTIATE_TEST_SUITE_P(Limits, FrameLoopLastFrameTest,
                         ::testing::Values(LastFrameCase{"Frames", 5, 0.0, 0.1, 5},
                                           LastFrameCase{"Seconds", 0, 0.5, 1.0 / 60.0, 30},
                                           LastFrameCase{"SecondsOnAStep", 0, 0.3, 0.1, 3},
                                           LastFrameCase{"FramesBeforeSeconds", 4, 10.0, 0.1, 4},
                                           LastFrameCase{"SecondsBeforeFrames", 100, 0.25, 0.1, 3}),
                         [](const ::testing::TestParamInfo<LastFrameCase>& param) {
                             // The text becomes part of the test's name, so it must be unique and
                             // limited to letters, digits and underscores.
                             return std::string(param.param.name);
                         });

namespace {

class PhaseProbe : public Component {
protected:
    void Start() override { calls.push_back("Start"); }
    void Update(float) override { calls.push_back("Update"); }
    void LateUpdate(float) override {
        calls.push_back("LateUpdate");
        // Requested in LateUpdate so that the destruction step of the same frame has something to
        // do and shows up in the record.
        Destroy(*this);
    }
    void OnDestroy() override { calls.push_back("OnDestroy"); }
};

Task<void> OneFrameLater() {
    co_await NextFrame();
    calls.push_back("Flow");
}

}  // namespace

// Systems are added in reverse order to show that the step decides, not the order of adding.
TEST_F(RuntimeTest, OneFrameRunsItsStepsInOrder) {
    runtime.CreateObject("probe").AddComponent<PhaseProbe>();
    // The flow starts with the call and stops at its first wait. The coming frame resumes it in
    // the task step, between scene loading and tweens.
    Task<void> flow = OneFrameLater();
    const std::pair<FramePhase, const char*> systems[] = {
        {FramePhase::AfterRender, "AfterRender"},
        {FramePhase::Render, "Render"},
        {FramePhase::Tweens, "Tweens"},
        {FramePhase::SceneLoading, "SceneLoading"},
        {FramePhase::Input, "Input"}};
    for (const auto& [phase, name] : systems) {
        runtime.AddSystem(phase, [label = std::string(name)](float) { calls.push_back(label); });
    }
    runtime.RunFrame(0.016);
    EXPECT_EQ(Take(), (Calls{"Input", "Start", "Update", "SceneLoading", "Flow", "Tweens",
                             "LateUpdate", "Render", "AfterRender", "OnDestroy"}));
}

TEST_F(RuntimeTest, TheRuntimesOwnStepsTakeNoSystems) {
    for (FramePhase phase : {FramePhase::Start, FramePhase::Update, FramePhase::Tasks,
                             FramePhase::LateUpdate, FramePhase::Destruction}) {
        EXPECT_THROW(runtime.AddSystem(phase, [](float) {}), std::invalid_argument);
    }
    // Input does take systems, so here it is the empty function that is refused.
    EXPECT_THROW(runtime.AddSystem(FramePhase::Input, nullptr), std::invalid_argument);
}

TEST_F(RuntimeTest, ASystemMayRemoveItselfWhileRunning) {
    Runtime::SystemId id = 0;
    int runs = 0;
    // The system captures id by reference because its value is known only once AddSystem has
    // returned.
    id = runtime.AddSystem(FramePhase::SceneLoading, [&](float) {
        ++runs;
        runtime.RemoveSystem(id);
    });
    runtime.RunFrame(0.016);
    // The second frame proves the removal: with the system still in place the count would be 2.
    runtime.RunFrame(0.016);
    EXPECT_EQ(runs, 1);
}

namespace {

// A component with a flow of its own, as game components write them.
class Waiter : public Component {
public:
    int steps = 0;
    Task<void> WaitTwiceAsync() {
        // Counts milliseconds of engine time. If the component is destroyed during the wait, the
        // await throws, so the code after it does not touch `steps` on a dead object.
        co_await Delay(100);
        ++steps;
        co_await Delay(100);
        ++steps;
    }
};

// Takes the task by value, so it lives as long as this flow. The outcome is held by reference and
// must outlive the flow; it stays empty while the task is pending.
Task<void> AwaitAndRecord(Task<void> task, std::string& outcome) {
    try {
        co_await task;
        outcome = "completed";
    } catch (const TaskCanceledError&) {
        outcome = "canceled";
    }
}

}  // namespace

TEST(RuntimeTasks, FlowsCountTheEngineClockAndEndWithTheirOwner) {
    Runtime runtime;
    Waiter& waiter = runtime.CreateObject("waiter").AddComponent<Waiter>();
    std::string outcome;
    Task<void> watcher = AwaitAndRecord(waiter.WaitTwiceAsync(), outcome);

    // Five frames of 25 ms reach 125 ms: the first delay of 100 ms is over.
    for (int i = 0; i < 5; ++i) {
        runtime.RunFrame(0.025);
    }
    EXPECT_EQ(waiter.steps, 1);

    // The second delay is pending now, so the cancellation reaches the flow in the middle of a
    // wait.
    runtime.Destroy(waiter.GetGameObject());
    runtime.RunFrame(0.025);
    // Another 250 ms, more than the second delay needs: had the flow survived its owner, the
    // outcome would be "completed".
    for (int i = 0; i < 10; ++i) {
        runtime.RunFrame(0.025);
    }
    EXPECT_EQ(outcome, "canceled");
    EXPECT_TRUE(watcher.IsCompleted());
}

TEST(RuntimeTasks, AStallDoesNotFireEveryTimerAtOnce) {
    Runtime runtime;
    Waiter& waiter = runtime.CreateObject("waiter").AddComponent<Waiter>();
    Task<void> flow = waiter.WaitTwiceAsync();
    runtime.RunFrame(10.0);  // clamped to a third of a second: only the first delay is over
    EXPECT_EQ(waiter.steps, 1);
    runtime.RunFrame(0.016);
    EXPECT_EQ(waiter.steps, 1);  // the second delay began at the first one's resumption
    // The second delay began at about 333 ms and ends at about 433. The clock stood at 349 after
    // the previous frame and reaches 449 here.
    runtime.RunFrame(0.1);
    EXPECT_EQ(waiter.steps, 2);
    EXPECT_TRUE(flow.IsCompleted());
}
