/*
 * Checks a path that is addressed by distance travelled: its length, and the position and
 * orientation at a given distance, for straight-segment and smooth modes, open and looped. The
 * fixture keeps one path component on a bare object, and tests refill it and query it again, so
 * they also show that measurements do not go stale when points, looping or the object's transform
 * change. Expected values come from figures small enough to work out by hand, or from geometric
 * bounds where the curve has no simple formula. The last tests load paths from scene files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/MathUtil.h"
#include "engine/Path/DrivingPath.h"
#include "engine/Path/PathComponents.h"
#include "engine/Scene/SceneLoader.h"
#include "engine/Services/Log.h"
#include "tests/TestWorld.h"
#include "tests/engine/MathAssertions.h"

using namespace Engine;

namespace {

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A path on a detached object at the origin.
class DrivingPathFixture : public ::testing::Test {
protected:
    // Replaces points, mode and looping together, so a test can call it repeatedly on the one
    // shared path without settings left over from the previous case. It does not reset the
    // object's transform.
    DrivingPath& MakePath(std::vector<Vector3> points, DrivingPath::Mode mode, bool looped) {
        path.SetPoints(std::move(points));
        path.SetMode(mode);
        path.SetLooped(looped);
        return path;
    }

    GameObject object{"Road"};
    // A reference to a component that object owns, so object has to be declared first and outlive
    // it.
    DrivingPath& path = object.AddComponent<DrivingPath>();
};

// An L: 4 units along +x, then 3 along +z; closing it adds the 5-unit diagonal back.
const std::vector<Vector3> kElbow = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}};

// One query and its answers. The distance may lie outside the path; standardized is what it
// becomes: clamped to 0..Length on an open path, wrapped into one lap on a looped one.
struct PolylineCase {
    bool looped;
    float distance;
    float standardized;
    Vector3 position;
    Vector3 heading;  // direction of travel there
};

}  // namespace

TEST_F(DrivingPathFixture, PolylineIsMeasuredAndEvaluatedByDistance) {
    // The closing segment runs from (4, 0, 3) back to the origin: (-4, 0, -3) divided by its
    // length 5.
    const Vector3 diagonal{-0.8f, 0.0f, -0.6f};
    const PolylineCase cases[] = {
        {false, 0.0f, 0.0f, {0, 0, 0}, Vector3::Right},
        {false, 2.0f, 2.0f, {2, 0, 0}, Vector3::Right},
        {false, 4.0f, 4.0f, {4, 0, 0}, Vector3::Forward},  // the corner: the next segment
        {false, 5.5f, 5.5f, {4, 0, 1.5f}, Vector3::Forward},
        {false, 10.0f, 7.0f, {4, 0, 3}, Vector3::Forward},  // past the end
        {false, -1.0f, 0.0f, {0, 0, 0}, Vector3::Right},
        {true, 7.0f, 7.0f, {4, 0, 3}, diagonal},
        {true, 9.5f, 9.5f, {2, 0, 1.5f}, diagonal},
        {true, 12.0f, 0.0f, {0, 0, 0}, Vector3::Right},
        {true, 14.0f, 2.0f, {2, 0, 0}, Vector3::Right},  // past the end wraps
        {true, -2.5f, 9.5f, {2, 0, 1.5f}, diagonal},     // negative wraps too
        {true, -26.0f, 10.0f, {1.6f, 0, 1.2f}, diagonal},
    };
    // The last row traced: -26 plus three laps of 12 is 10, which is 3 units into the diagonal
    // that starts at 7, so the position is (4 - 3 * 0.8, 0, 3 - 3 * 0.6) = (1.6, 0, 1.2). A
    // distance of exactly 12 is the start of the next lap and becomes 0.
    for (const PolylineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "looped " << c.looped << ", distance " << c.distance);
        MakePath(kElbow, DrivingPath::Mode::Polyline, c.looped);
        EXPECT_FLOAT_EQ(path.Length(), c.looped ? 12.0f : 7.0f);
        EXPECT_NEAR(path.StandardizeDistance(c.distance), c.standardized, 1e-4f);
        EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(c.distance), c.position));
        const Quaternion orientation = path.EvaluateOrientationAtDistance(c.distance);
        EXPECT_TRUE(Near(orientation * Vector3::Forward, c.heading));
        // The heading alone would leave roll open; this pins the up axis as well.
        EXPECT_TRUE(Near(orientation * Vector3::Up, Vector3::Up));
    }
}

TEST_F(DrivingPathFixture, SmoothSquarePassesThroughItsCornersAtSteadySpeed) {
    const std::vector<Vector3> square = {{1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}};
    MakePath(square, DrivingPath::Mode::Smooth, true);
    const float length = path.Length();
    // The corners lie at distance sqrt(2) from the centre and the sides at distance 1, so the
    // length must fall between about 6.28 and 8.89.
    EXPECT_GT(length, 2.0f * Pi * 1.0f);             // inscribed circle
    EXPECT_LT(length, 2.0f * Pi * std::sqrt(2.0f));  // circumscribed circle

    constexpr int kSteps = 400;
    std::vector<Vector3> positions;
    for (int i = 0; i <= kSteps; ++i) {
        positions.push_back(
            path.EvaluatePositionAtDistance(length * static_cast<float>(i) / kSteps));
    }
    EXPECT_TRUE(Near(positions.front(), square.front()));
    EXPECT_TRUE(Near(positions.back(), square.front(), 1e-3f));  // closed
    for (const Vector3& corner : square) {
        float nearest = std::numeric_limits<float>::max();
        for (const Vector3& p : positions) {
            nearest = std::min(nearest, Vector3::Distance(p, corner));
        }
        // A point on the curve is at most half a sampling step from the nearest sample, measured
        // along the curve. With 400 steps that is about 0.01 here, plus a small allowance for
        // rounding.
        EXPECT_LT(nearest, 0.5f * length / kSteps + 1e-3f) << corner.x << ", " << corner.z;
    }
    // The curve bulges outside the square between corners, but not beyond the circumcircle.
    for (const Vector3& p : positions) {
        EXPECT_LE(std::hypot(p.x, p.z), std::sqrt(2.0f) + 1e-3f);
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    }
}

TEST_F(DrivingPathFixture, SmoothCurveMovesEqualChordsForEqualDistanceSteps) {
    // Uneven spacing: a parametrisation by curve parameter would run five times faster on the
    // long segment than on the short ones.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {6, 0, 2}, {7, 0, -3}, {7, 0, -4}};
    for (bool looped : {false, true}) {
        SCOPED_TRACE(looped ? "looped" : "open");
        MakePath(points, DrivingPath::Mode::Smooth, looped);
        const float length = path.Length();
        constexpr int kSteps = 2000;
        const float step = length / kSteps;
        float shortest = std::numeric_limits<float>::max();
        float longest = 0.0f;
        float total = 0.0f;
        Vector3 previous = path.EvaluatePositionAtDistance(0.0f);
        for (int i = 1; i <= kSteps; ++i) {
            const Vector3 p = path.EvaluatePositionAtDistance(step * static_cast<float>(i));
            const float chord = Vector3::Distance(previous, p);
            shortest = std::min(shortest, chord);
            longest = std::max(longest, chord);
            total += chord;
            previous = p;
        }
        // Both bounds are needed: the shortest chord shows the path never slows down, the longest
        // that it never jumps ahead. The 1% leaves room for chords being slightly shorter than the
        // arc they span.
        EXPECT_GT(shortest, 0.99f * step);
        EXPECT_LT(longest, 1.01f * step);
        EXPECT_NEAR(total, length, 0.01f * length);
        // At its full length a loop is back at its first point, while an open path stands on its
        // last.
        EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(length),
                         looped ? points.front() : points.back(), 1e-3f));
    }
}

TEST_F(DrivingPathFixture, ObjectTransformMovesTurnsAndScalesThePath) {
    MakePath({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, DrivingPath::Mode::Polyline, false);
    EXPECT_FLOAT_EQ(path.Length(), 2.0f);  // measured before the transform changes

    Transform& transform = object.GetTransform();
    transform.SetLocalPosition({10, 0, 5});
    transform.SetLocalEulerAngles({0, 90, 0});  // local +x turns to world -z
    transform.SetLocalScale({2, 2, 2});
    EXPECT_FLOAT_EQ(path.Length(), 4.0f);
    // Distances are in world units, so 1 is half of the first leg, which scale 2 stretched to 2
    // units, and leads from z = 5 to z = 4. Distance 3 uses up that leg and goes 1 unit along the
    // second, which the turn points to world +x: (11, 0, 3).
    EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(1.0f), Vector3{10, 0, 4}));
    EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(3.0f), Vector3{11, 0, 3}));
    EXPECT_TRUE(Near(path.EvaluateOrientationAtDistance(1.0f) * Vector3::Forward, Vector3::Back));
    EXPECT_TRUE(Near(path.EvaluateOrientationAtDistance(3.0f) * Vector3::Forward, Vector3::Right));

    // A parent's placement counts as well.
    GameObject parent{"Block"};
    transform.AttachTo(&parent.GetTransform(), false);
    // The parent moves only after the path was attached and queried, so the new height has to be
    // picked up through the hierarchy.
    parent.GetTransform().SetLocalPosition({0, 3, 0});
    EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(1.0f), Vector3{10, 3, 4}));
    // The parent is a local and dies at the end of this test, before the fixture's object, so the
    // transform has to be detached from it first.
    transform.AttachTo(nullptr, false);
}

TEST_F(DrivingPathFixture, LengthFollowsTheObjectsScale) {
    MakePath(kElbow, DrivingPath::Mode::Polyline, false);
    object.GetTransform().SetLocalScale({2, 1, 3});
    EXPECT_FLOAT_EQ(path.Length(), 4.0f * 2.0f + 3.0f * 3.0f);
    // With uneven scale each leg stretches by its own axis: 4 * 2 = 8 along x, then 3 * 3 = 9
    // along z. Distance 11 is therefore 3 units into the second leg.
    EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(11.0f), Vector3{8, 0, 3}));

    MakePath(kElbow, DrivingPath::Mode::Smooth, true);
    // The uneven scale from above is still set; without this reset the length below would not be
    // the unscaled one.
    object.GetTransform().SetLocalScale({1, 1, 1});
    const float unscaled = path.Length();
    object.GetTransform().SetLocalScale({3, 3, 3});
    EXPECT_NEAR(path.Length(), 3.0f * unscaled, 1e-4f * unscaled);
}

TEST_F(DrivingPathFixture, EditingPointsRebuildsTheTable) {
    MakePath(kElbow, DrivingPath::Mode::Polyline, false);
    EXPECT_FLOAT_EQ(path.Length(), 7.0f);
    // The length has been read just before, so a table kept from the old points would still answer
    // 7 here.
    path.SetPoints({{0, 0, 0}, {0, 0, 2}});
    EXPECT_FLOAT_EQ(path.Length(), 2.0f);
    EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(5.0f), Vector3{0, 0, 2}));
    path.SetLooped(true);
    EXPECT_FLOAT_EQ(path.Length(), 4.0f);
    // Closing a two-point path adds the way back: 2 units out and 1 back end at z = 1.
    EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(3.0f), Vector3{0, 0, 1}));
}

TEST_F(DrivingPathFixture, DegeneratePathsGiveDefinedResults) {
    const Vector3 p{2, 1, -3};
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Vector3 position;
    };
    const Case cases[] = {
        {"no point", {}, Vector3::Zero},
        {"one point", {p}, p},
        {"repeated point", {p, p, p}, p},
    };
    // With a length of zero, wrapping or normalising by the length would divide by zero, so
    // ordinary distances are tried along with NaN and infinity.
    const float distances[] = {0.0f, 3.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    for (const Case& c : cases) {
        for (DrivingPath::Mode mode : {DrivingPath::Mode::Polyline, DrivingPath::Mode::Smooth}) {
            for (bool looped : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", mode " << static_cast<int>(mode)
                                                << ", looped " << looped);
                MakePath(c.points, mode, looped);
                EXPECT_EQ(path.Length(), 0.0f);
                for (float d : distances) {
                    EXPECT_EQ(path.StandardizeDistance(d), 0.0f);
                    EXPECT_TRUE(Near(path.EvaluatePositionAtDistance(d), c.position));
                    // Without two distinct points there is no direction of travel, and the answer
                    // is exactly the identity, not NaN.
                    EXPECT_EQ(path.EvaluateOrientationAtDistance(d), Quaternion::Identity);
                }
            }
        }
    }
}

TEST_F(DrivingPathFixture, RepeatedPointsAndOddDistancesStayFinite) {
    // Repeats in the middle and the first point repeated at the end of a loop.
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 0}};
    const float distances[] = {0.0f,
                               2.0f,
                               3.0f,
                               1e9f,
                               -1e9f,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
    for (DrivingPath::Mode mode : {DrivingPath::Mode::Polyline, DrivingPath::Mode::Smooth}) {
        for (bool looped : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << static_cast<int>(mode) << ", looped " << looped);
            MakePath(points, mode, looped);
            const float length = path.Length();
            ASSERT_TRUE(std::isfinite(length));
            // The legs between distinct points measure 2, 2 and 2 * sqrt(2), and a curve through
            // the same points cannot be shorter. Looping adds nothing, since the last point equals
            // the first.
            EXPECT_GE(length, 4.0f + 2.0f * std::sqrt(2.0f) - 1e-3f);
            for (float d : distances) {
                const float s = path.StandardizeDistance(d);
                // NaN fails this comparison and the next one, so the pair also shows that a NaN
                // distance was turned into a number.
                EXPECT_GE(s, 0.0f);
                EXPECT_LE(s, length);
                EXPECT_TRUE(IsFinite(path.EvaluatePositionAtDistance(d)));
                const Quaternion q = path.EvaluateOrientationAtDistance(d);
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                            std::isfinite(q.w));
            }
            // The repeated corner is a real corner on the polyline: no zero-length segment
            // turns the car toward nowhere.
            if (mode == DrivingPath::Mode::Polyline) {
                EXPECT_TRUE(Near(path.EvaluateOrientationAtDistance(2.0f) * Vector3::Forward,
                                 Vector3::Forward));
            }
        }
    }
}

TEST(DrivingPathScene, FieldsComeFromTheSceneFile) {
    HotelTests::TestWorld world;
    const SceneLoader::Result result = world.TryLoadScene("scenes/roads.json");
    ASSERT_NE(result.scene, nullptr);
    ASSERT_TRUE(result.errors.empty());

    GameObject* ring = result.scene->FindRoot("Ring");
    ASSERT_NE(ring, nullptr);
    const DrivingPath* ringPath = ring->GetComponent<DrivingPath>();
    ASSERT_NE(ringPath, nullptr);
    EXPECT_TRUE(ringPath->Looped());
    EXPECT_EQ(ringPath->GetMode(), DrivingPath::Mode::Polyline);
    EXPECT_FLOAT_EQ(ringPath->Length(), 12.0f);
    EXPECT_TRUE(Near(ringPath->EvaluatePositionAtDistance(5.0f), Vector3{4, 0, 2}));

    GameObject* bend = result.scene->FindRoot("Bend");
    ASSERT_NE(bend, nullptr);
    const DrivingPath* bendPath = bend->GetComponent<DrivingPath>();
    ASSERT_NE(bendPath, nullptr);
    EXPECT_FALSE(bendPath->Looped());
    EXPECT_EQ(bendPath->GetMode(), DrivingPath::Mode::Smooth);
    ASSERT_EQ(bendPath->Points().size(), 3u);
    // A strict bound: straight segments would give exactly the chord length, so this also shows
    // that the smooth mode took effect.
    EXPECT_GT(bendPath->Length(), 2.0f * std::sqrt(2.0f));  // longer than its chords
    // Far past the end of an open path, so the result is its last point.
    EXPECT_TRUE(Near(bendPath->EvaluatePositionAtDistance(100.0f), Vector3{2, 0, 0}));
}

TEST(DrivingPathScene, UnknownModeNameIsALoadError) {
    HotelTests::TestWorld world;
    world.WriteFile("scenes/bad.json", R"({"name": "Bad", "objects": [
        {"name": "Road", "components": [{"type": "Engine::DrivingPath",
                                         "fields": {"mode": "Curvy"}}]}]})");
    const SceneLoader::Result result = world.TryLoadScene("scenes/bad.json");
    EXPECT_EQ(result.scene, nullptr);
    // The load fails as a whole; a wrong mode name does not fall back to a default mode.
    ASSERT_FALSE(result.errors.empty());
}
