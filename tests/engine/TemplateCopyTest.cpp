/*
 * Checks that copying an object tree through Runtime::Instantiate gives a separate tree with the
 * same field values. Guide carries one field of each kind under test, and its VisitFields hands
 * them to the visitor by name, going down into Stop through Fields. The first test copies a
 * template and follows references both into the tree and out of it. The second copies a live
 * object under a parent, then changes the copy and destroys the original to show that neither
 * affects the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"

using namespace Engine;

namespace {

enum class Mood { Calm, Busy, Angry };

}  // namespace

template <>
struct Engine::EnumNames<Mood> {
    // Names stand in enumerator order, so Angry, value 2, is at index 2. A new Mood needs its name
    // at the matching position.
    static constexpr std::string_view names[] = {"Calm", "Busy", "Angry"};
};

namespace {

class Marker : public Component {
public:
    int id = 0;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("id", id);
    }
};

struct Stop {
    Ref<Marker> marker;
    float wait = 0;
    // Stop is no Component, so this plain method is what lets the visitor reach the reference
    // inside each element of Guide's stops.
    void Fields(FieldVisitor& v) {
        v("marker", marker);
        v("wait", wait);
    }
};

class Guide : public Component {
public:
    int count = 0;
    float speed = 0;
    bool loud = false;
    std::string label;
    Vector3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    Ref<Marker> inside;
    Ref<Marker> outside;
    Ref<GameObject> anchor;
    std::vector<Stop> stops;
    std::vector<int> numbers;
    // Left out of VisitFields on purpose: a copy starts at -1 and only Awake changes it. Seeing 3
    // in the copy therefore proves that count was filled in before Awake ran.
    int awakeSawCount = -1;

    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("count", count);
        v("speed", speed);
        v("loud", loud);
        v("label", label);
        v("offset", offset);
        v("tint", tint);
        v("mood", mood);
        v("inside", inside);
        v("outside", outside);
        v("anchor", anchor);
        v("stops", stops);
        v("numbers", numbers);
    }

protected:
    void Awake() override { awakeSawCount = count; }
};

}  // namespace

TEST(TemplateCopy, CopiesFieldsAndPointsInnerReferencesAtTheCopies) {
    Runtime runtime;
    // Lives in the runtime and not under the car's root, so references to it must come through the
    // copy unchanged.
    Marker& outsideMarker = runtime.CreateObject("outside").AddComponent<Marker>();

    ObjectTemplate car("Car");
    GameObject& seat = car.CreateChild(car.Root(), "Seat");
    GameObject& door = car.CreateChild(car.Root(), "Door");
    door.SetActive(false);
    seat.GetTransform().SetLocalPosition({0, 1, 0});
    Marker& seatMarker = seat.AddComponent<Marker>();
    seatMarker.id = 7;
    Marker& doorMarker = door.AddComponent<Marker>();
    Guide& guide = car.Root().AddComponent<Guide>();
    guide.count = 3;
    guide.speed = 2.5f;
    guide.loud = true;
    guide.label = "taxi";
    guide.offset = {1, 2, 3};
    guide.tint = Color{0.5f, 0.25f, 1.0f, 1.0f};
    guide.mood = Mood::Angry;
    guide.inside = &seatMarker;
    guide.outside = &outsideMarker;
    guide.anchor = &door;
    // One stop points into the tree and one out of it, so both reference rules are also tested
    // inside a vector of structs.
    guide.stops = {{&doorMarker, 1.5f}, {&outsideMarker, 2.0f}};
    guide.numbers = {4, 5, 6};
    EXPECT_EQ(guide.awakeSawCount, -1);  // templates are never woken

    GameObject& copy = runtime.Instantiate(car.Root(), {5, 0, 0}, Quaternion::Identity);
    Guide* made = copy.GetComponent<Guide>();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, &guide);
    EXPECT_EQ(made->awakeSawCount, 3);  // fields are in place before Awake
    EXPECT_EQ(made->speed, 2.5f);
    EXPECT_TRUE(made->loud);
    EXPECT_EQ(made->label, "taxi");
    EXPECT_TRUE(ApproxEqual(made->offset, Vector3{1, 2, 3}));
    EXPECT_EQ(made->tint.g, 0.25f);
    EXPECT_EQ(made->mood, Mood::Angry);
    EXPECT_EQ(made->numbers, (std::vector<int>{4, 5, 6}));

    GameObject* madeSeat = copy.Find("Seat");
    GameObject* madeDoor = copy.Find("Door");
    ASSERT_TRUE(madeSeat && madeDoor);
    EXPECT_EQ(made->inside.Get(), madeSeat->GetComponent<Marker>());
    EXPECT_EQ(made->inside->id, 7);
    EXPECT_EQ(made->outside.Get(), &outsideMarker);
    EXPECT_EQ(made->anchor.Get(), madeDoor);
    ASSERT_EQ(made->stops.size(), 2u);
    EXPECT_EQ(made->stops[0].marker.Get(), madeDoor->GetComponent<Marker>());
    EXPECT_EQ(made->stops[0].wait, 1.5f);
    EXPECT_EQ(made->stops[1].marker.Get(), &outsideMarker);

    EXPECT_FALSE(madeDoor->ActiveSelf());
    EXPECT_TRUE(ApproxEqual(copy.GetTransform().Position(), Vector3{5, 0, 0}));
    // The seat's local (0, 1, 0) under a root placed at (5, 0, 0) without rotation gives (5, 1,
    // 0).
    EXPECT_TRUE(ApproxEqual(madeSeat->GetTransform().Position(), Vector3{5, 1, 0}));
    // The template itself is untouched.
    EXPECT_EQ(guide.inside.Get(), &seatMarker);
}

TEST(TemplateCopy, CopiesOfALiveObjectAreIndependent) {
    Runtime runtime;
    GameObject& original = runtime.CreateObject("original");
    Marker& marker = original.AddComponent<Marker>();
    marker.id = 1;
    GameObject& parent = runtime.CreateObject("parent");
    parent.GetTransform().SetPosition({0, 0, 10});

    // The position is in world space even with a parent: read as local to the parent at z 10, it
    // would land at (1, 0, 10).
    GameObject& copy = runtime.Instantiate(original, {1, 0, 0}, Quaternion::Identity, &parent);
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_TRUE(ApproxEqual(copy.GetTransform().Position(), Vector3{1, 0, 0}));
    copy.GetComponent<Marker>()->id = 2;
    EXPECT_EQ(marker.id, 1);

    runtime.Destroy(original);
    // Runs a frame so that teardown put off by Destroy can happen before the copy is read. The
    // marker reference belongs to the original and must not be used from here on.
    runtime.RunFrame(0.016);
    EXPECT_EQ(copy.GetComponent<Marker>()->id, 2);
}
