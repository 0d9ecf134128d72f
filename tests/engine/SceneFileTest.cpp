/*
 * Exercises the loading of scene files, templates, data assets and the build list against fixture
 * folders on disk, and checks both what is built and what is reported. The demo components and
 * assets at the top declare their fields through visitors, so the same declarations drive the
 * reader, the error messages and the printer. A test fixture copies one folder, "good" or
 * "broken", into a fresh world, registers the types, and hands out the loader, asset store,
 * runtime and log of that world. Types have to be registered before a file that names them is
 * read. Most expected values live in the JSON fixtures, so changing a fixture, a field name or a
 * C++ default can change a result here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio/AudioComponents.h"
#include "engine/Core/Runtime.h"
#include "engine/Physics/PhysicsComponents.h"
#include "engine/Scene/AssetStore.h"
#include "engine/Scene/BuildList.h"
#include "engine/Scene/DataAsset.h"
#include "engine/Scene/JsonFieldPrinter.h"
#include "engine/Scene/JsonFieldReader.h"
#include "engine/Scene/SceneCheck.h"
#include "engine/Scene/SceneLoadError.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Scene/TemplateLibrary.h"
#include "engine/Services/Log.h"
#include "engine/Skeleton/SkeletonComponents.h"
#include "engine/UI/UiComponents.h"
#include "tests/TestWorld.h"

using namespace Engine;

// Component and data-asset types named by the fixture files (and by docs/scene-format.md,
// whose example is tests/fixtures/scenes/good/scenes/lobby.json).
namespace Demo {
enum class Mood { Calm, Busy, Angry };
}  // namespace Demo

// Gives the reader and printer the text for each value. The names stand in the order of the
// enumerators, so Calm pairs with "Calm" and Angry with "Angry"; the unknown_enum.json case also
// expects them listed in this order. The specialization has to come before the visitors below that
// use Mood.
template <>
struct Engine::EnumNames<Demo::Mood> {
    static constexpr std::string_view names[] = {"Calm", "Busy", "Angry"};
};

namespace Demo {

// The defaults differ from what data/config.json holds (slots 3, "hotel-save.json", Angry), so a
// field that was never read shows up as a failed comparison.
class Config : public DataAsset {
public:
    int slots = 1;
    std::string fileName = "save.json";
    Mood difficulty = Mood::Calm;
    void VisitFields(FieldVisitor& v) override {
        v("slots", slots);
        v("fileName", fileName);
        v("difficulty", difficulty);
    }
};

// A second asset type, needed so that a reference or a lookup can meet an asset of the wrong type.
class Prices : public DataAsset {
public:
    std::vector<int> prices;
    void VisitFields(FieldVisitor& v) override { v("prices", prices); }
};

class Lamp : public Component {
public:
    float brightness = 1.0f;
    Color tint = Color::White;
    // Not passed to VisitFields, so a scene file cannot set it and an instantiated copy starts
    // from 0 again. The doorbell test depends on that.
    int toggles = 0;
    void Toggle() { ++toggles; }
    void VisitFields(FieldVisitor& v) override {
        // The base class goes first and contributes its own fields. The unknown_field.json case
        // shows the effect: the declared fields of a Bed are listed as enabled, price, lamp.
        Component::VisitFields(v);
        v("brightness", brightness);
        v("tint", tint);
    }
    void VisitMethods(MethodVisitor& v) override {
        Component::VisitMethods(v);
        // Makes the method reachable by name from an event binding. A name not listed here is an
        // error at load, and the message quotes the listed names.
        v("Toggle", this, &Lamp::Toggle);
    }
};

// An event that scene files bind.
class Doorbell : public Component {
public:
    // Visited like any other field, so bindings are read from the scene file; an error in one is
    // reported by its index, such as rang[1].
    Event<> rang;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("rang", rang);
    }
};

class Bed : public Component {
public:
    // Each layer in the fixtures sets a different price, so the number tells which one won: 10 is
    // this default, 20 the room template, 30 the floor template, 40 and 55 overrides made by
    // scenes.
    int price = 10;
    Ref<Lamp> lamp;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("price", price);
        v("lamp", lamp);
    }
};

// Sits on the root of the room template and refers to objects beneath it, which shows whether
// references stay within their own instance.
class RoomLogic : public Component {
public:
    Ref<Bed> bed;
    Ref<Lamp> lamp;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("bed", bed);
        v("lamp", lamp);
    }
};

class FloorLogic : public Component {
public:
    // Reaches from the floor template into a room that is itself a template instance.
    Ref<Bed> firstBed;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("firstBed", firstBed);
    }
};

// A record, not a component: a plain struct with a non-virtual Fields method, stored by value
// within its owner. Errors inside one carry the whole path, such as stops[1].wait.
struct Stop {
    Ref<GameObject> at;
    float wait = 0.0f;
    // Busy is deliberately not the first enumerator. An item that leaves mood out must keep Busy,
    // which tells a kept default apart from a zeroed value.
    Mood mood = Mood::Busy;
    void Fields(FieldVisitor& v) {
        v("at", at);
        v("wait", wait);
        v("mood", mood);
    }
};

// A record held singly rather than in a list. Its default size of 10 differs from the 12 in the
// lobby scene.
struct Label {
    std::string text;
    int size = 10;
    void Fields(FieldVisitor& v) {
        v("text", text);
        v("size", size);
    }
};

// One field of every kind.
class Sign : public Component {
public:
    std::string title;
    int price = 0;
    float speed = 0.0f;
    bool lit = false;
    Vector2 size;
    Vector3 offset;
    Color tint;
    Color shadow;
    Rect area;
    Mood mood = Mood::Calm;
    // The kind is fixed by the C++ field and not by the file. The file supplies only the path, and
    // for an animation also an item after '#', as in skeletons/guest.json#wave.
    AssetRef picture{AssetKind::Image};
    AssetRef wave{AssetKind::Animation};
    AssetRef spawn{AssetKind::Data};
    Ref<Config> config;
    Ref<Bed> target;
    Ref<GameObject> anchor;
    std::vector<float> weights;
    std::vector<Stop> stops;
    Label label;
    // The strings are the JSON keys for both reading and printing, so renaming one means changing
    // the fixtures and the expected error texts as well.
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("title", title);
        v("price", price);
        v("speed", speed);
        v("lit", lit);
        v("size", size);
        v("offset", offset);
        v("tint", tint);
        v("shadow", shadow);
        v("area", area);
        v("mood", mood);
        v("picture", picture);
        v("wave", wave);
        v("spawn", spawn);
        v("config", config);
        v("target", target);
        v("anchor", anchor);
        v("weights", weights);
        v("stops", stops);
        v("label", label);
    }
};

// Holds one reference that must follow a copy (bag, a child object) and one that must stay shared
// between copies (config, a data asset).
class Walker : public Component {
public:
    float speed = 1.0f;
    Ref<GameObject> bag;
    Ref<Config> config;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("speed", speed);
        v("bag", bag);
        v("config", config);
    }
};

// Reads well with no books, but cannot be used without one.
class Shelf : public Component {
public:
    std::vector<int> books;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("books", books);
    }
    // Runs on values that have the right type but may still make no sense. A report becomes a load
    // error for the named field, so an empty list of books stops the whole scene from being built.
    void CheckFields(const FieldProblemReport& report) const override {
        if (books.empty()) {
            report("books", "a shelf needs at least one book");
        }
    }
};

// Records what its reference showed when Awake ran.
class AwakeProbe : public Component {
public:
    Ref<Bed> bed;
    // -1 means that Awake has not run, -2 that it ran while the reference was still empty. Real
    // prices in the fixtures are positive, so the three outcomes cannot be confused.
    int priceSeenInAwake = -1;
    bool sceneLoadedInAwake = false;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("bed", bed);
    }

protected:
    void Awake() override {
        priceSeenInAwake = bed ? bed->price : -2;
        // The async test expects true, so a scene has to count as loaded before its components
        // wake.
        sceneLoadedInAwake = GetGameObject().GetScene()->IsLoaded();
    }
};

}  // namespace Demo

namespace {

// Derived from the path of this source file: the first parent_path gives tests/engine, the second
// gives tests, and fixtures/scenes is added to that. Moving the file to another depth breaks the
// path.
const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "scenes";

// Called by the constructor of every fixture and again by the checker tests, so one process may
// register the same type many times, and registration has to accept repeats. A component left out
// here is reported as an unknown type when a scene names it.
void RegisterDemoTypes() {
    TypeRegistry::Register<Demo::Lamp>();
    TypeRegistry::Register<Demo::Bed>();
    TypeRegistry::Register<Demo::RoomLogic>();
    TypeRegistry::Register<Demo::FloorLogic>();
    TypeRegistry::Register<Demo::Sign>();
    TypeRegistry::Register<Demo::Walker>();
    TypeRegistry::Register<Demo::AwakeProbe>();
    TypeRegistry::Register<Demo::Doorbell>();
    RegisterUiComponents();
    TypeRegistry::Register<Demo::Shelf>();
    DataAsset::Register<Demo::Config>();
    DataAsset::Register<Demo::Prices>();
    RegisterSkeletonComponents();  // the check of skeletons/
    RegisterPhysicsComponents();
    RegisterAudioComponents();
}

// The test world on a copy of one fixture folder; the log is captured.
class SceneFiles : public ::testing::Test {
protected:
    // The folder has a default so that TEST_F can construct the class without arguments.
    // Registration happens after the world is built but before the test body loads anything.
    explicit SceneFiles(const char* folder = "good")
        : world(HotelTests::TestWorld::Options().Assets({kFixtures / folder})) {
        RegisterDemoTypes();
    }

    // Must stay the first member: the references below are initialized from it in declaration
    // order and stay valid as long as it lives.
    HotelTests::TestWorld world;
    LogCapture& log = world.Log();
    Runtime& runtime = world.Runtime();
    AssetStore& assets = world.Assets();
    SceneLoader& loader = world.Loader();
};

// The same setup on the folder whose files are wrong on purpose. Its build.json is broken too, so
// tests here mostly load by path.
class BrokenSceneFiles : public SceneFiles {
protected:
    BrokenSceneFiles() : SceneFiles("broken") {}
};

// Throws instead of using ASSERT, because ASSERT returns without a value and so cannot be used in
// a function that returns a reference. GoogleTest reports the exception as a failure of the test.
// A null object is accepted and rejected here, so a FindRoot or Find result can be passed straight
// in.
template <class T>
T& Get(GameObject* object) {
    if (!object) {
        throw std::runtime_error("no such object");
    }
    T* component = object->GetComponent<T>();
    if (!component) {
        throw std::runtime_error("no such component on " + object->Name());
    }
    return *component;
}

}  // namespace

// --- Reading scenes -------------------------------------------------------------------------

TEST_F(SceneFiles, ReadsEveryFieldKind) {
    SceneLoader::Result result = loader.Load(0);
    // Stops the test before the null scene is dereferenced. The message takes the first error only
    // when there is one, since indexing an empty list would be undefined.
    ASSERT_NE(result.scene, nullptr) << (result.errors.empty() ? "" : result.errors[0].ToString());
    Scene& scene = *result.scene;
    EXPECT_EQ(scene.Name(), "Lobby");
    EXPECT_EQ(scene.BuildIndex(), 0);
    EXPECT_TRUE(scene.IsLoaded());
    ASSERT_EQ(scene.RootCount(), 4u);

    GameObject* desk = scene.FindRoot("Reception Desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(ApproxEqual(desk->GetTransform().LocalPosition(), Vector3{0, 0, 2}));
    EXPECT_TRUE(ApproxEqual(desk->GetTransform().LocalEulerAngles(), Vector3{0, 90, 0}, 1e-3f));

    const Demo::Sign& sign = Get<Demo::Sign>(desk);
    EXPECT_EQ(sign.title, "Welcome");
    EXPECT_EQ(sign.price, 25);
    // 1.5 has an exact binary form, so plain equality holds. Vectors and colours are compared with
    // a tolerance instead.
    EXPECT_EQ(sign.speed, 1.5f);
    EXPECT_TRUE(sign.lit);
    EXPECT_TRUE(ApproxEqual(sign.size, Vector2{2, 0.5f}));
    EXPECT_TRUE(ApproxEqual(sign.offset, Vector3{0, 1.2f, 0}));
    // The printer test shows this same colour as #FFCC00FF: CC is 204, and 204 / 255 = 0.8.
    EXPECT_TRUE(ApproxEqual(sign.tint, Color{1.0f, 0.8f, 0.0f, 1.0f}));
    EXPECT_TRUE(ApproxEqual(sign.shadow, Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(sign.area, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(sign.mood, Demo::Mood::Busy);
    EXPECT_EQ(sign.picture.path, "images/sign.png");
    EXPECT_EQ(sign.wave.path, "skeletons/guest.json");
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
    ASSERT_TRUE(door && room1 && room2);
    EXPECT_EQ(sign.anchor.Get(), door);
    EXPECT_EQ(sign.target.Get(), room1->Find("Bed")->GetComponent<Demo::Bed>());
    ASSERT_EQ(sign.stops.size(), 2u);
    EXPECT_EQ(sign.stops[0].at.Get(), door);
    EXPECT_EQ(sign.stops[0].wait, 2.0f);
    EXPECT_EQ(sign.stops[0].mood, Demo::Mood::Calm);
    EXPECT_EQ(sign.stops[1].at.Get(), room2);
    EXPECT_EQ(sign.stops[1].mood, Demo::Mood::Busy);  // unset: the record's default
    std::vector<AssetError> errors;
    // Asks the store again and compares addresses, not contents. This proves that the field points
    // at the store's one shared asset and not at a private copy with equal values.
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
    // The bed is a child of the room, so its world position is the room's (8, 0, 0) plus an offset
    // of (0, 0, 1).
    EXPECT_TRUE(ApproxEqual(room2->Find("Bed")->GetTransform().Position(), Vector3{8, 0, 1}));

    // Both beds come from the same template. Room 1 keeps the template's price, while Room 2
    // changes it, which also shows that an override does not leak into the other instance.
    Demo::Bed& bed1 = Get<Demo::Bed>(room1->Find("Bed"));
    Demo::Bed& bed2 = Get<Demo::Bed>(room2->Find("Bed"));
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
    // Compares addresses, because two beds with equal fields would hide a reference that points
    // into the wrong room.
    EXPECT_EQ(logic1.bed.Get(), &bed1);
    EXPECT_EQ(logic2.bed.Get(), &bed2);
    EXPECT_EQ(logic1.lamp.Get(), &lamp1);
    EXPECT_EQ(bed2.lamp.Get(), room2->Find("Lamp")->GetComponent<Demo::Lamp>());
}

TEST_F(SceneFiles, NestedTemplatesApplyInnerOverridesBeforeOuterOnes) {
    // Loaded first so that the next load has a scene to be added to. The lobby stays the active
    // scene, and the street takes index 1 in the runtime.
    ASSERT_NE(loader.Load(0).scene, nullptr);
    SceneLoader::Result result = loader.Load(1);
    ASSERT_NE(result.scene, nullptr);
    ASSERT_EQ(runtime.SceneCount(), 2u);  // additive, in load order
    EXPECT_EQ(&runtime.SceneAt(1), result.scene);
    EXPECT_EQ(result.scene->BuildIndex(), 1);
    EXPECT_EQ(runtime.ActiveScene(), &runtime.SceneAt(0));

    GameObject* floor = result.scene->FindRoot("Floor");  // the template root keeps its name
    ASSERT_NE(floor, nullptr);
    // Slash-separated names lead down through the nested instances. Room A shows the middle layer
    // winning (20 becomes 30), Room B the outermost one (55).
    Demo::Bed& bedA = Get<Demo::Bed>(floor->Find("Room A/Bed"));
    Demo::Bed& bedB = Get<Demo::Bed>(floor->Find("Room B/Bed"));
    EXPECT_EQ(bedA.price, 30);  // set by the floor template over the room template
    EXPECT_EQ(bedB.price, 55);  // set by the scene, two templates deep
    EXPECT_NE(floor->Find("Room A/Reading Lamp"), nullptr);
    EXPECT_EQ(Get<Demo::FloorLogic>(floor).firstBed.Get(), &bedA);
    // A reference from a plain scene object to a component two templates deep. It has to resolve
    // to the same bed that the price override reached.
    EXPECT_EQ(Get<Demo::AwakeProbe>(result.scene->FindRoot("Probe")).bed.Get(), &bedB);
}

// --- Event bindings -------------------------------------------------------------------------

TEST_F(SceneFiles, BoundEventCallsTheNamedMethodsAndCopiesFollowTheCopiedTree) {
    // Loaded by path, since this scene is not in the build list.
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
    // The porch lamp stood at 2 when the copy was made, and the copy's lamp began at 0. One ring
    // through its two bindings gives 2; a result of 4 would mean that the count was copied, and 0
    // that the bindings still called the original.
    EXPECT_EQ(copiedLamp.toggles, 2);
    EXPECT_EQ(porchLamp.toggles, 2);
    EXPECT_EQ(hallLamp.toggles, 2);

    // A destroyed target is skipped, never called.
    runtime.Destroy(*scene->FindRoot("Hall"));
    // Runs a frame between the destroy and the next ring, so that the event is invoked once the
    // hall is gone.
    runtime.RunFrame(0.01);
    Get<Demo::Doorbell>(porch).rang.Invoke();
    // Two more toggles on top of the earlier 2. The binding to the destroyed hall must not keep
    // the other two from being called.
    EXPECT_EQ(porchLamp.toggles, 4);
}

// --- Errors ---------------------------------------------------------------------------------

struct ErrorCase {
    const char* file;     // scene under broken/scenes
    const char* where;    // the file the error names
    const char* object;   // "" when the error is about the whole file
    const char* field;    // "" when it is not about one field
    const char* message;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ErrorCase. Without it a failing case would be shown as raw bytes instead of its file name.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.file;
}

// WithParamInterface adds GetParam to an existing fixture, so each case gets its own fresh world.
class SceneFileErrors : public BrokenSceneFiles, public ::testing::WithParamInterface<ErrorCase> {};

// Loads one broken scene and looks for the expected error among all that were reported. Nothing
// may be left behind: no scene in the result, none in the runtime and none active.
TEST_P(SceneFileErrors, NamesFileObjectAndFieldAndBuildsNothing) {
    const ErrorCase& c = GetParam();
    SceneLoader::Result result = loader.LoadFile(std::string("scenes/") + c.file);
    EXPECT_EQ(result.scene, nullptr);
    EXPECT_EQ(runtime.SceneCount(), 0u);
    EXPECT_EQ(runtime.ActiveScene(), nullptr);
    ASSERT_FALSE(result.errors.empty());

    // One match is enough and further errors are allowed, because a file may hold several
    // mistakes. malformed_collider.json, for example, is listed once for size and once for radius.
    bool found = false;
    std::string all;
    for (const AssetError& error : result.errors) {
        const std::string text = error.ToString();
        all += "\n  " + text;
        // File, object and field must be equal, while the message only has to occur somewhere in
        // the full text. That lets a case check a position as well, such as 4:18 in
        // malformed.json.
        const bool matches = error.file == c.where && error.object == c.object &&
                             error.field == c.field && text.find(c.message) != std::string::npos;
        if (matches) {
            found = true;
            // Every error reaches the log too.
            EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << text;
        }
    }
    EXPECT_TRUE(found) << "expected " << c.where << " / " << c.object << " / " << c.field << " / "
                       << c.message << ", got:" << all;
}

// The file loaded and the file blamed can differ: template_cycle.json is a scene, but the error
// belongs to templates/cycle_b.json, where the loop closes. Objects are given as name paths, and
// one without a name by its index, as in Hall/#0. Indices in fields start at 0. The value 1e+39 in
// float_range.json is a valid double but lies above the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    EachKind, SceneFileErrors,
    ::testing::Values(
        ErrorCase{"unknown_type.json", "scenes/unknown_type.json", "Thing", "",
                  "unknown component type 'Demo::Nope'"},
        ErrorCase{"unknown_field.json", "scenes/unknown_field.json", "Bed", "prise",
                  "unknown field (the declared fields are: enabled, price, lamp)"},
        ErrorCase{"unknown_record_field.json", "scenes/unknown_record_field.json", "Sign",
                  "stops[0].wiat", "unknown field (the declared fields are: at, wait, mood)"},
        ErrorCase{"missing_name.json", "scenes/missing_name.json", "Hall/#0", "",
                  "missing \"name\""},
        ErrorCase{"missing_type.json", "scenes/missing_type.json", "Hall", "", "missing \"type\""},
        ErrorCase{"mistyped.json", "scenes/mistyped.json", "Bed", "price",
                  "expected a whole number in the range of int, got a string (\"cheap\")"},
        ErrorCase{"mistyped_vector.json", "scenes/mistyped_vector.json", "Sign", "offset",
                  "expected [x, y, z]"},
        ErrorCase{"malformed_collider.json", "scenes/malformed_collider.json", "Bell", "size",
                  "expected [x, y, z]"},
        ErrorCase{"malformed_collider.json", "scenes/malformed_collider.json", "Bell", "radius",
                  "expected a number"},
        ErrorCase{"mistyped_record_item.json", "scenes/mistyped_record_item.json", "Sign",
                  "stops[1].wait", "expected a number"},
        ErrorCase{"missing_ref.json", "scenes/missing_ref.json", "Bed", "lamp",
                  "refers to 'nobody', but no object or component in this file has that id"},
        ErrorCase{"wrong_ref_type.json", "scenes/wrong_ref_type.json", "Lamp", "lamp",
                  "'shelfBed', a Demo::Bed, but the field refers to a Demo::Lamp"},
        ErrorCase{"no_such_component.json", "scenes/no_such_component.json", "Bed", "lamp",
                  "the object 'empty', which has no Demo::Lamp component"},
        ErrorCase{"duplicate_id.json", "scenes/duplicate_id.json", "Bed 2", "id",
                  "the id 'bed' is used twice in this file"},
        ErrorCase{"template_cycle.json", "templates/cycle_b.json", "B/Inner A", "template",
                  "template cycle: templates/cycle_a.json -> templates/cycle_b.json -> "
                  "templates/cycle_a.json"},
        ErrorCase{"unknown_enum.json", "scenes/unknown_enum.json", "Sign", "mood",
                  "unknown value 'Furious' (the values are: Calm, Busy, Angry)"},
        ErrorCase{"missing_asset.json", "scenes/missing_asset.json", "Sign", "picture",
                  "missing asset file 'images/nope.png'"},
        ErrorCase{"missing_clip.json", "scenes/missing_clip.json", "Speaker", "clip",
                  "missing asset file 'sounds/nope.wav'"},
        ErrorCase{"missing_clip.json", "scenes/missing_clip.json", "Radio", "clip",
                  "an audio clip is a .wav or .ogg file, got 'images/sign.png'"},
        ErrorCase{"missing_template.json", "scenes/missing_template.json", "Ghost Room", "template",
                  "missing asset file 'templates/nope.json'"},
        ErrorCase{"malformed.json", "scenes/malformed.json", "", "",
                  "scenes/malformed.json:4:18: malformed JSON: syntax error"},
        ErrorCase{"bad_override.json", "scenes/bad_override.json", "Room 1/sofa", "overrides",
                  "no object with the id or name path 'sofa' in templates/room.json"},
        ErrorCase{"two_root_template.json", "templates/two_roots.json", "", "",
                  "a template has exactly one root object"},
        ErrorCase{"broken_data.json", "data/broken.json", "", "slotz", "unknown field"},
        ErrorCase{"broken_data.json", "scenes/broken_data.json", "Sign", "config",
                  "the data asset 'data/broken.json' did not load"},
        ErrorCase{"missing_method.json", "scenes/missing_method.json", "Bell", "rang[1]",
                  "no method 'Blink' on Demo::Lamp of object 'Lamp' (its methods: Toggle)"},
        ErrorCase{"missing_method.json", "scenes/missing_method.json", "Bell", "rang[2]",
                  "object 'Door' has no Demo::Lamp for method 'Toggle'"},
        ErrorCase{"two_event_systems.json", "scenes/two_event_systems.json", "UI 2", "",
                  "a second Engine::EventSystem (the first is on 'UI 1'): a scene holds one"},
        ErrorCase{"wrong_data_type.json", "scenes/wrong_data_type.json", "Sign", "config",
                  "'data/prices.json' is a Demo::Prices, but the field refers to a Demo::Config"},
        ErrorCase{"float_range.json", "scenes/float_range.json", "Lamp", "brightness",
                  "expected a number in the range of float, got a number (1e+39)"},
        ErrorCase{"invalid_data.json", "scenes/invalid_data.json", "Hall/Shelf", "books",
                  "component Demo::Shelf, field 'books': a shelf needs at least one book"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) {
        // Test names may hold only letters, digits and underscores, so the extension is cut off at
        // the first dot. The index keeps names unique when a file is listed twice:
        // malformed_collider.json gives malformed_collider_7 and malformed_collider_8.
        std::string name = param.param.file;
        name = name.substr(0, name.find('.')) + "_" + std::to_string(param.index);
        return name;
    });

TEST_F(BrokenSceneFiles, CollectsEveryErrorOfAFile) {
    // Four mistakes on two objects. The first must not end the reading, and the comparison covers
    // the order as well as the set of errors.
    SceneLoader::Result result = loader.LoadFile("scenes/several.json");
    EXPECT_EQ(result.scene, nullptr);
    std::vector<std::string> fields;
    for (const AssetError& error : result.errors) {
        fields.push_back(error.object + "." + error.field);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"Bed.price", "Bed.lamp", "Sign.tint", "Sign.mood"}))
        << ::testing::PrintToString(fields);
}

// --- Build list -----------------------------------------------------------------------------

TEST_F(SceneFiles, BuildListGivesIndicesInFileOrder) {
    const BuildList& list = loader.GetBuildList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(*list.ScenePath(0), "scenes/lobby.json");
    EXPECT_EQ(*list.ScenePath(1), "scenes/street.json");
    // An index past the end gives null rather than an error; only loading it, below, reports a
    // failure.
    EXPECT_EQ(list.ScenePath(2), nullptr);
    // The path is normalized before the lookup, so "scenes/./street.json" finds the entry for
    // scenes/street.json.
    EXPECT_EQ(list.IndexOf("scenes/./street.json"), 1);
    EXPECT_EQ(list.IndexOf("scenes/none.json"), -1);

    std::vector<std::string> failures;
    loader.LoadFailed.Add([&](const std::string& message) { failures.push_back(message); });
    // Index 2 is one past the end of a list of two. The failure arrives twice: as an error in the
    // result and as a message to the LoadFailed listeners, which adds the index that was asked
    // for.
    SceneLoader::Result result = loader.Load(2);
    EXPECT_EQ(result.scene, nullptr);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].ToString(),
              "build.json: no scene with build index 2 (the list has 2)");
    EXPECT_EQ(runtime.SceneCount(), 0u);
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "the scene with build index 2 could not be loaded: build.json: no "
                            "scene with build index 2 (the list has 2)"}));
    EXPECT_TRUE(loader.Load(0).scene);
    EXPECT_EQ(failures.size(), 1u) << "a load that works reports nothing";
}

TEST_F(BrokenSceneFiles, BuildListKeepsIndicesOfGoodEntries) {
    std::vector<AssetError> errors;
    BuildList list;
    // Load returns false when any entry is bad, yet the list stays usable. A bad entry keeps its
    // place with a null path, since dropping it would shift the index of every scene after it.
    EXPECT_FALSE(list.Load(assets, errors));
    ASSERT_EQ(list.Count(), 3);
    // Counts as good here although the scene itself does not load: the list accepts the entry
    // without reporting what is wrong inside the file.
    EXPECT_EQ(*list.ScenePath(0), "scenes/unknown_type.json");
    EXPECT_EQ(list.ScenePath(1), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].ToString(),
              "build.json: field 'scenes[1]': missing asset file 'scenes/gone.json'");
    EXPECT_EQ(errors[1].field, "scenes[2]");
}

// --- Loading over frames --------------------------------------------------------------------

TEST_F(SceneFiles, AsyncLoadActivatesAfterFramesWithReferencesInPlace) {
    // Only starts the work. Nothing is added to the runtime until a frame runs: the first frame
    // builds the scene, the second activates it and completes the task.
    Task<Scene*> task = loader.LoadSceneAsync(1);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(runtime.SceneCount(), 0u);

    runtime.RunFrame(0.016);  // built, still inactive
    ASSERT_EQ(runtime.SceneCount(), 1u);
    Scene& scene = runtime.SceneAt(0);
    EXPECT_FALSE(scene.IsLoaded());
    EXPECT_FALSE(task.IsCompleted());
    // Taken while the scene is inactive and read again after activation, so both sets of checks
    // look at the same component.
    Demo::AwakeProbe& probe = Get<Demo::AwakeProbe>(scene.FindRoot("Probe"));
    EXPECT_EQ(probe.priceSeenInAwake, -1);  // not woken yet
    EXPECT_FALSE(probe.IsActiveAndEnabled());

    runtime.RunFrame(0.016);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), &scene);
    EXPECT_TRUE(scene.IsLoaded());
    EXPECT_EQ(scene.BuildIndex(), 1);
    EXPECT_TRUE(probe.IsActiveAndEnabled());
    // Changed from -1 straight to 55. A -2 would mean that Awake ran before references were
    // linked, and a 20 that it ran before the scene's override was applied.
    EXPECT_EQ(probe.priceSeenInAwake, 55);  // the reference and the override were in place
    EXPECT_TRUE(probe.sceneLoadedInAwake);
}

TEST_F(BrokenSceneFiles, AsyncLoadOfABrokenSceneFaultsAndAddsNothing) {
    std::vector<std::string> failures;
    loader.LoadFailed.Add([&](const std::string& message) { failures.push_back(message); });
    Task<Scene*> task = loader.LoadSceneAsync(0);
    // One frame is enough here, because the failure comes up while building and there is nothing
    // to activate.
    runtime.RunFrame(0.016);
    ASSERT_EQ(failures.size(), 1u) << "a program waiting for the scene hears of the failure";
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with this text.
    EXPECT_EQ(failures[0].rfind("the scene with build index 0 could not be loaded: "
                                "scenes/unknown_type.json",
                                0),
              0u)
        << failures[0];
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_EQ(runtime.SceneCount(), 0u);
    try {
        // Asking a faulted task for its result throws the stored error. FAIL is reached only if it
        // does not.
        task.Result();
        FAIL() << "no fault";
    } catch (const SceneLoadError& error) {
        ASSERT_FALSE(error.Errors().empty());
        EXPECT_EQ(error.Errors().back().file, "scenes/unknown_type.json");
    }
}

// --- Templates at run time ------------------------------------------------------------------

TEST_F(SceneFiles, TemplateIsBuiltOnceAndCopiesOwnTheirReferences) {
    const ObjectTemplate* guest = assets.Templates().Get("templates/guest.json");
    ASSERT_NE(guest, nullptr);
    // The cache works on the normalized path, so another spelling of it yields the same template
    // and not a second build.
    EXPECT_EQ(assets.Templates().Get("templates/./guest.json"), guest);
    // The template's objects belong to no scene. They serve as a source for Instantiate.
    EXPECT_EQ(guest->Root().GetScene(), nullptr);

    GameObject& a = runtime.Instantiate(guest->Root(), {1, 0, 0}, Quaternion::Identity);
    GameObject& b = runtime.Instantiate(guest->Root(), {2, 0, 0}, Quaternion::Identity);
    const Demo::Walker& walkerA = Get<Demo::Walker>(&a);
    const Demo::Walker& walkerB = Get<Demo::Walker>(&b);
    EXPECT_EQ(walkerA.speed, 2.5f);
    EXPECT_EQ(walkerA.bag.Get(), a.Find("Bag"));
    EXPECT_EQ(walkerB.bag.Get(), b.Find("Bag"));
    // Checked after two copies were made, to show that instantiating leaves the template's own
    // reference on its own child.
    EXPECT_EQ(Get<Demo::Walker>(&guest->Root()).bag.Get(), guest->Root().Find("Bag"));
    // A data asset is shared, not copied.
    EXPECT_NE(walkerA.config.Get(), nullptr);
    EXPECT_EQ(walkerA.config.Get(), walkerB.config.Get());
}

TEST_F(BrokenSceneFiles, BrokenTemplateIsNullAndLoggedOnce) {
    EXPECT_EQ(assets.Templates().Get("templates/two_roots.json"), nullptr);
    // The second call repeats the first on purpose: the failure is remembered, so it gives null
    // again without a second log entry.
    EXPECT_EQ(assets.Templates().Get("templates/two_roots.json"), nullptr);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("templates/two_roots.json"), std::string::npos);
}

// --- Data assets ----------------------------------------------------------------------------

TEST_F(SceneFiles, DataAssetIsLoadedOnceWithItsFields) {
    // This form takes the expected type and writes problems to the log; the form with an error
    // list, used in the next test, hands them to the caller.
    Demo::Config* config = assets.Data<Demo::Config>("data/config.json");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->slots, 3);
    EXPECT_EQ(config->fileName, "hotel-save.json");
    EXPECT_EQ(config->difficulty, Demo::Mood::Angry);
    EXPECT_EQ(config->Path(), "data/config.json");
    EXPECT_EQ(assets.Data<Demo::Config>("data/config.json"), config);
    // Has to come before the lookup below, which logs an error on purpose.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // The asset is already loaded and valid, but of another type, so the result is null instead of
    // a pointer cast to the wrong class.
    EXPECT_EQ(assets.Data<Demo::Prices>("data/config.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "data/config.json: the data asset is a Demo::Config, not a "
                             "Demo::Prices"));
}

TEST_F(BrokenSceneFiles, DataAssetErrorsNameTheFile) {
    std::vector<AssetError> errors;
    EXPECT_EQ(assets.Data("data/unknown_type.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "data/unknown_type.json: unknown data asset type 'Demo::Nothing'");
    // Emptied before each call so that the size check counts the errors of that call alone.
    errors.clear();
    EXPECT_EQ(assets.Data("data/missing.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "data/missing.json: missing asset file");
    errors.clear();
    // A path that climbs out of the assets folder is refused with a message of its own and not
    // reported as a missing file.
    EXPECT_EQ(assets.Data("../good/data/config.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("not inside the assets folder"), std::string::npos);
}

// --- Checker --------------------------------------------------------------------------------

TEST(SceneCheck, GoodFolderHasNoErrors) {
    // These tests use no fixture class, so they register the types themselves. The checker reads
    // the fixture folder directly and needs no world.
    RegisterDemoTypes();
    std::vector<AssetError> errors = SceneCheck::CheckAll(kFixtures / "good");
    // Joins all errors into the failure message, so one run shows everything that is wrong with
    // the folder.
    std::string all;
    for (const AssetError& error : errors) {
        all += "\n" + error.ToString();
    }
    EXPECT_TRUE(errors.empty()) << all;
}

TEST(SceneCheck, BrokenFolderReportsEveryBrokenFile) {
    RegisterDemoTypes();
    std::vector<AssetError> errors = SceneCheck::CheckAll(kFixtures / "broken");
    // A set, because one file may have many errors and only the names of the files matter here. It
    // also makes the order of reports and of the directory listing irrelevant.
    std::set<std::string> files;
    for (const AssetError& error : errors) {
        files.insert(error.file);
    }
    std::set<std::string> expected = {"build.json",
                                      "data/bad_unique_id.json",
                                      "data/broken.json",
                                      "data/unknown_type.json",
                                      "skeletons/broken.json",
                                      "templates/cycle_a.json",
                                      "templates/cycle_b.json",
                                      "templates/two_roots.json"};
    // The scene names come from the folder itself, so a broken scene added later is expected to be
    // reported without changing this test. Broken files in other folders have to be added to the
    // list above by hand.
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures / "broken/scenes")) {
        const std::string name = "scenes/" + entry.path().filename().string();
        // These two are broken only through the files they use.
        if (name != "scenes/template_cycle.json" && name != "scenes/two_root_template.json") {
            expected.insert(name);
        }
    }
    // Equality works both ways: a broken file that is missed fails the test, and so does a sound
    // file that is reported.
    EXPECT_EQ(files, expected);
    // Reported once although several files use them.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const AssetError& e) { return e.field == "slotz"; }),
              1);
}

// --- Printing -------------------------------------------------------------------------------

TEST_F(SceneFiles, PrinterWritesFieldsAsTheFileDoesAndReferencesByName) {
    Scene* scene = loader.Load(0).scene;
    ASSERT_NE(scene, nullptr);
    Demo::Sign& sign = Get<Demo::Sign>(scene->FindRoot("Reception Desk"));
    const Json printed = JsonFieldPrinter::Print(sign);
    EXPECT_EQ(printed["tint"], "#FFCC00FF");
    EXPECT_EQ(printed["mood"], "Busy");
    // Compared as parsed JSON, so spacing does not matter. The float 1.2f has to print as a number
    // equal to the decimal 1.2.
    EXPECT_EQ(printed["offset"], Json::parse("[0, 1.2, 0]"));
    EXPECT_EQ(printed["area"], Json::parse("[0, 0, 4, 2]"));
    EXPECT_EQ(printed["wave"], "skeletons/guest.json#wave");
    EXPECT_EQ(printed["config"], Json::parse(R"({"asset": "data/config.json"})"));
    EXPECT_EQ(printed["anchor"], Json::parse(R"({"ref": "Door"})"));
    // A component is printed as the name path of its object plus its type, since the path alone
    // would name only the object.
    EXPECT_EQ(printed["target"], Json::parse(R"({"ref": "Room 1/Bed", "component": "Demo::Bed"})"));
    // Every field of the record is written, including a mood that the scene file leaves unset.
    EXPECT_EQ(printed["stops"][1], Json::parse(R"({"at": {"ref": "Room 2"}, "wait": 0.5,
                                                   "mood": "Busy"})"));
    EXPECT_EQ(printed["label"], Json::parse(R"({"text": "Open", "size": 12})"));

    // Everything but the references reads back into an equal component.
    Json plain = printed;
    // Printed references hold names, while the reader looks for ids, so they would not resolve.
    // The whole of stops goes too, because each of its records holds a reference.
    for (const char* name : {"config", "anchor", "target", "stops"}) {
        plain.erase(name);
    }
    // A bare component without an object or a scene, which is enough for reading and printing its
    // own fields.
    Demo::Sign copy;
    std::vector<AssetError> errors;
    JsonFieldReader::Links links;
    JsonFieldReader reader(plain, {}, links, errors);
    reader.ReadInto(copy);
    EXPECT_TRUE(errors.empty());
    Json reprinted = JsonFieldPrinter::Print(copy);
    // The second print writes these fields again with their default values, so they are removed
    // once more before the two results are compared.
    for (const char* name : {"config", "anchor", "target", "stops"}) {
        reprinted.erase(name);
    }
    EXPECT_EQ(reprinted, plain);
}
