/*
 * Runs the game's interface pieces in a loaded scene: popups and the waits on them, the skeleton
 * button, input blocking, the tutorial highlight and the upgrade effect pool. The fixture gives
 * each test a fresh world; a test typically starts an action, moves time on by whole frames with
 * Step and then reads the state. Calls that return a task do part of their work at once, and when
 * a fade or pop-in ends in one frame, the flow awaiting it goes on only in the next. The frame
 * counts rest on this, so a changed step or duration means recounting them. Several tests run a
 * whole table of cases in one world, so a case must clear what the one before it left.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/Screen.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/TrackEntry.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/SkeletonGraphic.h"
#include "game/Gameplay/Tutorials/ElementHighlightController.h"
#include "game/Gameplay/UpgradePoolAnimation.h"
#include "game/Utils/EventBlocker/EventSystemIntreruption.h"
#include "game/Utils/PopupBase.h"
#include "game/Utils/SkeletonButton.h"
#include "tests/TestWorld.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::Tutorials::CoordinationSpace;
using Gameplay::Tutorials::ElementHighlightController;
using Utils::PopupBase;

// A power of two: four frames are one fade of the popup (0.5 s), 1.6 frames a pop-in (0.2 s).
constexpr double kStep = 0.125;

// scenes/interface.json: a 540 x 960 picture under a canvas of the same reference size (one
// unit per pixel) with a popup, a late popup, a skeleton button, the tutorial's highlight and an
// effect pool of two graphics. Its skeleton (skeletons/button.json) has one bone, the skins the
// button switches between, a looping idle, a short hold and a half-second effect.
class InterfaceTest : public ::testing::Test {
protected:
    // The frame after loading lets the scene settle: by the time a test begins, the popup is
    // already inactive with alpha 0. Lookups by name also find inactive objects, which the tests
    // need for the hidden popups and effects.
    InterfaceTest() {
        world_.LoadScene("scenes/interface.json");
        popup_ = &Get<PopupBase>("Popup");
        group_ = &Get<Engine::CanvasGroup>("Popup");
        world_.Step(1);
    }

    GameObject& Object(const char* name) { return world_.Object(name); }
    template <class T>
    T& Get(const char* name) {
        return world_.Get<T>(name);
    }
    void Tap(Vector2 at) { world_.Tap(at); }
    // Reads track 0 only. With nothing playing there the answer is "", so a comparison with an
    // animation name fails instead of following a null entry.
    std::string Playing(const char* name) {
        auto entry = Get<Engine::SkeletonGraphic>(name).GetAnimationState()->GetCurrent(0);
        return entry ? entry->AnimationName() : "";
    }

    // Must stay above log_ and input_: members are initialised in the order of their declaration,
    // and those two refer into this world. The screen size puts the middle of the picture at (270,
    // 480), the point that the button test taps.
    HotelTests::TestWorld world_{HotelTests::TestWorld::Options().Step(kStep).Screen(540, 960)};
    Engine::LogCapture& log_ = world_.Log();
    Engine::Input& input_ = world_.Input();
    // Both pointers stay null until the constructor body has loaded the scene. The world owns what
    // they point to.
    PopupBase* popup_ = nullptr;
    Engine::CanvasGroup* group_ = nullptr;
};

// --- Popups ---------------------------------------------------------------------------------

TEST_F(InterfaceTest, PopupStartsHiddenAndFadesInTakingInputFromTheStart) {
    EXPECT_FALSE(popup_->GetGameObject().ActiveSelf());
    EXPECT_EQ(group_->Alpha(), 0.0f);
    // No frame runs between this call and the three checks below, so they pin down what ShowAsync
    // does before its first wait.
    Engine::Task<void> shown = popup_->ShowAsync();
    EXPECT_TRUE(popup_->GetGameObject().ActiveSelf());
    EXPECT_TRUE(group_->Interactable());
    EXPECT_TRUE(group_->BlocksRaycasts());
    // Two frames are 0.25 s of the 0.5 s fade. Only the bounds are checked, so the test does not
    // depend on the shape of the fade.
    world_.Step(2);
    EXPECT_GT(group_->Alpha(), 0.0f);
    EXPECT_LT(group_->Alpha(), 1.0f);
    world_.Step(2);
    EXPECT_EQ(group_->Alpha(), 1.0f);
    EXPECT_FALSE(shown.IsCompleted());  // its flow goes on in the next frame
    world_.Step(1);
    EXPECT_TRUE(shown.IsCompleted());
}

TEST_F(InterfaceTest, APopupPlacedInactiveWakesInItsFirstShowingAndStaysShown) {
    auto& late = Get<PopupBase>("Late Popup");
    late.Show();
    // Four frames of fade and one for the flow after it. If waking up hid the popup again, it
    // would be inactive here.
    world_.Step(5);
    EXPECT_TRUE(late.GetGameObject().ActiveSelf());
    EXPECT_EQ(Get<Engine::CanvasGroup>("Late Popup").Alpha(), 1.0f);
}

TEST_F(InterfaceTest, AFadeCutShortByTheOtherJumpsAndTheCloseWinsOnlyWhenItEnds) {
    // Close while fading in: jumps to 1 and fades out to hidden.
    popup_->Show();
    // Halfway through the fade-in alpha is still below 1, so the 1 read straight after CloseAsync
    // can only come from the jump.
    world_.Step(2);
    Engine::Task<void> closed = popup_->CloseAsync();
    EXPECT_EQ(group_->Alpha(), 1.0f);
    EXPECT_FALSE(group_->Interactable());
    // Four frames fade out and the fifth lets the flow finish, which completes the task.
    world_.Step(5);
    EXPECT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(popup_->GetGameObject().ActiveSelf());

    // Show while fading out: jumps to 0, fades in, and the stopped close never hides it.
    popup_->Show();
    // Just long enough to reach full alpha, so this close starts from a fully shown popup and is
    // half done two frames later.
    world_.Step(4);
    Engine::Task<void> stopped = popup_->CloseAsync();
    world_.Step(2);
    Engine::Task<void> shown = popup_->ShowAsync();
    EXPECT_EQ(group_->Alpha(), 0.0f);
    // The fade-in needs five frames with its flow. Six also outlast the two frames of fade that
    // the stopped close had left, so a close still running would have hidden the popup by now. The
    // stopped task must complete all the same, or a caller awaiting it would never go on.
    world_.Step(6);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(stopped.IsCompleted());
    EXPECT_TRUE(popup_->GetGameObject().ActiveSelf());
    EXPECT_EQ(group_->Alpha(), 1.0f);
}

TEST_F(InterfaceTest, ReleaseCountsOnlyOutsideAFade) {
    struct Case {
        const char* name;
        int framesBeforeRelease;  // after ShowAsync; the fade-in takes 4
        bool released;            // HandleReleaseAsync done one frame after Release
    };
    // With 2 frames the release comes at 0.25 s of the 0.5 s fade and is dropped. With 4 the fade
    // has just reached its end and the release counts, although the task of ShowAsync completes
    // only one frame later.
    const Case cases[] = {
        {"at the start of the fade-in", 0, false},
        {"during the fade-in", 2, false},
        {"after the fade-in", 4, true},
        {"long after", 10, true},
    };
    for (const Case& c : cases) {
        // A case whose release was dropped leaves its wait pending. The forced close ends that
        // wait and hides the popup, so that the next case starts afresh.
        popup_->ForceClose();
        world_.Step(1);
        popup_->Show();
        Engine::Task<void> release = popup_->HandleReleaseAsync();
        world_.Step(c.framesBeforeRelease);
        popup_->Release();
        world_.Step(1);
        EXPECT_EQ(release.IsCompleted(), c.released) << c.name;
        // Another second passes before the second look: a release dropped during the fade must not
        // be kept and delivered once the fade is over.
        world_.Step(8);
        EXPECT_EQ(release.IsCompleted(), c.released) << c.name << ", later";
    }
}

TEST_F(InterfaceTest, BackKeyReleasesTheTopmostOpenPanelOnly) {
    using Engine::KeyCode;
    auto& late = Get<PopupBase>("Late Popup");  // later on the same canvas: drawn on top
    auto& blocker = *Utils::EventBlocker::EventSystemIntreruption::Instance();
    struct Case {
        const char* name;
        bool showPopup;
        bool showLate;
        bool closeLate;  // the top one fades out before the key
        KeyCode key;
        bool blocked;
        bool popupReleased;
        bool lateReleased;
    };
    const Case cases[] = {
        {"Escape, one panel", true, false, false, KeyCode::Escape, false, true, false},
        {"back key, one panel", true, false, false, KeyCode::Back, false, true, false},
        {"two panels: the top one", true, true, false, KeyCode::Escape, false, false, true},
        {"the top one closing", true, true, true, KeyCode::Escape, false, true, false},
        {"while blocked", true, false, false, KeyCode::Back, true, false, false},
        {"no panel open", false, false, false, KeyCode::Escape, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup_->ForceClose();
        late.ForceClose();
        world_.Step(1);
        if (c.showPopup) {
            popup_->Show();
        }
        if (c.showLate) {
            late.Show();
        }
        world_.Step(5);  // past the fade-in
        // The wait is started only for a panel that is shown, since waiting without a showing logs
        // an error. The empty task takes its place otherwise and is not examined below.
        Engine::Task<void> popupRelease =
            c.showPopup ? popup_->HandleReleaseAsync() : Engine::Task<void>{};
        Engine::Task<void> lateRelease =
            c.showLate ? late.HandleReleaseAsync() : Engine::Task<void>{};
        // A panel that is fading out no longer counts as open, so the key passes it by and
        // releases the popup underneath, although the closing panel is still drawn on top.
        if (c.closeLate) {
            late.Close();
        }
        if (c.blocked) {
            // The popup serves here as the component named as the source of the block; the same
            // pointer must be given to lift it.
            blocker.AddRestriction(popup_);
        }
        input_.KeyDown(c.key);
        world_.Step(2);
        // Runs in every case, also where nothing was added: removing a source that is not listed
        // is allowed, and a blocked case cannot spill over into the next one.
        blocker.RemoveRestriction(popup_);
        if (c.showPopup) {
            EXPECT_EQ(popupRelease.IsCompleted(), c.popupReleased);
        }
        if (c.showLate && !c.closeLate) {
            EXPECT_EQ(lateRelease.IsCompleted(), c.lateReleased);
        }
    }
    // A press with no panel open is not kept for a panel that opens later.
    popup_->ForceClose();
    world_.Step(1);
    popup_->Show();
    world_.Step(5);
    Engine::Task<void> release = popup_->HandleReleaseAsync();
    // The last case of the table pressed Escape with nothing shown. Two frames are as many as the
    // loop allows a key to take effect, so a press that had been kept would have ended this wait.
    world_.Step(2);
    EXPECT_FALSE(release.IsCompleted());
}

TEST_F(InterfaceTest, ForceCloseEndsTheWaitForReleaseAlsoDuringAFade) {
    struct Case {
        const char* name;
        int framesBeforeForceClose;
        bool waitingFirst;  // the opener waits for release before the forced close
    };
    // Five frames are past the whole fade-in, two are in the middle of it. The last two cases
    // differ only in when the opener starts to wait: before the forced close or after it.
    const Case cases[] = {
        {"open, waiting", 5, true},
        {"fading in, waiting", 2, true},
        {"fading in, the wait starts after it", 2, false},
    };
    for (const Case& c : cases) {
        popup_->ForceClose();
        world_.Step(1);
        Engine::Task<void> shown = popup_->ShowAsync();
        Engine::Task<void> release;
        if (c.waitingFirst) {
            release = popup_->HandleReleaseAsync();
        }
        world_.Step(c.framesBeforeForceClose);
        popup_->ForceClose();
        // A forced close takes full effect within the call: with no frame stepped, the popup is
        // inactive, alpha is 0 and a wait for the close is already over.
        EXPECT_FALSE(popup_->GetGameObject().ActiveSelf()) << c.name;
        EXPECT_EQ(group_->Alpha(), 0.0f) << c.name;
        EXPECT_TRUE(popup_->HandleClose().IsCompleted()) << c.name;
        world_.Step(4);
        // Here the opener first awaits the showing and only then the release. The popup was closed
        // in between and no Release will follow, so the late wait has to end by itself or the
        // opener would hang.
        if (!c.waitingFirst) {
            ASSERT_TRUE(shown.IsCompleted()) << c.name;
            release = popup_->HandleReleaseAsync();
        }
        world_.Step(1);
        EXPECT_TRUE(release.IsCompleted()) << c.name;
    }
}

TEST_F(InterfaceTest, WaitingForReleaseWithoutAShowingEndsAtOnceAndLogsOnce) {
    // Must come before any showing in this test. Both waits end without a frame, and the second
    // adds no further error, so repeated calls do not fill the log.
    EXPECT_TRUE(popup_->HandleReleaseAsync().IsCompleted());
    EXPECT_TRUE(popup_->HandleReleaseAsync().IsCompleted());
    EXPECT_EQ(log_.Texts(Engine::LogLevel::Error).size(), 1u);
    popup_->Release();  // before any showing: nothing to release, no error
    EXPECT_EQ(log_.Texts(Engine::LogLevel::Error).size(), 1u);
}

// --- Skeleton button ------------------------------------------------------------------------

TEST_F(InterfaceTest, SkeletonButtonHoldsWhilePressedAndClicksOnlyWhileActive) {
    auto& button = Get<Utils::SkeletonButton>("OK");
    int clicks = 0;
    button.Clicked.Add([&clicks] { ++clicks; });
    const Vector2 center{270, 480};
    EXPECT_EQ(Playing("OK"), "idle");

    // Down and up are sent apart, not through Tap, so that the frame with the finger on the button
    // can be looked at: "hold" while pressed, "idle" once lifted.
    input_.FingerDown(1, center);
    world_.Step(1);
    EXPECT_EQ(Playing("OK"), "hold");
    input_.FingerUp(1, center);
    world_.Step(1);
    EXPECT_EQ(Playing("OK"), "idle");
    EXPECT_EQ(clicks, 1);

    button.SetButtonInactive();
    Tap(center);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Playing("OK"), "idle");  // an inactive button is not pressed either
    EXPECT_EQ(Get<Engine::RichTextLabel>("Caption").GetColor(),
              (Engine::Color{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}));
    // Skin names are compared letter by letter, so the spelling here has to be the skeleton's own.
    EXPECT_EQ(Get<Engine::SkeletonGraphic>("OK").GetSkeleton()->SkinName(), "pasive");

    button.SetButtonActive();
    Tap(center);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Get<Engine::SkeletonGraphic>("OK").GetSkeleton()->SkinName(), "active");
}

// --- Input blocking -------------------------------------------------------------------------

TEST_F(InterfaceTest, InputReopensOnlyWhenEverySourceHasLeft) {
    auto& blocker = *Utils::EventBlocker::EventSystemIntreruption::Instance();
    // The blocker takes a component as the source of a block, and two different ones from the
    // scene are enough to tell sources apart.
    Engine::Component& tutorial = Get<PopupBase>("Popup");
    Engine::Component& panel = Get<Utils::SkeletonButton>("OK");
    struct Case {
        const char* name;
        std::vector<Engine::Component*> adds;
        std::vector<Engine::Component*> removes;
        std::vector<bool> onAfterEachRemove;
    };
    // Sources are held as a set, not counted: a source that asked twice is gone after one removal.
    // In the last case removing the panel, which never asked, leaves the tutorial's block in place
    // (false), and removing the tutorial then lifts it (true).
    const Case cases[] = {
        {"one source asking twice", {&tutorial, &tutorial}, {&tutorial}, {true}},
        {"two sources, first out first", {&tutorial, &panel}, {&tutorial, &panel}, {false, true}},
        {"two sources, last out first", {&tutorial, &panel}, {&panel, &tutorial}, {false, true}},
        {"a source that never asked", {&tutorial}, {&panel, &tutorial}, {false, true}},
    };
    // The cases share one blocker, so each list of removes has to cover every source in its adds;
    // otherwise the next case would start with input still blocked.
    for (const Case& c : cases) {
        for (Engine::Component* source : c.adds) {
            blocker.AddRestriction(source);
            EXPECT_FALSE(Engine::EventSystem::IsOn()) << c.name;
        }
        for (std::size_t i = 0; i < c.removes.size(); ++i) {
            blocker.RemoveRestriction(c.removes[i]);
            EXPECT_EQ(Engine::EventSystem::IsOn(), c.onAfterEachRemove[i]) << c.name << " " << i;
        }
    }
    // With nothing listed, removing still switches the event system on.
    blocker.EventSystem()->SetEnabled(false);
    blocker.RemoveRestriction(&tutorial);
    EXPECT_TRUE(Engine::EventSystem::IsOn());
}

TEST_F(InterfaceTest, SourcesLeavingOneControlOpenHoldInputToItUnlessAnotherBlocksMore) {
    auto& blocker = *Utils::EventBlocker::EventSystemIntreruption::Instance();
    Engine::Component& tutorial = Get<PopupBase>("Popup");
    Engine::Component& panel = Get<Utils::SkeletonButton>("OK");
    Engine::Button* ok = &Get<Engine::Button>("OK");
    // Used only by the case in which two sources leave different controls open.
    Engine::Button* other = &world_.Runtime().CreateObject("Other").AddComponent<Engine::Button>();
    using Ask = std::pair<Engine::Component*, Engine::Button*>;
    struct Case {
        const char* name;
        // The second half of an ask is the one control left open; null means that the source
        // blocks everything.
        std::vector<Ask> adds;
        bool on;  // held to ok; off otherwise
    };
    // Input is held to a button only when all the listed sources leave that same one open. A later
    // ask of a source replaces its earlier one: ok and then null ends up off, null and then ok
    // ends up held to ok.
    const Case cases[] = {
        {"one source leaves a control open", {{&tutorial, ok}}, true},
        {"two sources leave the same one open", {{&tutorial, ok}, {&panel, ok}}, true},
        {"another source blocks everything", {{&tutorial, ok}, {&panel, nullptr}}, false},
        {"two sources leave different ones open", {{&tutorial, ok}, {&panel, other}}, false},
        {"a source widens its own block", {{&tutorial, ok}, {&tutorial, nullptr}}, false},
        {"a source narrows its own block", {{&tutorial, nullptr}, {&tutorial, ok}}, true},
    };
    for (const Case& c : cases) {
        for (const auto& [source, except] : c.adds) {
            blocker.AddRestriction(source, except);
        }
        // IsOn is also true when input is fully open, so the two checks below it are needed to
        // tell a hold on one button from no block at all.
        EXPECT_EQ(Engine::EventSystem::IsOn(), c.on) << c.name;
        EXPECT_EQ(blocker.EventSystem()->IsHeldToOneButton(), c.on) << c.name;
        EXPECT_FALSE(Engine::EventSystem::TakesAllInput()) << c.name;
        // Both sources are removed even where the panel asked for nothing. Afterwards input must
        // be fully open, with no hold on a button left behind.
        blocker.RemoveRestriction(&tutorial);
        blocker.RemoveRestriction(&panel);
        EXPECT_TRUE(Engine::EventSystem::TakesAllInput()) << c.name;
    }
}

// --- Element highlight ----------------------------------------------------------------------

TEST_F(InterfaceTest, HighlightPopsInAndShowsTheHandOnlyAfterIt) {
    auto& highlight = Get<ElementHighlightController>("Highlight");
    Engine::CanvasRect& rectangle = Get<Engine::CanvasRect>("Rectangle");
    GameObject& hand = Object("Hand");
    // The rectangle starts at three times its size before the first frame and shrinks to 1 in 0.2
    // s. That end lies between frame one (0.125 s) and frame two (0.25 s), and the hand follows in
    // frame three.
    Engine::Task<void> shown =
        highlight.ShowRectangleAsync({10, 20, 0}, {120, 80}, CoordinationSpace::Canvas);
    EXPECT_EQ(rectangle.Scale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(rectangle.Size(), (Vector2{120, 80}));
    EXPECT_FALSE(hand.ActiveSelf());
    world_.Step(1);  // 0.125 s
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_GT(rectangle.Scale().x, 1.0f);
    world_.Step(1);  // 0.25 s: the pop-in has ended in this frame's tween step
    EXPECT_FALSE(hand.ActiveSelf());
    world_.Step(1);  // its flow goes on
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(hand.ActiveSelf());
    EXPECT_EQ(rectangle.Scale(), (Vector3{1, 1, 1}));

    // The circle replaces the rectangle; HideElements keeps the overlay, Hide clears it.
    Engine::Task<void> overlay = highlight.ShowOverlayAsync();
    // Changing the shape hides the hand at once, as the new pop-in has yet to run. The overlay
    // started just before goes on beside it and is done within the next two frames.
    highlight.ShowCircleAsync({0, 0, 0}, {50, 50}, CoordinationSpace::Canvas);
    EXPECT_FALSE(rectangle.GetGameObject().ActiveSelf());
    EXPECT_FALSE(hand.ActiveSelf());
    world_.Step(2);
    EXPECT_TRUE(overlay.IsCompleted());
    highlight.HideElements();
    EXPECT_EQ(Get<Engine::CanvasGroup>("Highlight").Alpha(), 1.0f);
    EXPECT_FALSE(Object("Circle").ActiveSelf());
    highlight.Hide();
    EXPECT_EQ(Get<Engine::CanvasGroup>("Highlight").Alpha(), 0.0f);
}

TEST_F(InterfaceTest, PositionPlacesPivotsOnScreenAndCanvasUsesAnchoredCoordinates) {
    auto& highlight = Get<ElementHighlightController>("Highlight");
    Engine::CanvasRect& rectangle = Get<Engine::CanvasRect>("Rectangle");
    Engine::CanvasRect& circle = Get<Engine::CanvasRect>("Circle");
    Engine::CanvasRect& hand = Get<Engine::CanvasRect>("Hand");
    // The canvas at two reference units per pixel, so that the two spaces differ.
    Get<Engine::Canvas>("Canvas").SetReferenceResolution({1080, 1920});
    // World positions on this canvas are screen pixels: the button stays at the middle of the 540
    // x 960 picture although the reference resolution has doubled.
    const Vector3 button = Get<Engine::CanvasRect>("OK").WorldPosition();
    EXPECT_EQ(button, (Vector3{270, 480, 0}));
    struct Case {
        const char* name;
        Vector3 position;
        CoordinationSpace space;
        Vector3 rectangleAt;  // world position: the pivot on screen
        Vector2 anchoredAt;
    };
    // One pixel is two reference units here. Position (300, 500) lies (30, 20) pixels from the
    // middle (270, 480), hence anchored at (60, 40). Canvas (300, 500) is (150, 250) pixels from
    // the middle, hence at (420, 730) on screen.
    const Case cases[] = {
        {"Position", {300, 500, 0}, CoordinationSpace::Position, {300, 500, 0}, {60, 40}},
        {"Canvas", {300, 500, 0}, CoordinationSpace::Canvas, {420, 730, 0}, {300, 500}},
    };
    for (const Case& c : cases) {
        highlight.ShowRectangleAsync(c.position, {100, 100}, c.space);
        // Two frames cover the 0.2 s pop-in. The hand is already in place by then, one frame
        // before it is shown.
        world_.Step(2);
        EXPECT_EQ(rectangle.WorldPosition(), c.rectangleAt) << c.name;
        EXPECT_EQ(hand.WorldPosition(), c.rectangleAt) << c.name;
        EXPECT_EQ(rectangle.AnchoredPosition(), c.anchoredAt) << c.name;
        // The circle has no world-position case: x and y are anchored coordinates.
        highlight.ShowCircleAsync(c.position, {100, 100}, c.space);
        // The expected values are the same for both spaces: where Position would anchor a
        // rectangle at (60, 40), the circle stays at (300, 500), and the hand goes with it.
        world_.Step(3);
        EXPECT_EQ(circle.AnchoredPosition(), (Vector2{300, 500})) << c.name;
        EXPECT_EQ(hand.AnchoredPosition(), (Vector2{300, 500})) << c.name;
    }
}

TEST_F(InterfaceTest, WorldPointsConvertThroughTheMainCameraIntoTheController) {
    auto& highlight = Get<ElementHighlightController>("Highlight");
    // The camera looks along +z from (0, 0, -10): the origin is the middle of the picture,
    // which is the controller's pivot; one world unit is 96 pixels (960 / 2 / 5).
    EXPECT_EQ(highlight.ConvertToAnchoredWorldPosition({0, 0, 0}), (Vector3{0, 0, 0}));
    // One unit right and two down give 96 and -192 pixels. The depth of 3 changes neither and is
    // dropped from the result, whose z is 0.
    const Vector3 at = highlight.ConvertToAnchoredWorldPosition({1, -2, 3});
    EXPECT_NEAR(at.x, 96.0f, 1e-3f);
    EXPECT_NEAR(at.y, -192.0f, 1e-3f);
    EXPECT_EQ(at.z, 0.0f);
}

// --- Upgrade effects ------------------------------------------------------------------------

TEST_F(InterfaceTest, UpgradeEffectsTakeFreeGraphicsAndDropWhenThePoolIsBusy) {
    auto& pool = *Gameplay::UpgradePoolAnimation::Instance();
    GameObject& first = Object("Effect 1");
    GameObject& second = Object("Effect 2");
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());

    // Each call takes a graphic at once, without a frame in between, so two calls in a row use up
    // the pool and the search for a free one returns null.
    pool.PlayUpgradeAnimation();
    pool.PlayUpgradeAnimation();
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_TRUE(second.ActiveSelf());
    EXPECT_EQ(pool.GetFreeGraphic(), nullptr);
    pool.PlayUpgradeStarAnimation();  // dropped
    EXPECT_EQ(Playing("Effect 1"), "effect");
    EXPECT_EQ(Playing("Effect 2"), "effect");

    // Three frames are 0.375 s and two more make 0.625 s, so the checks lie on either side of the
    // effect's end at 0.5 s.
    world_.Step(3);
    EXPECT_TRUE(first.ActiveSelf());
    world_.Step(2);  // past the half-second effect
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());
    // With both graphics free again, the search hands out the first one, not the one after the
    // last used.
    EXPECT_EQ(pool.GetFreeGraphic(), &Get<Engine::SkeletonGraphic>("Effect 1"));
}

}  // namespace
