/*
 * Gives the scene tests their component and data-asset types, a fixture with a running test world,
 * and a checked component lookup. The types hand their fields to a visitor under the keys that the
 * JSON files use, so the loader, the printer and the tests work from the same list. A key changed
 * here must be changed in the fixture files too. The fixture builds the world on a folder of
 * scenes and registers the types, which has to happen before a file naming them is loaded.
 */
#pragma once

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

// Demo is closed and reopened around this because a specialization has to stand in a namespace
// that encloses Engine's template. It also has to come before the first code that visits a Mood,
// or the general template would be used there.
template <>
struct Engine::EnumNames<Demo::Mood> {
    // Names line up with the enumerators by position: Busy has the value 1 and names[1] is "Busy".
    // A new mood needs its name at the same place.
    static constexpr std::string_view names[] = {"Calm", "Busy", "Angry"};
};

namespace Demo {

// The defaults differ from data/config.json on purpose of the checks: 1 against 3 slots, Calm
// against Angry. A field that was not read is therefore noticed.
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

// Also serves as the wrong type to ask for when a test requests data/config.json, which holds a
// Config.
class Prices : public DataAsset {
public:
    std::vector<int> prices;
    void VisitFields(FieldVisitor& v) override { v("prices", prices); }
};

class Lamp : public Component {
public:
    float brightness = 1.0f;
    Color tint = Color::White;
    // Left out of VisitFields, so neither a file nor a copy carries the count over, and a fresh
    // lamp starts at 0.
    int toggles = 0;
    void Toggle() { ++toggles; }
    void VisitFields(FieldVisitor& v) override {
        // Passing the visitor to the base first lets Component's own visited fields take part.
        // Without this call they would be missing for lamps, and the same goes for the other
        // components here.
        Component::VisitFields(v);
        v("brightness", brightness);
        v("tint", tint);
    }
    void VisitMethods(MethodVisitor& v) override {
        Component::VisitMethods(v);
        // The string is what a scene file's event binding names, so renaming the C++ method alone
        // leaves those files working.
        v("Toggle", this, &Lamp::Toggle);
    }
};

// An event that scene files bind.
class Doorbell : public Component {
public:
    // Visited like an ordinary field, which is how bindings from a file get in and how a copied
    // doorbell gets bindings of its own.
    Event<> rang;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("rang", rang);
    }
};

class Bed : public Component {
public:
    int price = 10;
    // Points at a lamp elsewhere in the same room template, so each instance has to end up with
    // its own lamp here.
    Ref<Lamp> lamp;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("price", price);
        v("lamp", lamp);
    }
};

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

// Sits on the root of a template that contains other templates, so its reference has to reach
// inside a nested instance.
class FloorLogic : public Component {
public:
    Ref<Bed> firstBed;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("firstBed", firstBed);
    }
};

// A plain record and not a component: it has no base to call and offers its fields through a
// non-virtual Fields method.
struct Stop {
    Ref<GameObject> at;
    float wait = 0.0f;
    // Differs from Sign's default of Calm, so a test can tell a record's unset mood from the
    // sign's own default.
    Mood mood = Mood::Busy;
    void Fields(FieldVisitor& v) {
        v("at", at);
        v("wait", wait);
        v("mood", mood);
    }
};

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
    // The kind of asset is settled by the declaration, while path and item are filled in on
    // reading.
    AssetRef picture{AssetKind::Image};
    AssetRef wave{AssetKind::Animation};
    AssetRef spawn{AssetKind::Data};
    Ref<Config> config;
    Ref<Bed> target;
    Ref<GameObject> anchor;
    std::vector<float> weights;
    std::vector<Stop> stops;
    Label label;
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

class Walker : public Component {
public:
    float speed = 1.0f;
    // Refers to a child of the walker's own object, so a copy must be pointed at its own bag and
    // not at the template's.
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
    // Kept apart from reading: an empty list still loads, and the problem is handed to the
    // callback under the field's key. With one book or more, nothing is reported.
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
    // Tells three outcomes apart: -1 means Awake has not run, -2 means it ran with an empty
    // reference, and another value is the price it found, such as 55.
    int priceSeenInAwake = -1;
    bool sceneLoadedInAwake = false;
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("bed", bed);
    }

protected:
    void Awake() override {
        priceSeenInAwake = bed ? bed->price : -2;
        // Relies on the object already belonging to a scene when Awake runs, since GetScene is
        // dereferenced directly.
        sceneLoadedInAwake = GetGameObject().GetScene()->IsLoaded();
    }
};

}  // namespace Demo

// The test world on a copy of a fixture folder of scenes, with the types those files name.
namespace SceneFileTests {

// Goes up from tests/engine/SceneFiles.h to tests and down into fixtures/scenes. The path is fixed
// when compiling, so the source tree must still be in that place when the tests run.
inline const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "scenes";

// Called from the fixture's constructor and so run again for each test in the same process.
// Registering a type a second time therefore has to be accepted.
inline void RegisterDemoTypes() {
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
    // The default argument lets GoogleTest construct the fixture without arguments. The world is
    // built before the body registers the types, so its construction must not need them.
    explicit SceneFiles(const char* folder = "good")
        : world(HotelTests::TestWorld::Options().Assets({kFixtures / folder})) {
        RegisterDemoTypes();
    }

    // Must stay ahead of the references below: members are initialised in the order they are
    // declared, and those bind to parts of this world.
    HotelTests::TestWorld world;
    LogCapture& log = world.Log();
    Runtime& runtime = world.Runtime();
    AssetStore& assets = world.Assets();
    SceneLoader& loader = world.Loader();
};

// The same world on the folder whose files are faulty on purpose, for tests that look at the
// errors.
class BrokenSceneFiles : public SceneFiles {
protected:
    BrokenSceneFiles() : SceneFiles("broken") {}
};

// Throws instead of using an ASSERT macro, which works just in functions returning void.
// GoogleTest turns the exception into a failure of the running test, and callers can use the
// result within an expression.
template <class T>
T& Get(GameObject* object) {
    if (!object) {
        // A null arrives here when the caller's Find or FindRoot found nothing, so lookups can be
        // passed in without a check of their own.
        throw std::runtime_error("no such object");
    }
    T* component = object->GetComponent<T>();
    if (!component) {
        throw std::runtime_error("no such component on " + object->Name());
    }
    return *component;
}

}  // namespace SceneFileTests
