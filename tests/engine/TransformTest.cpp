#include "engine/Core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "engine/Math/MathFormat.h"
#include "engine/Services/Log.h"
#include "tests/engine/MathAssertions.h"

namespace {

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Space;
using Engine::Transform;
using Engine::Vector3;

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Place(Transform& t, Vector3 position, Vector3 euler, Vector3 scale) {
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(scale);
}

// root <- middle <- leaf, each translated, rotated about all axes and scaled non-uniformly.
class HierarchyTest : public testing::Test {
protected:
    HierarchyTest() {
        Place(root, {10, -2, 3}, {10, 90, 0}, {2, 1, 0.5f});
        Place(middle, {1, 2, 3}, {0, 30, 45}, {1, 3, 1});
        Place(leaf, {0.5f, 0, -1}, {20, -40, 5}, {0.5f, 0.5f, 2});
        middle.AttachTo(&root, false);
        leaf.AttachTo(&middle, false);
    }

    // The leaf's world matrix built here from the local values, independently of Transform.
    Matrix4x4 ChainOfTrs() const {
        Matrix4x4 chain;
        for (const Transform* t : {&root, &middle, &leaf}) {
            chain = chain * Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
        }
        return chain;
    }

    Transform root;
    Transform middle;
    Transform leaf;
};

const std::vector<Vector3> kPoints = {
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-3.5f, 2.25f, 7}, {100, -40, 0.01f},
};

TEST(TransformTest, ChildPointsTakeTheParentScaleAfterTheirOwnRotation) {
    Transform parent;
    Place(parent, {10, 0, 0}, {0, 90, 0}, {2, 1, 1});
    Transform child;
    Place(child, {1, 0, 0}, {0, 90, 0}, {1, 1, 1});
    child.AttachTo(&parent, false);

    // The child's position (1, 0, 0) is stretched to 2 by the parent's x scale, then turned.
    EXPECT_TRUE(Near(child.Position(), Vector3{10, 0, -2}));
    // The child's forward lies along the parent's x axis, so it is the one that is doubled.
    EXPECT_TRUE(Near(child.TransformPoint({0, 0, 1}), Vector3{10, 0, -4}));
    EXPECT_TRUE(Near(child.TransformPoint({1, 0, 0}), Vector3{9, 0, -2}));
    EXPECT_TRUE(Near(child.LossyScale(), Vector3{1, 1, 2}));
    EXPECT_TRUE(Near(child.Forward(), Vector3::Back));
    EXPECT_TRUE(Near(child.Right(), Vector3::Left));
    EXPECT_TRUE(Near(child.Up(), Vector3::Up));
}

TEST_F(HierarchyTest, PointsRoundTripBetweenLocalAndWorld) {
    const Matrix4x4 chain = ChainOfTrs();
    EXPECT_TRUE(Near(leaf.LocalToWorldMatrix(), chain));
    for (const Vector3& p : kPoints) {
        SCOPED_TRACE(testing::PrintToString(p));
        const Vector3 world = leaf.TransformPoint(p);
        EXPECT_TRUE(Near(world, chain.MultiplyPoint3x4(p), 1e-3f));
        EXPECT_TRUE(Near(leaf.InverseTransformPoint(world), p, 1e-3f));
        EXPECT_TRUE(Near(leaf.WorldToLocalMatrix().MultiplyPoint3x4(world), p, 1e-3f));
        // Reading a world point into the leaf's space works from any world point too.
        EXPECT_TRUE(Near(leaf.TransformPoint(leaf.InverseTransformPoint(p)), p, 1e-3f));
    }
    EXPECT_TRUE(Near(leaf.Position(), chain.GetTranslation()));
}

TEST_F(HierarchyTest, WorldSettersLandWhereAsked) {
    const std::vector<Vector3> angles = {{0, 0, 0}, {30, 45, 60}, {-60, 170, 5}, {89, 0, -89}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Vector3 position{e.x * 0.1f, -e.y, e.z + 4};
        leaf.SetPosition(position);
        EXPECT_TRUE(Near(leaf.Position(), position, 1e-3f));

        leaf.SetRotation(Quaternion::Euler(e));
        EXPECT_TRUE(Near(leaf.Rotation(), Quaternion::Euler(e)));
        EXPECT_TRUE(Near(Quaternion::Euler(leaf.EulerAngles()), Quaternion::Euler(e), 2e-4f));

        leaf.SetEulerAngles(e);
        EXPECT_TRUE(Near(leaf.Rotation(), Quaternion::Euler(e)));
        EXPECT_TRUE(Near(Quaternion::Euler(leaf.LocalEulerAngles()), leaf.LocalRotation(), 2e-4f));
        // Setting the rotation keeps the position.
        EXPECT_TRUE(Near(leaf.Position(), position, 1e-3f));
    }
}

TEST_F(HierarchyTest, DirectionTransformsIgnoreScaleAndTranslation) {
    for (const Vector3& d : kPoints) {
        SCOPED_TRACE(testing::PrintToString(d));
        const Vector3 direction = leaf.TransformDirection(d);
        EXPECT_TRUE(Near(direction, leaf.Rotation() * d));
        EXPECT_NEAR(direction.Length(), d.Length(), 1e-3f);
        EXPECT_TRUE(Near(leaf.InverseTransformDirection(direction), d, 1e-3f));

        // A vector takes rotation and scale: the difference of two transformed points.
        const Vector3 vector = leaf.TransformVector(d);
        EXPECT_TRUE(
            Near(vector, leaf.TransformPoint(d) - leaf.TransformPoint(Vector3::Zero), 1e-3f));
        EXPECT_TRUE(Near(leaf.InverseTransformVector(vector), d, 1e-3f));
    }
    EXPECT_TRUE(Near(leaf.Forward(), leaf.TransformDirection(Vector3::Forward)));
}

TEST_F(HierarchyTest, ReparentKeepingWorldPlacement) {
    struct Case {
        const char* name;
        Transform* newParent;
    };
    const std::vector<Case> cases = {{"to the root", &root}, {"to none", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform moved = leaf;
        const Vector3 position = moved.Position();
        const Quaternion rotation = moved.Rotation();
        moved.AttachTo(c.newParent, true);
        EXPECT_EQ(moved.Parent(), c.newParent);
        EXPECT_TRUE(Near(moved.Position(), position, 1e-3f));
        EXPECT_TRUE(Near(moved.Rotation(), rotation));
    }
}

TEST(TransformTest, ReparentKeepsWorldScaleWhereRepresentable) {
    Transform a;
    Place(a, {1, 2, 3}, {0, 40, 10}, {2, 2, 2});
    Transform b;
    Place(b, {-5, 0, 1}, {70, -20, 0}, {0.5f, 0.5f, 0.5f});
    Transform child;
    Place(child, {1, 1, 1}, {15, 25, 35}, {1, 2, 3});
    child.AttachTo(&a, false);
    ASSERT_TRUE(Near(child.LossyScale(), Vector3{2, 4, 6}));
    const Vector3 corner = child.TransformPoint({1, 1, 1});

    child.AttachTo(&b, true);
    EXPECT_TRUE(Near(child.LossyScale(), Vector3{2, 4, 6}));
    EXPECT_TRUE(Near(child.LocalScale(), Vector3{4, 8, 12}));
    EXPECT_TRUE(Near(child.TransformPoint({1, 1, 1}), corner, 1e-3f));

    child.AttachTo(nullptr, true);
    EXPECT_TRUE(Near(child.LocalScale(), Vector3{2, 4, 6}));
    EXPECT_TRUE(Near(child.TransformPoint({1, 1, 1}), corner, 1e-3f));

    // A negative world scale survives as well.
    child.SetLocalScale({-1, 2, 3});
    child.AttachTo(&a, true);
    EXPECT_TRUE(Near(child.LocalScale(), Vector3{-0.5f, 1, 1.5f}));
}

TEST_F(HierarchyTest, ReparentWithoutKeepingKeepsLocalValues) {
    const Vector3 position = leaf.LocalPosition();
    const Quaternion rotation = leaf.LocalRotation();
    const Vector3 scale = leaf.LocalScale();
    leaf.AttachTo(&root, false);
    EXPECT_EQ(leaf.Parent(), &root);
    EXPECT_EQ(leaf.LocalPosition(), position);
    EXPECT_EQ(leaf.LocalRotation(), rotation);
    EXPECT_EQ(leaf.LocalScale(), scale);
    EXPECT_TRUE(Near(leaf.Position(), root.TransformPoint(position)));

    leaf.AttachTo(nullptr, false);
    EXPECT_EQ(leaf.Parent(), nullptr);
    EXPECT_EQ(leaf.Position(), position);
    EXPECT_EQ(leaf.Rotation(), rotation);
}

TEST_F(HierarchyTest, ReparentUnderItselfIsRefused) {
    for (Transform* below : {&root, &middle, &leaf}) {
        Engine::LogCapture log;
        const Vector3 position = root.LocalPosition();
        root.AttachTo(below, true);
        EXPECT_EQ(root.Parent(), nullptr);
        EXPECT_EQ(root.LocalPosition(), position);
        EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 1u);
    }
    EXPECT_EQ(leaf.Parent(), &middle);
}

TEST(TransformTest, ReparentUnderZeroScaleStaysFinite) {
    Transform flat;
    Place(flat, {0, 1, 0}, {0, 30, 0}, {0, 1, 1});
    Transform child;
    Place(child, {2, 3, 4}, {10, 20, 30}, {1, 2, 3});
    child.AttachTo(&flat, true);
    EXPECT_TRUE(IsFinite(child.LocalPosition()));
    EXPECT_TRUE(IsFinite(child.LocalScale()));
    EXPECT_TRUE(IsFinite(child.Position()));
    EXPECT_TRUE(IsFinite(child.InverseTransformPoint({1, 1, 1})));
}

TEST_F(HierarchyTest, LookAtTurnsForwardToTheTarget) {
    struct Case {
        Vector3 target;
        Vector3 worldUp;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, Vector3::Up}, {{50, 3, -20}, Vector3::Up},  {{-4, 80, 2}, Vector3::Up},
        {{5, 5, 5}, {1, 0, 0}},   {{-30, -30, -30}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.target));
        leaf.LookAt(c.target, c.worldUp);
        const Vector3 toTarget = (c.target - leaf.Position()).Normalized();
        EXPECT_TRUE(Near(leaf.Forward(), toTarget));
        // Up is the world up with its part along forward removed.
        const Vector3 up = c.worldUp.Normalized();
        const Vector3 closest = (up - toTarget * Vector3::Dot(up, toTarget)).Normalized();
        EXPECT_TRUE(Near(leaf.Up(), closest));
    }
    // Straight above: forward still points there.
    leaf.LookAt(leaf.Position() + Vector3{0, 10, 0});
    EXPECT_TRUE(Near(leaf.Forward(), Vector3::Up));
    // At its own position the rotation stays.
    const Quaternion before = leaf.Rotation();
    leaf.LookAt(leaf.Position());
    EXPECT_TRUE(Near(leaf.Rotation(), before));
}

TEST(TransformTest, TranslateAndRotateInSelfAndWorldSpace) {
    Transform t;
    Place(t, {1, 1, 1}, {0, 90, 0}, {3, 3, 3});  // forward is world right

    t.Translate({0, 0, 1}, Space::Self);  // along its own forward, not stretched by the scale
    EXPECT_TRUE(Near(t.Position(), Vector3{2, 1, 1}));
    t.Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(t.Position(), Vector3{2, 1, 2}));

    Transform self = t;
    self.Rotate({0, 0, 90}, Space::Self);  // rolls about its own forward: forward stays
    EXPECT_TRUE(Near(self.Forward(), Vector3::Right));
    EXPECT_TRUE(Near(self.Up(), Vector3::Forward));

    Transform world = t;
    world.Rotate({0, 0, 90}, Space::World);  // about the world's forward: right turns up
    EXPECT_TRUE(Near(world.Forward(), Vector3::Up));

    // Under a rotated parent, Self space still follows the object's own axes.
    Transform parent;
    Place(parent, {0, 0, 0}, {0, -90, 0}, {1, 1, 1});
    Transform child;
    child.AttachTo(&parent, false);
    child.Translate({0, 0, 2}, Space::Self);
    EXPECT_TRUE(Near(child.Position(), Vector3{-2, 0, 0}));
    // About the world's x axis: its forward lies on that axis and stays, its up tips forward.
    child.Rotate({90, 0, 0}, Space::World);
    EXPECT_TRUE(Near(child.Forward(), Vector3::Left));
    EXPECT_TRUE(Near(child.Up(), Vector3::Forward));
}

// --- Kept world values ---------------------------------------------------------------------

// The world position and rotation of `t` worked out afresh: copies of its chain of local values,
// which have kept nothing yet.
std::pair<Vector3, Quaternion> Afresh(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* at = &t; at; at = at->Parent()) {
        chain.insert(chain.begin(), at);
    }
    std::deque<Transform> copies;
    for (const Transform* original : chain) {
        copies.emplace_back(*original);
        if (copies.size() > 1) {
            copies.back().AttachTo(&copies[copies.size() - 2], false);
        }
    }
    return {copies.back().Position(), copies.back().Rotation()};
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Random changes, reads and moves in a small tree: at every check each transform reads the
// very bits a fresh computation gives. Between checks, single reads keep some values and leave
// others stale, so that changes meet every mix of stale and kept values above and below.
TEST(TransformTest, KeptWorldValuesAlwaysEqualAFreshComputation) {
    Engine::LogCapture quiet;  // moves under a transform's own subtree are refused and logged
    constexpr int kNodes = 6;
    std::vector<std::unique_ptr<Transform>> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(std::make_unique<Transform>());
    }
    // 0 <- 1 <- 2 <- 3, 0 <- 4, 2 <- 5
    const int parents[kNodes] = {-1, 0, 1, 2, 0, 2};
    for (int i = 1; i < kNodes; ++i) {
        nodes[i]->AttachTo(nodes[parents[i]].get(), false);
    }
    std::mt19937 random(17);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::uniform_int_distribution<int> pick(0, kNodes - 1);
    std::uniform_int_distribution<int> action(0, 6);
    auto vector = [&] { return Vector3{value(random), value(random), value(random)}; };
    for (int step = 0; step < 2000; ++step) {
        Transform& t = *nodes[pick(random)];
        switch (action(random)) {
            case 0:
                t.SetLocalPosition(vector());
                break;
            case 1:
                t.SetLocalEulerAngles(vector() * 60.0f);
                break;
            case 2:
                t.SetLocalScale(vector());
                break;
            case 3:
                t.SetPosition(vector());
                break;
            case 4:
                t.SetRotation(Quaternion::Euler(vector() * 60.0f));
                break;
            case 5: {
                Transform& parent = *nodes[pick(random)];
                t.AttachTo(&parent, step % 2 == 0);  // refused (and logged) inside its subtree
                break;
            }
            default:
                if (step % 2 == 0) {
                    (void)t.Position();
                } else {
                    (void)t.Rotation();
                }
                break;
        }
        // Checking reads every value: between checks, only the reads above keep any.
        if (step % 7 != 0) {
            continue;
        }
        for (int i = 0; i < kNodes; ++i) {
            const auto [position, rotation] = Afresh(*nodes[i]);
            ASSERT_TRUE(SameBits(nodes[i]->Position(), position))
                << "step " << step << ", node " << i << ": " << nodes[i]->Position() << " vs "
                << position;
            ASSERT_TRUE(SameBits(nodes[i]->Rotation(), rotation))
                << "step " << step << ", node " << i;
        }
    }
}

TEST(TransformTest, AParentThatGoesAwayLeavesItsChildrenAsRoots) {
    Transform child;
    {
        Transform parent;
        Place(parent, {5, 0, 0}, {0, 90, 0}, {2, 2, 2});
        child.AttachTo(&parent, false);
        child.SetLocalPosition({1, 0, 0});
        EXPECT_TRUE(Near(child.Position(), Vector3{5, 0, -2}));
    }
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(Near(child.Position(), Vector3{1, 0, 0}));
    EXPECT_TRUE(Near(child.Rotation() * Vector3::Forward, Vector3::Forward));
}

}  // namespace
