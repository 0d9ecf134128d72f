#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/TypeRegistry.h"
#include "engine/Math/Vector3.h"
#include "engine/Object/Object.h"
#include "engine/Path/PathComponents.h"
#include "engine/Services/Log.h"
#include "engine/Services/Random.h"
#include "game/Gameplay/Car.h"
#include "game/Gameplay/Character/CharacterAnimation.h"
#include "game/Gameplay/Character/GuestCharacter.h"
#include "game/Gameplay/Hotel.h"
#include "game/Gameplay/HotelStats.h"
#include "game/Gameplay/Upgrades/CarUpgradableItem.h"
#include "game/Gameplay/Upgrades/ParkingArea.h"
#include "tests/InstanceScene.h"
#include "tests/game/AreaScene.h"

namespace {

using Gameplay::Car;
using Gameplay::Upgrades::CarUpgradableItem;
using Gameplay::Upgrades::ParkingArea;
using Phase = CarUpgradableItem::CarPhase;

constexpr double kStep = 0.02;   // [s] fixed frame time
constexpr float kSpeed = 10.0f;  // [world units/s]: 0.2 per frame, the fixture places' speed
constexpr float kPathLength = 10.0f;

struct PlaceLayout {
    std::string name;
    int level = 1;
    int spawnPoints = 4;
    int levelStep = 1;
};

// A parking place `name` at x = offset (templates/parking-place.json): its path runs from the
// parking spot (offset, 0, 0) to the arrival end (offset + 10, 0, 0); it leaves towards
// (offset, 0, -10). Its markers and path are its own children, so every place has its own; of
// its four spawn points it keeps the first `spawnPoints`.
HotelTests::Instance PlaceInstance(const PlaceLayout& place, float offset) {
    const char* item = "Gameplay::Upgrades::CarUpgradableItem";
    nlohmann::ordered_json spawnPoints = nlohmann::ordered_json::array();
    for (int i = 0; i < place.spawnPoints; ++i) {
        spawnPoints.push_back({{"ref", place.name + "/spawn" + std::to_string(i)}});
    }
    return {"templates/parking-place.json",
            place.name,
            {{".", "", {{"name", place.name}, {"position", {offset, 0, 0}}}},
             {".", item, {{"_level", place.level}, {"_levelStep", place.levelStep}}},
             {".", item, {{"_spawnPoints", spawnPoints}}}}};
}

class CarTest : public ::testing::Test {
protected:
    CarTest() {
        Engine::RegisterPathComponents();
        Engine::TypeRegistry::Register<Gameplay::Character::CharacterAnimation>();
        Gameplay::HotelStats::Reset();
        // A car whose guests come from a file that is not a template.
        scene_.WriteFile("templates/broken.json", "{\"name\": ");
        scene_.WriteFile(
            "templates/car-broken.json",
            HotelTests::InstanceScene(
                "templates/parking-car.json",
                {{".", "Gameplay::Car", {{"_guestTemplate", "templates/broken.json"}}}}));
    }

    // A hotel whose one area is a parking area (templates/parking-hotel.json) with these places
    // and guest groups (a JSON list of GuestData), set up from the designer state. Its cars are
    // templates/parking-car.json, whose guests (templates/idle-guest.json) stay idle where they
    // appear, so that the test decides when each one is back.
    void Load(const std::vector<PlaceLayout>& places, const std::string& guests,
              const std::string& carTemplate = "templates/parking-car.json") {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        std::vector<HotelTests::Instance> instances{{"templates/parking-hotel.json", "", {}}};
        for (std::size_t i = 0; i < places.size(); ++i) {
            items.push_back({{"ref", places[i].name}});
            instances.push_back(PlaceInstance(places[i], 100.0f * static_cast<float>(i)));
        }
        instances[0].overrides = {{"parking",
                                   "Gameplay::Upgrades::ParkingArea",
                                   {{"_upgradableItems", items},
                                    {"_carTemplate", carTemplate},
                                    {"_guests", nlohmann::ordered_json::parse(guests)}}}};
        scene_.LoadSceneText(HotelTests::SceneOf("Parking", instances));
        scene_.StepFrame(1.0 / 60.0);
        hotel_ = &scene_.Get<Gameplay::Hotel>("Hotel");
        parking_ = &scene_.Get<ParkingArea>("Parking");
        hotel_->Setup(std::nullopt);
    }

    CarUpgradableItem& Place(const std::string& name) {
        return scene_.Get<CarUpgradableItem>(name);
    }
    Car& CarOf(const std::string& name) {
        Car* car = Place(name).AttachedCar();
        if (!car) {
            throw std::runtime_error(name + " has no car");
        }
        return *car;
    }
    void Frame() { scene_.Step(); }
    // Runs frames until `done`, at most `limit`; false when it never came.
    template <class F>
    bool RunUntil(F done, int limit = 600) {
        return scene_.TryStepUntil(limit, done).has_value();
    }
    bool Park(const std::string& name) {
        return RunUntil([&] { return Place(name).Phase() == Phase::Parked; });
    }
    // Cars that are not being removed.
    std::size_t LiveCars() {
        std::size_t count = 0;
        for (Car* car : scene_.Runtime().FindObjectsOfType<Car>()) {
            count += car->GetGameObject().IsBeingDestroyed() ? 0 : 1;
        }
        return count;
    }
    static Engine::Vector3 Position(const Engine::Component& component) {
        return component.GetTransform().Position();
    }
    static Engine::Vector3 Position(const Engine::GameObject& object) {
        return object.GetTransform().Position();
    }

    AreaScene scene_{AreaScene::Options().Step(kStep)};
    Gameplay::Hotel* hotel_ = nullptr;
    ParkingArea* parking_ = nullptr;
};

// Every place is re-served under many seeds; the skin names a car is set up with tell how many
// guests it was given and from which group.
TEST_F(CarTest, GuestCountsFollowTheLevelAndNeverExceedNamesOrSpawnPoints) {
    struct Case {
        PlaceLayout place;
        const char* group;  // first letter of the group's names
        std::set<std::size_t> counts;
    };
    const std::vector<Case> cases = {
        {{"Level 1", 1}, "a", {1, 2}},
        {{"Level 2", 2}, "b", {2, 3}},
        {{"Level 3", 3}, "b", {2, 3, 4}},
        {{"Level 5 past the groups", 5}, "b", {2, 3, 4}},
        {{"Level 3, two spawn points", 3, 2}, "b", {2, 3, 4}},
    };
    std::vector<PlaceLayout> places;
    for (const Case& c : cases) {
        places.push_back(c.place);
    }
    Load(places, R"([{"SkinNames": ["z"]}, {"SkinNames": ["a1", "a2", "a3", "a4"]},
                     {"SkinNames": ["b1", "b2", "b3", "b4"]}])");

    std::vector<std::set<std::size_t>> seen(cases.size());
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        Engine::Random::Seed(seed);
        parking_->Dispose();
        parking_->CheckFreeParking();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Car& car = CarOf(cases[i].place.name);
            seen[i].insert(car.GuestsSkins().size());
            for (std::size_t k = 0; k < car.GuestsSkins().size(); ++k) {
                EXPECT_EQ(car.GuestsSkins()[k], cases[i].group + std::to_string(k + 1))
                    << cases[i].place.name;
            }
        }
        Frame();
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i], cases[i].counts) << cases[i].place.name;
    }

    // Out of the car, the spawn points cap the group.
    ASSERT_TRUE(Park("Level 3, two spawn points"));
    EXPECT_EQ(CarOf("Level 3, two spawn points").AliveCharacters().size(), 2u);
}

TEST_F(CarTest, ASingleGroupServesEveryLevelAndItsNamesCapTheGuests) {
    Load({{"Place", 3}}, R"([{"SkinNames": ["solo"]}])");
    ASSERT_TRUE(Park("Place"));
    EXPECT_EQ(CarOf("Place").GuestsSkins(), std::vector<std::string>{"solo"});
    EXPECT_EQ(CarOf("Place").AliveCharacters().size(), 1u);
}

TEST_F(CarTest, TheBodyShowsTheTierOfThePlaceCappedAtTheLastBody) {
    Load({{"Place", 1, 4, 5}}, R"([{"SkinNames": ["g"]}])");
    CarUpgradableItem& place = Place("Place");
    Car& car = CarOf("Place");
    struct Case {
        int level;
        std::size_t body;
    };
    for (const Case& c : {Case{7, 1}, Case{1, 0}, Case{5, 0}, Case{11, 2}, Case{40, 2}}) {
        place.UpdateData(c.level);
        car.Setup(&place, {}, hotel_);
        for (std::size_t body = 0; body < 3; ++body) {
            const std::string name = "Body " + std::to_string(body + 1);
            EXPECT_EQ(car.GetGameObject().Find(name)->ActiveSelf(), body == c.body)
                << "level " << c.level << ", " << name;
        }
    }
}

// A place bought during play calls its first car at once, whether or not another car of the
// area is about to leave; raising a bought place further calls none.
TEST_F(CarTest, APlaceBoughtDuringPlayCallsItsCarAtOnce) {
    struct Case {
        const char* name;
        std::vector<PlaceLayout> places;
    };
    const Case cases[] = {
        {"the area's only place", {{"New", 0}}},
        {"beside a parked car", {{"Old", 1}, {"New", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.places, R"([{"SkinNames": ["g1"]}, {"SkinNames": ["g1", "g2"]}])");
        CarUpgradableItem& place = Place("New");
        const std::size_t before = LiveCars();
        ASSERT_FALSE(place.HasCar());
        if (c.places.size() > 1) {
            ASSERT_TRUE(Park("Old"));
        }

        place.UpdateData(0);  // still not bought
        EXPECT_FALSE(place.HasCar());
        place.UpdateData(1);
        EXPECT_EQ(place.Phase(), Phase::Arriving);
        EXPECT_EQ(LiveCars(), before + 1);
        EXPECT_FALSE(CarOf("New").GuestsSkins().empty());
        Car* car = &CarOf("New");
        place.UpdateData(2);
        EXPECT_EQ(&CarOf("New"), car);
        EXPECT_EQ(LiveCars(), before + 1);
        EXPECT_TRUE(Park("New"));

        parking_->Dispose();
        scene_.Runtime().UnloadScene(scene_.Runtime().SceneAt(0));
        Frame();
    }
}

// One full cycle of a place: arrival, guests out with the tips of the level at arrival, the
// last guest back, the pull-out, the drive to the exit and the next car in the same frame.
// A second place with its own car is left alone throughout.
TEST_F(CarTest, ACarArrivesLetsItsGuestsOutAndLeavesForTheNextCar) {
    Load({{"Place", 2}, {"Other", 1}}, R"([{"SkinNames": ["g1"]}, {"SkinNames": ["g1"]},
                                           {"SkinNames": ["g1", "g2", "g3", "g4"]}])");
    CarUpgradableItem& place = Place("Place");
    Car* first = &CarOf("Place");
    Car* other = &CarOf("Other");
    EXPECT_EQ(place.Phase(), Phase::Arriving);
    EXPECT_TRUE(first->AliveCharacters().empty());

    ASSERT_TRUE(Park("Place"));
    const Engine::Vector3 parking = place.ParkingPoint();
    EXPECT_LT(Engine::Vector3::Distance(Position(*first), parking), 1e-4f);
    const auto guests = first->AliveCharacters();
    ASSERT_GE(guests.size(), 2u);
    for (std::size_t i = 0; i < guests.size(); ++i) {
        EXPECT_LT(
            Engine::Vector3::Distance(Position(*guests[i]), Position(*place.SpawnPoints()[i])),
            1e-4f);
        EXPECT_EQ(guests[i]->Car(), first);
    }
    EXPECT_EQ(first->Tips(), 20);  // the reward stat at level 2
    EXPECT_EQ(Gameplay::HotelStats::Current().guestsArrived,
              static_cast<int64_t>(guests.size()) + 1);  // and the other place's one

    // An upgrade while the guests are out is for the next car.
    place.UpdateData(3);
    for (std::size_t i = 0; i + 1 < guests.size(); ++i) {
        first->EnterCar(guests[i].Get());
    }
    first->EnterCar(guests[0].Get());  // back already: nothing more happens
    Frame();
    EXPECT_EQ(place.Phase(), Phase::Parked);
    EXPECT_FALSE(guests[0]);
    EXPECT_EQ(Gameplay::HotelStats::Current().guestsLeft, static_cast<int64_t>(guests.size()) - 1);

    // What the place looks like while Opened is raised, inside the frame the car vanishes.
    struct AtOpened {
        bool oldCarDying;
        Engine::Vector3 oldCarPosition;
        Car* next;
        Engine::Vector3 nextPosition;
        Phase phase;
    };
    std::vector<AtOpened> opened;
    place.Opened.Add([&] {
        Car* next = place.AttachedCar();
        opened.push_back({first->GetGameObject().IsBeingDestroyed(), Position(*first), next,
                          next ? Position(*next) : Engine::Vector3{}, place.Phase()});
    });

    first->EnterCar(guests.back().Get());
    EXPECT_EQ(place.Phase(), Phase::Leaving);
    EXPECT_EQ(Gameplay::HotelStats::Current().guestsLeft, static_cast<int64_t>(guests.size()));

    const Engine::Vector3 out = parking + Engine::Vector3{0, 0, -10};
    const float step = kSpeed * static_cast<float>(kStep);
    const Engine::Ref<Car> firstRef = first;
    float furthestOnPath = 0.0f;
    bool leftPath = false;
    Engine::Vector3 last = Position(*first);
    for (int frame = 0; frame < 1000 && opened.empty(); ++frame) {
        Frame();
        if (!firstRef) {
            break;
        }
        const Engine::Vector3 now = Position(*first);
        if (!leftPath && now.z == 0.0f) {
            furthestOnPath = now.x - parking.x;
        } else {
            leftPath = true;
            // Straight at the exit point, never back onto the path.
            EXPECT_LT(Engine::Vector3::Distance(now, out), Engine::Vector3::Distance(last, out));
        }
        last = now;
    }
    EXPECT_NEAR(furthestOnPath, 4.0f, step + 1e-3f);
    EXPECT_TRUE(leftPath);

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].oldCarDying);
    EXPECT_LE(Engine::Vector3::Distance(opened[0].oldCarPosition, out), 1.0f);
    EXPECT_GT(Engine::Vector3::Distance(opened[0].oldCarPosition, out), 1.0f - step - 1e-3f);
    ASSERT_NE(opened[0].next, nullptr);
    EXPECT_NE(opened[0].next, first);
    EXPECT_EQ(opened[0].phase, Phase::Arriving);
    // At the arrival end of this place's path, less the first step of its drive.
    EXPECT_LE(Engine::Vector3::Distance(opened[0].nextPosition,
                                        parking + Engine::Vector3{kPathLength, 0, 0}),
              step + 1e-3f);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(place.AttachedCar(), opened[0].next);
    EXPECT_EQ(Place("Other").AttachedCar(), other);

    ASSERT_TRUE(Park("Place"));
    EXPECT_EQ(place.AttachedCar()->Tips(), 30);  // the level raised while the first car was out
}

TEST_F(CarTest, DeAttachOfACarThatIsNotAttachedChangesNothing) {
    Load({{"Place", 1}, {"Other", 1}}, R"([{"SkinNames": ["g"]}])");
    CarUpgradableItem& place = Place("Place");
    int opened = 0;
    place.Opened.Add([&] { ++opened; });
    Car* own = &CarOf("Place");

    EXPECT_FALSE(place.DeAttach(&CarOf("Other")));
    EXPECT_FALSE(place.DeAttach(nullptr));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(place.AttachedCar(), own);
    EXPECT_FALSE(place.Attach(&CarOf("Other")));  // one car per place
    EXPECT_EQ(place.AttachedCar(), own);
}

// Disposing removes car and guests for good without calling the next car; setting the hotel
// up again, with or without a dispose first, leaves exactly one car per place, driven once.
TEST_F(CarTest, DisposeRemovesCarAndGuestsAndASecondSetupAddsNoCar) {
    Engine::LogCapture log;
    Load({{"Place", 3}}, R"([{"SkinNames": ["g1", "g2", "g3", "g4"]}])");
    CarUpgradableItem& place = Place("Place");
    int opened = 0;
    place.Opened.Add([&] { ++opened; });
    ASSERT_TRUE(Park("Place"));
    const Engine::Ref<Car> car = &CarOf("Place");
    const auto guests = car->AliveCharacters();
    ASSERT_FALSE(guests.empty());

    hotel_->Setup(std::nullopt);  // the place still has its car
    EXPECT_EQ(place.AttachedCar(), car.Get());
    EXPECT_EQ(LiveCars(), 1u);

    parking_->Dispose();
    EXPECT_FALSE(place.HasCar());
    EXPECT_EQ(place.Phase(), Phase::None);
    Frame();
    EXPECT_FALSE(car);
    for (const auto& guest : guests) {
        EXPECT_FALSE(guest);
    }
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(LiveCars(), 0u);

    // Put away and set up again within one frame: the old car's drive must not move the new one.
    hotel_->Setup(std::nullopt);
    Frame();
    parking_->Dispose();
    hotel_->Setup(std::nullopt);
    Car& fresh = CarOf("Place");
    const float before = Position(fresh).x;
    Frame();
    EXPECT_NEAR(before - Position(fresh).x, kSpeed * static_cast<float>(kStep), 1e-4f);
    EXPECT_EQ(LiveCars(), 1u);
    // Only its own drive lets its guests out, once.
    ASSERT_TRUE(Park("Place"));
    Frame();
    EXPECT_EQ(scene_.Runtime().FindObjectsOfType<Gameplay::Character::GuestCharacter>().size(),
              fresh.GuestsSkins().size());
    EXPECT_EQ(fresh.AliveCharacters().size(), fresh.GuestsSkins().size());
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
    EXPECT_EQ(opened, 0);
}

TEST_F(CarTest, AnUnusableTemplateLogsOneErrorAndSpawnsNothing) {
    Engine::LogCapture log;
    Load({{"Place", 2}}, R"([{"SkinNames": ["g1", "g2", "g3"]}])", "templates/car-broken.json");
    ASSERT_TRUE(Park("Place"));
    EXPECT_TRUE(CarOf("Place").AliveCharacters().empty());
    const auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("templates/broken.json"), std::string::npos) << errors[0];
    EXPECT_EQ(Gameplay::HotelStats::Current().guestsArrived, 0);
}

}  // namespace
