/*
 * Casts rays at box and sphere colliders and checks which are hit, at what distance and in what
 * order. The fixture's helpers place objects in its runtime, and the static Physics calls find
 * their colliders through the current runtime, without being handed it. A table of shapes covers
 * the geometry; the other tests cover ordering, switching colliders off, casting through a screen
 * point of the main camera, and two runtimes alive together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Ray.h"
#include "engine/Render/Screen.h"
#include "engine/World/World.h"

using namespace Engine;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    // The screen size is shared static state, so it is set for each test; the camera test depends
    // on it.
    PhysicsTest() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // Position, rotation and scale go on the object, while the size goes on the collider, so the
    // two combine in the cast. The new object belongs to the runtime and the returned reference is
    // valid until it is destroyed.
    BoxCollider& AddBox(const std::string& name, Vector3 position, Vector3 size, Vector3 euler = {},
                        Vector3 scale = Vector3::One) {
        GameObject& object = runtime_.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().SetLocalEulerAngles(euler);
        object.GetTransform().SetLocalScale(scale);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    SphereCollider& AddSphere(const std::string& name, Vector3 position, float radius,
                              Vector3 scale = Vector3::One) {
        GameObject& object = runtime_.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().SetLocalScale(scale);
        SphereCollider& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    // The names of the hit objects, in the order reported.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) {
            names.push_back(hit.collider->GetGameObject().Name());
        }
        return names;
    }

    Runtime runtime_;
};

// A ray from (0, 0, -10) along +z, against one shape.
struct ShapeCase {
    // Doubles as the test's name in GoogleTest, so it must be unique and made of letters and
    // digits.
    std::string name;
    bool sphere;
    Vector3 position;
    Vector3 size;  // the box's size, or the sphere's radius in x
    Vector3 euler;
    Vector3 scale;
    Vector3 center;
    std::optional<float> distance;  // nullopt: missed
};

// GoogleTest finds this by argument lookup and prints the name for a failed case instead of raw
// bytes. It has to stay in the namespace of ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class PhysicsShapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapes, TheRayEntersWhereTheShapeIsPlaced) {
    const ShapeCase& c = GetParam();
    Collider* collider = nullptr;
    if (c.sphere) {
        collider = &AddSphere("Shape", c.position, c.size.x, c.scale);
    } else {
        collider = &AddBox("Shape", c.position, c.size, c.euler, c.scale);
    }
    // The center is in the object's own space and is scaled with it: in BoxCenterScaled, 1 * 2
    // puts the middle at z = 2 with a half depth of 2, so the front lies at z = 0, at distance 10.
    collider->SetCenter(c.center);
    // The direction has length 2 on purpose. Distances are still in world units: the box in front
    // is 9 away, not 4.5.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray{{0, 0, -10}, {0, 0, 2}});
    if (!c.distance) {
        EXPECT_TRUE(hits.empty());
        return;
    }
    // Guards the reads of hits[0] below.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, collider);
    EXPECT_NEAR(hits[0].distance, *c.distance, 1e-4f);
    EXPECT_NEAR(hits[0].point.z, -10.0f + *c.distance, 1e-4f);
}

// The expected distance is 10 minus how far the shape reaches toward the ray's origin.
// SphereOffTheAxis: sqrt(1 - 0.6 * 0.6) = 0.8, so 9.2. SphereMissed: its middle is sqrt(1.28),
// about 1.13, from the ray, more than the radius. A sphere stays round under uneven scale and
// takes the largest factor, here 3, so 7. Touching an edge is a hit, an origin inside a shape
// gives 0, and a negative size acts like its positive value.
INSTANTIATE_TEST_SUITE_P(
    EachShape, PhysicsShapes,
    ::testing::Values(
        ShapeCase{"BoxInFront", false, {0, 0, 0}, {2, 2, 2}, {}, {1, 1, 1}, {}, 9.0f},
        ShapeCase{"BoxBesideTheRay", false, {1.1f, 0, 0}, {2, 2, 2}, {}, {1, 1, 1}, {}, {}},
        ShapeCase{"BoxEdgeOnTheRay", false, {1.0f, 0, 0}, {2, 2, 2}, {}, {1, 1, 1}, {}, 9.0f},
        ShapeCase{"BoxBehindTheOrigin", false, {0, 0, -20}, {2, 2, 2}, {}, {1, 1, 1}, {}, {}},
        ShapeCase{"OriginInsideTheBox", false, {0, 0, -10}, {2, 2, 2}, {}, {1, 1, 1}, {}, 0.0f},
        ShapeCase{"ScaledBox", false, {0, 0, 0}, {1, 1, 1}, {}, {1, 1, 4}, {}, 8.0f},
        // Turned by 45 degrees about y: the ray meets the corner at sqrt(2).
        ShapeCase{"TurnedBox",
                  false,
                  {0, 0, 0},
                  {2, 2, 2},
                  {0, 45, 0},
                  {1, 1, 1},
                  {},
                  10.0f - 1.41421356f},
        ShapeCase{"FlatBoxFacingTheRay", false, {0, 0, 0}, {2, 2, 0}, {}, {1, 1, 1}, {}, 10.0f},
        ShapeCase{"BoxWithNegativeSize", false, {0, 0, 0}, {-2, 2, -2}, {}, {1, 1, 1}, {}, 9.0f},
        ShapeCase{"BoxCenterOffTheRay", false, {0, 0, 0}, {2, 2, 2}, {}, {1, 1, 1}, {3, 0, 0}, {}},
        ShapeCase{"BoxCenterScaled", false, {0, 0, 0}, {2, 2, 2}, {}, {1, 1, 2}, {0, 0, 1}, 10.0f},
        ShapeCase{"SphereInFront", true, {0, 0, 0}, {1, 0, 0}, {}, {1, 1, 1}, {}, 9.0f},
        ShapeCase{"SphereOffTheAxis", true, {0.6f, 0, 0}, {1, 0, 0}, {}, {1, 1, 1}, {}, 9.2f},
        ShapeCase{"SphereMissed", true, {0.8f, 0.8f, 0}, {1, 0, 0}, {}, {1, 1, 1}, {}, {}},
        ShapeCase{
            "SphereScaledByItsLargestAxis", true, {0, 0, 0}, {1, 0, 0}, {}, {1, 3, 0.5f}, {}, 7.0f},
        ShapeCase{"OriginInsideTheSphere", true, {0, 0, -10}, {1, 0, 0}, {}, {1, 1, 1}, {}, 0.0f},
        ShapeCase{"SphereBehindTheOrigin", true, {0, 0, -12}, {1, 0, 0}, {}, {1, 1, 1}, {}, {}}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, HitsComeFarthestFirstAndTiesKeepTheOrderOfEnabling) {
    AddBox("Near", {0, 0, -2}, {1, 1, 1});
    AddSphere("Far", {0, 0, 5}, 0.5f);
    AddBox("Middle A", {0, 0, 1}, {1, 1, 1});
    AddBox("Middle B", {0, 0, 1}, {1, 1, 1});
    AddBox("Aside", {5, 0, 0}, {1, 1, 1});
    // The entry distances are 14.5 for Far, 10.5 for both Middle boxes and 7.5 for Near. Aside
    // starts at x = 4.5 and is missed. The two equal distances make the order depend on which was
    // added first.
    EXPECT_EQ(Names(Physics::RaycastAll(Ray{{0, 0, -10}, {0, 0, 1}})),
              (std::vector<std::string>{"Far", "Middle A", "Middle B", "Near"}));
}

TEST_F(PhysicsTest, OnlyCollidersEnabledInTheSceneAreHit) {
    BoxCollider& own = AddBox("Switched Off", {0, 0, 0}, {1, 1, 1});
    BoxCollider& inObject = AddBox("Inactive", {0, 0, 1}, {1, 1, 1});
    GameObject& parent = runtime_.CreateObject("Parent");
    BoxCollider& child = AddBox("Child", {0, 0, 2}, {1, 1, 1});
    child.GetGameObject().SetParent(&parent, true);
    BoxCollider& gone = AddBox("Destroyed", {0, 0, 3}, {1, 1, 1});
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    // Establishes that the ray meets all four, so the empty result below comes from the switching
    // off and not from the placement.
    ASSERT_EQ(Physics::RaycastAll(ray).size(), 4u);

    // Four ways out of the cast: the collider itself, its object, a parent of its object, and
    // destruction.
    own.SetEnabled(false);
    inObject.GetGameObject().SetActive(false);
    parent.SetActive(false);
    runtime_.Destroy(gone.GetGameObject());
    // Lets a frame pass after Destroy before casting again.
    runtime_.RunFrame(0.01);
    EXPECT_TRUE(Physics::RaycastAll(ray).empty());

    own.SetEnabled(true);
    parent.SetActive(true);
    // Distance decides here, not the order of enabling: Child is entered at 11.5 and Switched Off
    // at 9.5, although the latter was enabled first.
    EXPECT_EQ(Names(Physics::RaycastAll(ray)), (std::vector<std::string>{"Child", "Switched Off"}));
}

TEST_F(PhysicsTest, TheMainCameraCastsThroughTheScreenPointTowardWhatIsDrawnThere) {
    GameObject& eye = runtime_.CreateObject("Camera");
    eye.GetTransform().SetLocalPosition({0, 10, -10});
    // Ten up, ten back and turned 45 degrees about x, the camera looks at the origin, close to
    // both spheres.
    eye.GetTransform().SetLocalEulerAngles({45, 0, 0});
    eye.AddComponent<Camera>().SetSize(5.0f);
    SphereCollider& left = AddSphere("Left", {-3, 0, 1}, 0.5f);
    AddSphere("Right", {3, 0, 1}, 0.5f);

    // Goes from world to screen and back through the cast. Since the spheres mirror each other in
    // x, a flipped axis in either direction would hit Right instead of Left.
    const Vector3 screen = Camera::Main()->WorldToScreenPoint({-3, 0, 1});
    const std::vector<RaycastHit> hits = Physics::RaycastAllFromMainCamera({screen.x, screen.y});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &left);
    EXPECT_TRUE(Physics::RaycastAllFromMainCamera({1.0f, 1.0f}).empty());
    // A ray without direction cannot be normalised; it has to report no hits.
    EXPECT_TRUE(Physics::RaycastAll(Ray{{0, 0, -10}, Vector3::Zero}).empty());

    eye.SetActive(false);
    // With its camera object inactive there is no main camera to cast from, and the result is
    // empty rather than an error. The screen point was computed earlier, so it can still be used.
    EXPECT_TRUE(Physics::RaycastAllFromMainCamera({screen.x, screen.y}).empty());
}

TEST(PhysicsRuntimes, ACastSeesOnlyTheCurrentRuntimesColliders) {
    Runtime older;
    older.CreateObject("Old").AddComponent<SphereCollider>();
    // While a world lives its runtime is the current one, also over a runtime made before.
    Engine::World world{Engine::WorldOptions{}};
    world.GetRuntime().CreateObject("New").AddComponent<SphereCollider>();
    // Both spheres sit at the origin, in the path of this ray, and the older runtime is still
    // alive. A single hit therefore shows that its collider was left out, not that it was missed.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray{{0, 0, -10}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "New");
}

}  // namespace
