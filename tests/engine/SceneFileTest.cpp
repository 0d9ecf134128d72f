/*
 * Loads scenes from the fixture folder, walks the built object trees and compares them with what
 * the JSON is known to hold. Values travel from file to loader to component, and the printing test
 * sends one component back through printer and reader to see that nothing is lost. The tests fetch
 * components with Get, which throws when the object or component is absent, so a wrong name ends
 * the test at that point. Expected numbers repeat the contents of the fixture files, so a change
 * to those files has to be matched here.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFiles.h"

namespace SceneFileTests {

// --- Reading scenes -------------------------------------------------------------------------

TEST_F(SceneFiles, ReadsEveryFieldKind) {
    // The message guards against an empty error list, because a null scene without errors would
    // otherwise index past the end of the vector.
    SceneLoader::Result result = loader.Load(0);
    ASSERT_NE(result.scene, nullptr) << (result.errors.empty() ? "" : result.errors[0].ToString());
    Scene& scene = *result.scene;
    EXPECT_EQ(scene.Name(), "Lobby");
    EXPECT_EQ(scene.BuildIndex(), 0);
    EXPECT_TRUE(scene.IsLoaded());
    // These are the four roots looked up by name below: Reception Desk, Door, Room 1 and Room 2.
    ASSERT_EQ(scene.RootCount(), 4u);

    GameObject* desk = scene.FindRoot("Reception Desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(ApproxEqual(desk->GetTransform().LocalPosition(), Vector3{0, 0, 2}));
    EXPECT_TRUE(ApproxEqual(desk->GetTransform().LocalEulerAngles(), Vector3{0, 90, 0}, 1e-3f));

    const Demo::Sign& sign = Get<Demo::Sign>(desk);
    EXPECT_EQ(sign.title, "Welcome");
    EXPECT_EQ(sign.price, 25);
    // 1.5 is exact in binary, so plain equality holds. Values such as 1.2 and 0.8 have no exact
    // binary form and go through ApproxEqual.
    EXPECT_EQ(sign.speed, 1.5f);
    EXPECT_TRUE(sign.lit);
    EXPECT_TRUE(ApproxEqual(sign.size, Vector2{2, 0.5f}));
    EXPECT_TRUE(ApproxEqual(sign.offset, Vector3{0, 1.2f, 0}));
    EXPECT_TRUE(ApproxEqual(sign.tint, Color{1.0f, 0.8f, 0.0f, 1.0f}));
    EXPECT_TRUE(ApproxEqual(sign.shadow, Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(sign.area, (Rect{0, 0, 4, 2}));
    // Sign starts out Calm, so Busy can have come from nowhere but the file.
    EXPECT_EQ(sign.mood, Demo::Mood::Busy);
    EXPECT_EQ(sign.picture.path, "images/sign.png");
    EXPECT_EQ(sign.wave.path, "skeletons/guest.json");
    // The animation's name is held apart from the path. In print the two are joined as
    // "skeletons/guest.json#wave".
    EXPECT_EQ(sign.wave.item, "wave");
    EXPECT_EQ(sign.spawn.path, "templates/guest.json");
    EXPECT_EQ(sign.weights, (std::vector<float>{0.5f, 1.0f, 2.0f}));
    EXPECT_EQ(sign.label.text, "Open");
    EXPECT_EQ(sign.label.size, 12);

    // References: an object by id, a component through its object's id inside an instance,
    // records holding references, a data asset.
    GameObject* door = scene.FindRoot("Door");
    GameObject* room1 = scene.FindRoot("Room 1");
    GameObject* room2 = scene.FindRoot("Room 2");
    // Stops the test here if a root is absent, since room1 is dereferenced just below.
    ASSERT_TRUE(door && room1 && room2);
    EXPECT_EQ(sign.anchor.Get(), door);
    EXPECT_EQ(sign.target.Get(), room1->Find("Bed")->GetComponent<Demo::Bed>());
    ASSERT_EQ(sign.stops.size(), 2u);
    EXPECT_EQ(sign.stops[0].at.Get(), door);
    EXPECT_EQ(sign.stops[0].wait, 2.0f);
    // Stop starts out Busy, so Calm here shows that a mood written in the file replaces the
    // record's default.
    EXPECT_EQ(sign.stops[0].mood, Demo::Mood::Calm);
    EXPECT_EQ(sign.stops[1].at.Get(), room2);
    EXPECT_EQ(sign.stops[1].mood, Demo::Mood::Busy);  // unset: the record's default
    std::vector<AssetError> errors;
    // Comparing pointers shows that the reference leads to the store's own object and not to a
    // second one with equal values.
    EXPECT_EQ(sign.config.Get(), assets.Data("data/config.json", errors));
    EXPECT_EQ(sign.config->slots, 3);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SceneFiles, TemplateInstancesAreSeparateAndTakeOverrides) {
    Scene* scene = loader.Load(0).scene;
    ASSERT_NE(scene, nullptr);
    GameObject* room1 = scene->FindRoot("Room 1");
    GameObject* room2 = scene->FindRoot("Room 2");
    ASSERT_TRUE(room1 && room2);
    EXPECT_TRUE(ApproxEqual(room2->GetTransform().Position(), Vector3{8, 0, 0}));
    // The bed stands one unit along z from its room in world space, so placing the instance at x =
    // 8 carries the child along.
    EXPECT_TRUE(ApproxEqual(room2->Find("Bed")->GetTransform().Position(), Vector3{8, 0, 1}));

    Demo::Bed& bed1 = Get<Demo::Bed>(room1->Find("Bed"));
    Demo::Bed& bed2 = Get<Demo::Bed>(room2->Find("Bed"));
    // Bed's C++ default is 10, so 20 also proves that the template file was read.
    EXPECT_EQ(bed1.price, 20);  // the template's value
    EXPECT_EQ(bed2.price, 40);  // overridden by inner id
    EXPECT_TRUE(room1->Find("Lamp")->ActiveSelf());
    EXPECT_FALSE(room2->Find("Lamp")->ActiveSelf());  // overridden by name path
    const Demo::Lamp& lamp1 = Get<Demo::Lamp>(room1->Find("Lamp"));
    EXPECT_EQ(lamp1.brightness, 0.8f);
    EXPECT_EQ(lamp1.tint, Color::White);  // not in the file: the C++ default

    // Each instance's references point into that instance.
    const Demo::RoomLogic& logic1 = Get<Demo::RoomLogic>(room1);
    const Demo::RoomLogic& logic2 = Get<Demo::RoomLogic>(room2);
    EXPECT_EQ(logic1.bed.Get(), &bed1);
    EXPECT_EQ(logic2.bed.Get(), &bed2);
    EXPECT_EQ(logic1.lamp.Get(), &lamp1);
    // Room 2's lamp is inactive at this point, and both Find and the bed's reference still reach
    // it.
    EXPECT_EQ(bed2.lamp.Get(), room2->Find("Lamp")->GetComponent<Demo::Lamp>());
}

TEST_F(SceneFiles, NestedTemplatesApplyInnerOverridesBeforeOuterOnes) {
    // The lobby goes in first so that the street lands at position 1, and so that the test can see
    // an additive load leave the first scene active.
    ASSERT_NE(loader.Load(0).scene, nullptr);
    SceneLoader::Result result = loader.Load(1);
    ASSERT_NE(result.scene, nullptr);
    ASSERT_EQ(runtime.SceneCount(), 2u);  // additive, in load order
    EXPECT_EQ(&runtime.SceneAt(1), result.scene);
    EXPECT_EQ(result.scene->BuildIndex(), 1);
    EXPECT_EQ(runtime.ActiveScene(), &runtime.SceneAt(0));

    GameObject* floor = result.scene->FindRoot("Floor");  // the template root keeps its name
    ASSERT_NE(floor, nullptr);
    // Find takes a path of names split by slashes, starting below the object it is called on.
    Demo::Bed& bedA = Get<Demo::Bed>(floor->Find("Room A/Bed"));
    Demo::Bed& bedB = Get<Demo::Bed>(floor->Find("Room B/Bed"));
    EXPECT_EQ(bedA.price, 30);  // set by the floor template over the room template
    // Order decides this value: if the outer overrides ran first, the inner templates' prices
    // would be written over the scene's 55.
    EXPECT_EQ(bedB.price, 55);  // set by the scene, two templates deep
    EXPECT_NE(floor->Find("Room A/Reading Lamp"), nullptr);
    // The floor's reference crosses into a nested instance. The next line does the same from an
    // object of the scene itself, two levels down.
    EXPECT_EQ(Get<Demo::FloorLogic>(floor).firstBed.Get(), &bedA);
    EXPECT_EQ(Get<Demo::AwakeProbe>(result.scene->FindRoot("Probe")).bed.Get(), &bedB);
}

// --- Event bindings -------------------------------------------------------------------------

TEST_F(SceneFiles, BoundEventCallsTheNamedMethodsAndCopiesFollowTheCopiedTree) {
    // Loaded by path because this scene is not in the build list, which holds just the lobby and
    // the street.
    Scene* scene = loader.LoadFile("scenes/doorbell.json").scene;
    ASSERT_NE(scene, nullptr);
    GameObject* porch = scene->FindRoot("Porch");
    Demo::Lamp& porchLamp = Get<Demo::Lamp>(porch->Find("Lamp"));
    Demo::Lamp& hallLamp = Get<Demo::Lamp>(scene->FindRoot("Hall"));

    // Named by object id and by component id: two listeners on the porch lamp.
    Get<Demo::Doorbell>(porch).rang.Invoke();
    EXPECT_EQ(porchLamp.toggles, 2);
    EXPECT_EQ(hallLamp.toggles, 1);

    // A copy's bindings call the copy's own lamp; the hall, outside the copy, stays shared.
    GameObject& copy = runtime.Instantiate(*porch);
    Demo::Lamp& copiedLamp = Get<Demo::Lamp>(copy.Find("Lamp"));
    Get<Demo::Doorbell>(&copy).rang.Invoke();
    // Toggle counts are not a visited field, so the copy starts at 0 although the porch lamp
    // already stands at 2. One ring through two bindings brings it to 2.
    EXPECT_EQ(copiedLamp.toggles, 2);
    EXPECT_EQ(porchLamp.toggles, 2);
    // One from the porch's ring and one from the copy's ring.
    EXPECT_EQ(hallLamp.toggles, 2);

    // A destroyed target is skipped, never called.
    runtime.Destroy(*scene->FindRoot("Hall"));
    // Runs a frame between the destruction and the next ring. From here on hallLamp refers to a
    // destroyed object and must not be read.
    runtime.RunFrame(0.01);
    Get<Demo::Doorbell>(porch).rang.Invoke();
    // The earlier 2 plus two more from this ring, so the dead hall binding did not keep the others
    // from being called.
    EXPECT_EQ(porchLamp.toggles, 4);
}

// --- Printing -------------------------------------------------------------------------------

TEST_F(SceneFiles, PrinterWritesFieldsAsTheFileDoesAndReferencesByName) {
    Scene* scene = loader.Load(0).scene;
    ASSERT_NE(scene, nullptr);
    Demo::Sign& sign = Get<Demo::Sign>(scene->FindRoot("Reception Desk"));
    const Json printed = JsonFieldPrinter::Print(sign);
    // Two hex digits per channel in the order red, green, blue, alpha: CC is 204, and 204 / 255 =
    // 0.8, the green value the load test expects.
    EXPECT_EQ(printed["tint"], "#FFCC00FF");
    EXPECT_EQ(printed["mood"], "Busy");
    EXPECT_EQ(printed["offset"], Json::parse("[0, 1.2, 0]"));
    EXPECT_EQ(printed["area"], Json::parse("[0, 0, 4, 2]"));
    EXPECT_EQ(printed["wave"], "skeletons/guest.json#wave");
    EXPECT_EQ(printed["config"], Json::parse(R"({"asset": "data/config.json"})"));
    EXPECT_EQ(printed["anchor"], Json::parse(R"({"ref": "Door"})"));
    // A component reference prints its type as well as the object's path, because the path alone
    // does not say which component is meant.
    EXPECT_EQ(printed["target"], Json::parse(R"({"ref": "Room 1/Bed", "component": "Demo::Bed"})"));
    // The mood was left unset in the file and is printed all the same, so the output shows a
    // record's defaults too.
    EXPECT_EQ(printed["stops"][1], Json::parse(R"({"at": {"ref": "Room 2"}, "wait": 0.5,
                                                   "mood": "Busy"})"));
    EXPECT_EQ(printed["label"], Json::parse(R"({"text": "Open", "size": 12})"));

    // Everything but the references reads back into an equal component.
    Json plain = printed;
    // The whole of "stops" has to go because its records hold object references. What remains can
    // be read without a scene to look objects up in.
    for (const char* name : {"config", "anchor", "target", "stops"}) {
        plain.erase(name);
    }
    // Starts from the C++ defaults, so a field the reader skipped would show up as a difference at
    // the end, for example price 0 instead of 25.
    Demo::Sign copy;
    std::vector<AssetError> errors;
    JsonFieldReader::Links links;
    JsonFieldReader reader(plain, {}, links, errors);
    reader.ReadInto(copy);
    EXPECT_TRUE(errors.empty());
    Json reprinted = JsonFieldPrinter::Print(copy);
    // Whatever the copy prints for these unread fields is dropped as well, so that both sides hold
    // the same keys.
    for (const char* name : {"config", "anchor", "target", "stops"}) {
        reprinted.erase(name);
    }
    EXPECT_EQ(reprinted, plain);
}

}  // namespace SceneFileTests
