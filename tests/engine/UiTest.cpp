/*
 * Drives the UI event system with simulated fingers and checks which button events come out, and
 * then checks how canvas rectangles convert between canvas units and screen pixels. Finger calls
 * go into Input, and a system in the UiEvents phase handles them when the next frame runs, so a
 * touch has no effect on a button until Frame is called. The fixture's listeners append to one
 * shared list of strings, which lets a test compare both the kind and the order of events. The
 * list grows until a test clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Render/Canvas.h"
#include "engine/Render/CanvasGroup.h"
#include "engine/Render/CanvasImage.h"
#include "engine/Render/CanvasRect.h"
#include "engine/Render/Screen.h"
#include "engine/Services/Log.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"

using namespace Engine;

namespace {

// A 540 x 960 picture and a canvas of 1080 x 1920 reference pixels: half a screen pixel each.
// The button's rectangle covers screen pixels x 170..370, y 430..530.
class UiTest : public ::testing::Test {
public:
    // The screen size is set before the canvas exists, and the event system is connected to Input
    // in both directions: Input asks it whether a point is over the UI, and each frame lets it
    // process the touches. The closing frame takes the new objects through one full frame before a
    // test touches them.
    UiTest() {
        Screen::SetSize(540, 960);
        input.SetScreenSize(540, 960);
        input.SetUiHitTest([](Vector2 p) { return EventSystem::IsPointerOverUi(p); });
        runtime.AddSystem(FramePhase::UiEvents, [](float) { EventSystem::ProcessFrame(); });

        system = &runtime.CreateObject("EventSystem").AddComponent<EventSystem>();
        canvas = &runtime.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = &runtime.CreateObject("Panel", canvas);
        group = &panel->AddComponent<CanvasGroup>();
        GameObject& face = runtime.CreateObject("Button", panel);
        face.AddComponent<CanvasRect>().SetSizeDelta({400, 200});
        face.AddComponent<CanvasImage>();
        button = &face.AddComponent<Button>();
        button->Pressed.Add([this] { events.push_back("pressed"); });
        button->Released.Add([this] { events.push_back("released"); });
        button->Clicked.Add([this] { events.push_back("clicked"); });
        button->Refused.Add([this] { events.push_back("refused"); });
        runtime.RunFrame(0.01);
    }

    void Frame() { runtime.RunFrame(0.01); }
    // Down in one frame, up in the next, at the given screen pixels.
    void Tap(Vector2 down, Vector2 up) {
        // The frame between down and up makes them two separate events. The move comes before the
        // up, so that the finger is already at its new place when it lifts.
        input.FingerDown(1, down);
        Frame();
        input.FingerMove(1, up);
        input.FingerUp(1, up);
        Frame();
    }
    // A second graphic over the button, later in the hierarchy, so drawn and hit first.
    CanvasGroup& AddCover() {
        GameObject& cover = runtime.CreateObject("Cover", canvas);
        // At half a pixel per unit this is 1000 x 2000 pixels, larger than the 540 x 960 screen,
        // so it also lies over the button.
        cover.AddComponent<CanvasRect>().SetSizeDelta({2000, 4000});
        cover.AddComponent<CanvasImage>();
        return cover.AddComponent<CanvasGroup>();
    }

    // The middle of the screen and of the button; kOff lies left of and below the button's
    // rectangle.
    static constexpr Vector2 kOn{270, 480};
    static constexpr Vector2 kOff{20, 20};

    // Declared before the runtime and so destroyed after it, which keeps the capture in place
    // while the runtime shuts down.
    LogCapture log;
    Runtime runtime;
    Input input{runtime};
    EventSystem* system = nullptr;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(UiTest, ClickNeedsTheSamePointerDownAndUpOnTheButton) {
    struct Case {
        const char* name;
        Vector2 down;
        Vector2 up;
        Events expected;
    };
    const Case cases[] = {
        {"down and up on it", kOn, kOn, {"pressed", "released", "clicked"}},
        {"leaves before the up", kOn, kOff, {"pressed", "released"}},
        {"comes onto it", kOff, kOn, {}},
        {"elsewhere", kOff, kOff, {}},
    };
    for (const Case& c : cases) {
        // The cases share one button, so the list starts empty each time, and the IsPressed check
        // below makes sure that no press carries over into the next case.
        events.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_FALSE(button->IsPressed()) << c.name;
    }
}

TEST_F(UiTest, GatesKeepTheButtonFromReacting) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // fixture as an argument. They need its members to be public: protected ones cannot be
        // reached through a UiTest& from the derived test class.
        void (*close)(UiTest&);
        Events expected;
        // Separate from the events: a button that refuses still counts as UI, while one whose
        // group is closed does not. Under a cover that lets touches through, the button itself
        // gives the true.
        bool overUi;  // what IsPointerOverUI answers during the press
    };
    const Case cases[] = {
        // Its own flag off, it refuses the press, so that its owner can say why.
        {"button not interactable",
         [](UiTest& t) { t.button->SetInteractable(false); },
         {"refused"},
         true},
        {"group above not interactable",
         [](UiTest& t) { t.group->SetInteractable(false); },
         {},
         false},
        {"group above lets touches through",
         [](UiTest& t) { t.group->SetBlocksRaycasts(false); },
         {},
         false},
        {"event system off", [](UiTest& t) { t.system->SetEnabled(false); }, {}, false},
        {"covered by a graphic that blocks", [](UiTest& t) { t.AddCover(); }, {}, true},
        {"covered by one that lets touches through",
         [](UiTest& t) { t.AddCover().SetBlocksRaycasts(false); },
         {"pressed", "released", "clicked"},
         true},
    };
    for (const Case& c : cases) {
        // Each case on a fresh set of gates.
        button->SetInteractable(true);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
        system->SetEnabled(true);
        // Destruction is completed by running a frame. Without it the cover of one case would
        // still lie over the button in the next.
        if (GameObject* cover = canvas->Find("Cover")) {
            runtime.Destroy(*cover);
            Frame();
        }
        c.close(*this);
        events.clear();
        input.FingerDown(1, kOn);
        Frame();
        // Asked while the finger is still down, since the answer is meant for the time of the
        // press.
        EXPECT_EQ(Input::IsPointerOverUI(), c.overUi) << c.name;
        input.FingerUp(1, kOn);
        Frame();
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

TEST_F(UiTest, ARefusedPressIsToldOnlyForADownAndUpOnTheButton) {
    button->SetInteractable(false);
    // The pair from kOn to kOff shows that the refusal is told at the up and not at the down,
    // otherwise "refused" would appear there too.
    for (const auto& [down, up, expected] :
         {std::tuple{kOn, kOn, Events{"refused"}}, std::tuple{kOn, kOff, Events{}},
          std::tuple{kOff, kOn, Events{}}}) {
        events.clear();
        Tap(down, up);
        EXPECT_EQ(events, expected) << down.x << " to " << up.x;
        EXPECT_FALSE(button->IsPressed());
    }
    // A refusal lost to an input reset tells nothing.
    events.clear();
    input.FingerDown(1, kOn);
    Frame();
    // Drops the held finger, so the up that follows has no press to complete.
    Input::ResetInputAxes();
    Frame();
    input.FingerUp(1, kOn);
    Frame();
    EXPECT_EQ(events, Events{});
}

TEST_F(UiTest, SwitchingOffReleasesHeldButtonsWithoutAClick) {
    input.FingerDown(1, kOn);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    system->SetEnabled(false);
    // No frame runs in between: switching off releases the held button at once, inside SetEnabled.
    EXPECT_EQ(events, (Events{"pressed", "released"}));
    input.FingerUp(1, kOn);
    Frame();
    system->SetEnabled(true);
    // Switching on again must not revive the old press, so the list stays as it was.
    Frame();
    EXPECT_EQ(events, (Events{"pressed", "released"}));
}

TEST_F(UiTest, ResetInputLosesThePressWithoutAClick) {
    input.FingerDown(1, kOn);
    Frame();
    // The reset takes the finger away from a button that is held: it is released, but the later up
    // cannot turn that into a click.
    Input::ResetInputAxes();
    Frame();
    input.FingerUp(1, kOn);
    Frame();
    EXPECT_EQ(events, (Events{"pressed", "released"}));
}

TEST_F(UiTest, HeldToOneButtonOnlyItTakesTouches) {
    GameObject& face = runtime.CreateObject("Other", panel);
    auto& rect = face.AddComponent<CanvasRect>();
    rect.SetSizeDelta({400, 200});
    // 600 units are 300 pixels, so the centre moves from y 480 to 780, and half the height of 100
    // pixels lies on either side.
    rect.SetAnchoredPosition({0, 600});  // screen pixels y 730..830
    face.AddComponent<CanvasImage>();
    Button& other = face.AddComponent<Button>();
    other.Released.Add([this] { events.push_back("other released"); });
    other.Clicked.Add([this] { events.push_back("other clicked"); });
    constexpr Vector2 kOnOther{270, 780};
    Frame();

    // A press held on another button when the hold begins is lost without a click.
    input.FingerDown(1, kOnOther);
    Frame();
    // The hold comes while the other button is pressed, so that press has to end with a release
    // and no click.
    system->SetOnlyButton(button);
    input.FingerUp(1, kOnOther);
    Frame();
    EXPECT_EQ(events, (Events{"other released"}));
    // A hold is not the same as being off: the system stays on but no longer takes all input.
    EXPECT_TRUE(EventSystem::IsOn());
    EXPECT_FALSE(EventSystem::TakesAllInput());
    events.clear();
    Tap(kOnOther, kOnOther);
    Tap(kOn, kOn);
    EXPECT_EQ(events, (Events{"pressed", "released", "clicked"}));

    // With the held button gone nothing takes touches until the hold is lifted.
    runtime.Destroy(button->GetGameObject());
    Frame();
    events.clear();
    Tap(kOnOther, kOnOther);
    EXPECT_TRUE(events.empty());
    // Passing null lifts the hold, and the other button reacts again.
    system->SetOnlyButton(nullptr);
    EXPECT_TRUE(EventSystem::TakesAllInput());
    Tap(kOnOther, kOnOther);
    EXPECT_EQ(events, (Events{"other released", "other clicked"}));
}

TEST_F(UiTest, ASecondEventSystemLogsAndStaysOff) {
    EventSystem& second = runtime.CreateObject("Second").AddComponent<EventSystem>();
    EXPECT_FALSE(second.Enabled());
    EXPECT_EQ(EventSystem::Current(), system);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "a second UI event system, on 'Second' (the first is on "
                             "'EventSystem'): it stays off"));
    // Asking for it explicitly does not help either: with the first system off, the second does
    // not take its place and the tap reaches nothing.
    second.SetEnabled(true);
    system->SetEnabled(false);
    EXPECT_FALSE(EventSystem::IsOn());
    Tap(kOn, kOn);
    EXPECT_TRUE(events.empty());
}

// --- Rectangles -----------------------------------------------------------------------------

TEST_F(UiTest, WorldPositionIsThePivotOnScreenAndLocalPointsUndoTheScale) {
    CanvasRect& rect = *button->GetGameObject().GetComponent<CanvasRect>();
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 40});
    // Pivot at the canvas centre (540, 960) plus the offset, at half a pixel per unit.
    EXPECT_EQ(rect.WorldPosition(), (Vector3{320, 500, 0}));

    rect.SetScale({2, 2, 1});  // scaling about the pivot leaves it in place
    EXPECT_EQ(rect.WorldPosition(), (Vector3{320, 500, 0}));
    rect.SetWorldPosition({100, 200, 0});
    EXPECT_EQ(rect.WorldPosition(), (Vector3{100, 200, 0}));
    // The inverse of the sum above: 100 / 0.5 - 540 = -340 and 200 / 0.5 - 960 = -560. The
    // rectangle's own scale of 2 plays no part, because the pivot does not move with it.
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{-340, -560}));

    Vector2 local;
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({110, 230}, local));
    EXPECT_EQ(local, (Vector2{10, 30}));  // 10 px right, 30 up, at 1 screen px per unit

    GameObject& loose = runtime.CreateObject("Loose");
    CanvasRect& outside = loose.AddComponent<CanvasRect>();
    // A value that cannot be the answer by chance: the object has no canvas above it, so the call
    // has to return false and leave the output as it was.
    local = {7, 7};
    EXPECT_FALSE(outside.ScreenPointToLocalPoint({1, 1}, local));
    EXPECT_EQ(local, (Vector2{7, 7}));
}

TEST_F(UiTest, SizeIsTheLaidOutSizeAlsoForStretchedAnchors) {
    CanvasRect& rect = *button->GetGameObject().GetComponent<CanvasRect>();
    rect.SetAnchors({0, 0}, {1, 0.5f});
    rect.SetSizeDelta({-80, 100});
    // The anchors span the full width and half the height, 1080 x 960 units, and the size delta is
    // added to that: 1080 - 80 = 1000 and 960 + 100 = 1060.
    EXPECT_EQ(rect.Size(), (Vector2{1000, 1060}));
    rect.SetSize({300, 200});
    EXPECT_EQ(rect.Size(), (Vector2{300, 200}));
    // SetSize keeps the anchors and solves for the delta: 300 - 1080 = -780 and 200 - 960 = -760.
    EXPECT_EQ(rect.SizeDelta(), (Vector2{-780, -760}));
}

}  // namespace
