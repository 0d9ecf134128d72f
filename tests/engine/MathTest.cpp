/*
 * Pins down the conventions and edge cases of the engine's vectors, quaternions, colours,
 * rectangles and matrices. Axes are left-handed, angles are in degrees, and products of
 * quaternions or matrices apply the right operand first. Computed results mostly go through Near,
 * while fallbacks and clamped ends are mostly compared exactly. Many tests walk a table of cases
 * and name the failing case in the message, so a new case is one more row. The tests share no
 * state, but some expected values are built from other operations under test: Euler is checked
 * against AngleAxis, and TRS against quaternion rotation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/MathFormat.h"
#include "engine/Math/Matrix4x4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "tests/engine/MathAssertions.h"

namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

// Compares the squared length with 1, which needs no root. Near 1 the squared error is twice the
// error in length, so 1e-5 here allows about 5e-6 in length. A NaN component fails the comparison
// too.
bool IsUnit(const Quaternion& q) {
    return std::fabs(Quaternion::Dot(q, q) - 1.0f) < 1e-5f;
}

// The difference of two angles in degrees, modulo 360, in [0, 180].
float AngleGap(float a, float b) {
    // AngleGap(350, 10) starts from 340 and returns 360 - 340 = 20, the short way round.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// ---------------------------------------------------------------------------------------------
// Vectors

TEST(VectorTest, CrossProductFollowsLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right, Vector3::Up), Vector3::Forward);
    EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Forward), Vector3::Right);
    EXPECT_EQ(Vector3::Cross(Vector3::Forward, Vector3::Right), Vector3::Up);
    // Swapping the operands of the first product flips its sign.
    EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Right), Vector3::Back);
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(VectorTest, NormalizedGivesUnitLengthAndKeepsZero) {
    // The length is 5, so the components become 3/5 and 4/5.
    EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), Vector3{0.6f, 0, 0.8f}, 1e-6f));
    EXPECT_EQ(Vector3::Zero.Normalized(), Vector3::Zero);
    // The square of 1e-30 is far below the smallest float, so the length computed from squares is
    // 0 and the vector counts as zero.
    EXPECT_EQ((Vector3{1e-30f, 0, 0}.Normalized()), Vector3::Zero);
    // About 2.3e-3 long: short, but it must still be scaled up to unit length.
    EXPECT_FLOAT_EQ((Vector3{1e-3f, -2e-3f, 5e-4f}.Normalized().Length()), 1.0f);

    EXPECT_TRUE(Near(Vector2{0, -5}.Normalized(), Vector2{0, -1}, 1e-6f));
    EXPECT_EQ(Vector2::Zero.Normalized(), Vector2::Zero);
}

TEST(VectorTest, LerpClampsAndMoveTowardsStopsAtTarget) {
    const Vector3 a{1, 2, 3};
    const Vector3 b{5, -2, 3};
    // A factor outside 0 to 1 must give the end point exactly, hence no tolerance.
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), Vector3{2, 1, 3}, 1e-6f));

    // |b - a| = sqrt(32); a step of 1 moves exactly one unit along the line.
    const Vector3 step = Vector3::MoveTowards(a, b, 1.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(a, step), 1.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(step, b), std::sqrt(32.0f) - 1.0f);
    EXPECT_EQ(Vector3::MoveTowards(a, b, 100.0f), b);
    // With no distance left there is no direction to divide out; the target itself must come back.
    EXPECT_EQ(Vector3::MoveTowards(b, b, 1.0f), b);

    // The distance is 5, so a step of 2.5 stops halfway.
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), Vector2{1.5f, 2.0f}, 1e-6f));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 5.0f), (Vector2{3, 4}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 2}, 7.0f), (Vector2{2, 2}));
}

TEST(VectorTest, ApproxEqualComparesEachComponentWithinTolerance) {
    // Together with the last check this places the default tolerance between 5e-6 and 2e-5 per
    // component.
    EXPECT_TRUE(Engine::ApproxEqual(Vector3{1, 2, 3}, Vector3{1 + 5e-6f, 2, 3 - 5e-6f}));
    EXPECT_FALSE(Engine::ApproxEqual(Vector3{1, 2, 3}, Vector3{1, 2, 3.001f}));
    EXPECT_TRUE(Engine::ApproxEqual(Vector3{1, 2, 3}, Vector3{1, 2, 3.001f}, 0.01f));
    EXPECT_FALSE(Engine::ApproxEqual(Vector2{0, 0}, Vector2{0, 2e-5f}));
}

// ---------------------------------------------------------------------------------------------
// Quaternions

struct AxisCase {
    // Need not have unit length; a zero axis means no turn.
    Vector3 axis;
    float degrees;
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionTest, AngleAxisTurnsTheLeftHandedWay) {
    // A turn of 120 degrees about the diagonal (1, 1, 1) cycles the axes, so Right lands on Up.
    const std::vector<AxisCase> cases = {
        {Vector3::Up, 90, Vector3::Forward, Vector3::Right},
        {Vector3::Up, -90, Vector3::Forward, Vector3::Left},
        {Vector3::Right, 90, Vector3::Forward, Vector3::Down},
        {Vector3::Forward, 90, Vector3::Up, Vector3::Left},
        {Vector3::Up, 180, Vector3::Right, Vector3::Left},
        {{0, 5, 0}, 90, Vector3::Forward, Vector3::Right},  // axis length does not matter
        {{1, 1, 1}, 120, Vector3::Right, Vector3::Up},
        {Vector3::Zero, 90, {1, 2, 3}, {1, 2, 3}},
    };
    for (const AxisCase& c : cases) {
        const Quaternion q = Quaternion::AngleAxis(c.degrees, c.axis);
        EXPECT_TRUE(Near(q * c.input, c.expected))
            << c.degrees << " degrees about " << testing::PrintToString(c.axis);
        EXPECT_TRUE(IsUnit(q));
    }
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
    // The two orders send Forward to different places, so a swapped product cannot pass both
    // checks.
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up);
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right);
    // Pitch first: Forward -> Down, then yaw leaves Down alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward, Vector3::Down));
    // Yaw first: Forward -> Right, then pitch leaves Right alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward, Vector3::Right));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // Roll 90 turns Up to Left, pitch leaves Left alone, yaw 90 turns Left to Forward.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::Up, Vector3::Forward));
    const std::vector<Vector3> angles = {{30, 45, 60}, {-70, 10, 200}, {120, -35, 15}, {0, 0, 0}};
    // Lies on none of the axes, so a turn about any one of them moves it.
    const Vector3 probe{0.3f, -1.2f, 2.0f};
    for (const Vector3& e : angles) {
        // The brackets turn the vector three times in a row, so the expected value does not depend
        // on the quaternion product.
        const Vector3 expected = Quaternion::AngleAxis(e.y, Vector3::Up) *
                                 (Quaternion::AngleAxis(e.x, Vector3::Right) *
                                  (Quaternion::AngleAxis(e.z, Vector3::Forward) * probe));
        EXPECT_TRUE(Near(Quaternion::Euler(e) * probe, expected)) << testing::PrintToString(e);
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 degrees;
        bool anglesComeBack;  // false where another triple names the same rotation
    };
    // A pitch of 120 is the same rotation as (60, 180, 180). At a pitch of 90 or -90, yaw and roll
    // turn about the same line, so many pairs of them give one rotation.
    const std::vector<Case> cases = {
        {{0, 0, 0}, true},       {{30, 45, 60}, true},    {{-30, 200, 10}, true},
        {{10, -170, -95}, true}, {{89.5f, 10, 20}, true}, {{-89.5f, 300, 359}, true},
        {{120, 0, 0}, false},    {{90, 30, 40}, false},   {{-90, 30, 40}, false},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.degrees);
        const Vector3 back = q.EulerAngles();
        SCOPED_TRACE(testing::PrintToString(c.degrees) + " -> " + testing::PrintToString(back));
        // The rotation must survive in every row, even where the three angles come back different.
        EXPECT_TRUE(Near(Quaternion::Euler(back), q, 2e-4f));
        // Angles are reported in [0, 360), so an input of -30 comes back as 330.
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        if (c.anglesComeBack) {
            // The gap is taken modulo 360, so 330 against -30 counts as 0. Small float errors grow
            // in the angles near a pitch of 90, as in the 89.5 rows, so the tolerance is wider
            // than for the rotation.
            EXPECT_LT(AngleGap(back.x, c.degrees.x), 0.05f);
            EXPECT_LT(AngleGap(back.y, c.degrees.y), 0.05f);
            EXPECT_LT(AngleGap(back.z, c.degrees.z), 0.05f);
        }
    }
    // At gimbal lock the roll is folded into the yaw.
    EXPECT_FLOAT_EQ(Quaternion::Euler(90, 30, 40).EulerAngles().z, 0.0f);
}

TEST(QuaternionTest, LookRotationMapsForwardAndKeepsUpClose) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // No row has up parallel to forward: the closest up computed below would then be zero and give
    // no direction to compare with. Several vectors are not unit length, and several ups are not
    // perpendicular to forward.
    const std::vector<Case> cases = {
        {Vector3::Forward, Vector3::Up}, {Vector3::Back, Vector3::Up},  {{1, 0, 0}, Vector3::Up},
        {{1, 1, 1}, Vector3::Up},        {{-2, -3, 0.5f}, Vector3::Up}, {{1, 0, 0}, {0, 0, 1}},
        {{0, 0, 5}, {1, 1, 0}},          {{0, -1, 1}, {0, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward) + " up " + testing::PrintToString(c.up));
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.Normalized();
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Vector3::Forward, f));
        // The closest up is `up` with its part along forward removed.
        const Vector3 closest = (c.up - f * Vector3::Dot(c.up, f)).Normalized();
        // For forward (0, -1, 1) and up (0, 10, 0), removing the part along forward leaves (0, 5,
        // 5), so up must land on about (0, 0.707, 0.707).
        EXPECT_TRUE(Near(q * Vector3::Up, closest));
    }
}

TEST(QuaternionTest, LookRotationOfDegenerateInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A zero, NaN or infinite forward names no direction, and the answer is exactly Identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);
    EXPECT_EQ(Quaternion::LookRotation({nan, 0, 1}), Quaternion::Identity);
    EXPECT_EQ(Quaternion::LookRotation({inf, 0, 0}), Quaternion::Identity);
    // Up along forward, or no usable up: forward is still honoured, and the result is finite.
    for (const Vector3& forward : {Vector3::Up, Vector3::Down, Vector3{0, 2, 0}}) {
        // None of these ups settles the roll about a vertical forward, so the roll is left
        // unchecked.
        for (const Vector3& up : {Vector3::Up, Vector3::Zero, Vector3{nan, 1, 0}}) {
            const Quaternion q = Quaternion::LookRotation(forward, up);
            EXPECT_TRUE(IsUnit(q));
            EXPECT_TRUE(Near(q * Vector3::Forward, forward.Normalized()))
                << testing::PrintToString(forward) << " up " << testing::PrintToString(up);
        }
    }
}

TEST(QuaternionTest, FromToRotationHandlesOppositeDirections) {
    // For opposite directions the cross product is zero and gives no axis. Any perpendicular axis
    // will do, so the check looks at where `from` lands and not at the quaternion.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vector3::Forward, Vector3::Right},
        {Vector3::Forward, Vector3::Back},
        {Vector3::Up, Vector3::Down},
        {Vector3::Right, Vector3::Left},
        {{1, 2, 3}, {-1, -2, -3}},
        {{0, 3, 0}, {1, 1, 0}},
        {{1, 1, 0}, {1, 1, 0}},
    };
    for (const auto& [from, to] : cases) {
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(Near(q * from.Normalized(), to.Normalized()))
            << testing::PrintToString(from) << " to " << testing::PrintToString(to);
    }
    // A zero vector has no direction to turn from.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero, Vector3::Up), Quaternion::Identity);
}

TEST(QuaternionTest, InverseUndoesAndZeroFallsBackToIdentity) {
    const Quaternion q = Quaternion::Euler(25, -130, 70);
    const Vector3 v{1.5f, -2, 0.25f};
    EXPECT_TRUE(Near(q.Inverse() * (q * v), v));
    EXPECT_TRUE(Near(q * q.Inverse(), Quaternion::Identity));
    // A non-unit quaternion still inverts as a quaternion.
    const Quaternion twice{2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w};
    EXPECT_TRUE(Near(twice * twice.Inverse(), Quaternion::Identity));
    EXPECT_TRUE(Near(twice.Normalized(), q, 1e-6f));

    // Its squared length is 0, so dividing by it would give NaN; both operations must fall back
    // instead.
    const Quaternion zero{0, 0, 0, 0};
    EXPECT_EQ(zero.Normalized(), Quaternion::Identity);
    EXPECT_EQ(zero.Inverse(), Quaternion::Identity);
    // A default quaternion is no rotation, not four zeros.
    EXPECT_EQ(Quaternion{}, Quaternion::Identity);
}

TEST(QuaternionTest, AngleIsTheShortestDifference) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four components names the same rotation, so the angle to q must be 0 and not
    // 360.
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::AngleAxis(30, Vector3::Up)),
                30.0f, 1e-3f);
    // 270 degrees one way is 90 the other way.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::AngleAxis(270, Vector3::Up)),
                90.0f, 1e-3f);
    // The dot product of these two is about 1 - 4e-9, which a float rounds to 1. An arc cosine of
    // it would give 0 and miss the tolerance, so small angles need another route.
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.01f, Vector3::Right)), 0.01f,
                1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, q), 0.0f, 1e-3f);
}

TEST(QuaternionTest, SlerpFollowsTheShorterArcAndClamps) {
    const Quaternion a = Quaternion::AngleAxis(10, Vector3::Up);
    const Quaternion b = Quaternion::AngleAxis(350, Vector3::Up);  // 20 degrees the short way
    // Halfway from 10 to 350 is 0 by the short arc; the long arc would pass through 180.
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity));
    // A quarter of the 20 degree arc takes 5 off the starting 10.
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(5, Vector3::Up)));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 3.0f), b));

    // Still under 180, so the direct way is the shorter one and half of it is 85.
    const Quaternion wide = Quaternion::AngleAxis(170, Vector3::Right);
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Identity, wide, 0.5f),
                     Quaternion::AngleAxis(85, Vector3::Right)));
    // Nearly equal rotations take the linear branch and stay unit.
    const Quaternion near = a * Quaternion::AngleAxis(0.5f, Vector3::Forward);
    EXPECT_TRUE(IsUnit(Quaternion::Slerp(a, near, 0.5f)));
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, near, 0.5f)), 0.25f, 1e-2f);
}

TEST(QuaternionTest, RotateTowardsStepsAndStops) {
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::Up);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity, to, 30);
    EXPECT_TRUE(Near(step, Quaternion::AngleAxis(30, Vector3::Up)));
    // 60 degrees remain and the step allows 100, so it must stop at the target without
    // overshooting.
    EXPECT_TRUE(Near(Quaternion::RotateTowards(step, to, 100), to));
}

// ---------------------------------------------------------------------------------------------
// Colour and rectangle

TEST(ColorTest, FromHexParsesBothLengths) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Two hex digits make a channel, divided by 255: 0x80 is 128 and 0x1B is 27. Six digits leave
    // alpha at 1, and the case of the letters does not matter.
    const std::vector<Case> cases = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"#ff800080", {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#000000", Color::Black},
        {"#FFFFFFFF", Color::White},
        {"#00000000", Color::Clear},
        {"#0a1B2c", {10 / 255.0f, 27 / 255.0f, 44 / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::FromHex(c.text);
        // Must stop here on failure, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_TRUE(Near(*parsed, c.expected, 1e-6f)) << c.text;
    }
}

TEST(ColorTest, FromHexRejectsMalformedText) {
    // "#FF 000" and "#-F0000" have a valid length, so the characters themselves must be checked. A
    // parser like strtol would skip the space and accept the sign.
    for (const char* text : {"", "#", "FF8000", "FF800080", "#FF800", "#FF80000", "#FF8000FF00",
                             "#GG0000", "#FF 000", "#-F0000", "##FF8000", "#FF8000\n"}) {
        EXPECT_FALSE(Color::FromHex(text).has_value()) << "'" << text << "'";
    }
}

TEST(ColorTest, ToHexRoundsClampsAndRoundTrips) {
    // 2 and -1 are clamped to FF and 00; 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, 1.0f}).ToHex(), "#FF0080FF");
    EXPECT_EQ(Color::Clear.ToHex(), "#00000000");
    // Eight upper-case digits, the form ToHex writes, so the text can be compared unchanged.
    for (const char* text : {"#12AB34CD", "#FFFFFF00", "#01020304"}) {
        const std::optional<Color> parsed = Color::FromHex(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToHex(), text);
    }
    EXPECT_TRUE(Near(Color::Lerp(Color::Black, Color::White, 0.5f), Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(RectTest, ContainsIncludesMinimumEdgesOnly) {
    const Rect r{-1, 2, 4, 3};  // x in [-1, 3), y in [2, 5)
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The corner rows sit just inside x = 3 and y = 5, and the next ones exactly on those edges,
    // which are outside.
    const std::vector<Case> cases = {
        {{0, 3}, true},  {{-1, 2}, true},      {{2.999f, 4.999f}, true}, {{3, 3}, false},
        {{0, 5}, false}, {{-1.01f, 3}, false}, {{0, 1.99f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    }
    // A negative width is not turned round: the point lies between -2 and 0, yet the rectangle
    // holds nothing.
    EXPECT_FALSE((Rect{0, 0, -2, 2}).Contains({-1, 1}));
    // With zero size the half-open range is empty, so even its own corner is outside.
    EXPECT_FALSE((Rect{0, 0, 0, 0}).Contains({0, 0}));

    // They share x from 2 to 3 and y from 4 to 5.
    EXPECT_TRUE(r.Overlaps({2, 4, 5, 5}));
    EXPECT_FALSE(r.Overlaps({3, 2, 1, 1}));  // touching at x = 3
    EXPECT_FALSE(r.Overlaps({0, 0, -2, 10}));
    // The minimum corner is the centre less half the size: 1 - 2 = -1 and 3.5 - 1.5 = 2.
    EXPECT_EQ(Rect::FromCenter({1, 3.5f}, {4, 3}), r);
    EXPECT_EQ(r.Center(), (Vector2{1, 3.5f}));
}

// ---------------------------------------------------------------------------------------------
// Matrices

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates) {
    const Vector3 t{4, -1, 2};
    const Quaternion q = Quaternion::Euler(20, 75, -40);
    // Three different factors, so scaling after the rotation instead of before it would give
    // another result.
    const Vector3 s{2, 0.5f, 3};
    const Matrix4x4 m = Matrix4x4::TRS(t, q, s);
    for (const Vector3& p : {Vector3{1, 2, 3}, Vector3{-0.5f, 0, 4}, Vector3::Zero}) {
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + q * Vector3::Scale(s, p)));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), t + q * Vector3::Scale(s, p)));
        // A vector is a direction, so the translation is left out.
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(s, p)));
    }
    EXPECT_TRUE(Near(Matrix4x4::Translate(t) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(s), m));
    EXPECT_EQ(m.GetTranslation(), t);
    // A * B applies B first.
    const Matrix4x4 ts = Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({3, 3, 3});
    // Scaling first gives (3, 3, 3) and the shift makes x 4; the other order would give x = 6.
    EXPECT_TRUE(Near(ts.MultiplyPoint3x4({1, 1, 1}), Vector3{4, 3, 3}));
}

TEST(MatrixTest, AffineInverseUndoesAndRefusesSingular) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -1, 2}, Quaternion::Euler(20, 75, -40), {2, 0.5f, 3});
    const std::optional<Matrix4x4> inverse = m.AffineInverse();
    ASSERT_TRUE(inverse.has_value());
    // Checked on both sides, then on a point that goes out and back.
    EXPECT_TRUE(Near(*inverse * m, Matrix4x4::Identity));
    EXPECT_TRUE(Near(m * *inverse, Matrix4x4::Identity));
    const Vector3 p{-3, 7, 0.5f};
    EXPECT_TRUE(Near(inverse->MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));

    // A scale of 0 on y flattens space, so no matrix can undo it and the optional is empty.
    EXPECT_FALSE(Matrix4x4::TRS({1, 2, 3}, Quaternion::Identity, {1, 0, 1}).AffineInverse());
}

TEST(MatrixTest, OrthographicMapsTheBoxOntoTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Orthographic(-8, 4, -3, 9, 0.5f, 100);
    // The near plane maps to -1 and the far plane to 1, with depth growing along positive z.
    EXPECT_TRUE(Near(o.MultiplyPoint({-8, -3, 0.5f}), Vector3{-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 9, 100}), Vector3{1, 1, 1}));
    // The middle of the box: (-8 + 4) / 2 = -2, (-3 + 9) / 2 = 3 and (0.5 + 100) / 2 = 50.25.
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, 3, 50.25f}), Vector3{0, 0, 0}));
    // Left equals right, so the width to divide by is 0; Identity comes back instead.
    EXPECT_EQ(Matrix4x4::Orthographic(1, 1, 0, 1, 0, 1), Matrix4x4::Identity);
}

TEST(MatrixTest, MultiplyPointDividesByW) {
    Matrix4x4 m;
    // Indices are row, then column, and a default matrix starts as identity. For (2, 4, 2) w
    // becomes 2, so MultiplyPoint gives (1, 2, 1).
    m(3, 2) = 1.0f;  // w = z
    m(3, 3) = 0.0f;
    EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 2}), Vector3{1, 2, 1}));
    // The 3x4 form ignores the bottom row, so nothing is divided.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({2, 4, 2}), Vector3{2, 4, 2}));
    EXPECT_EQ(m.Transposed()(2, 3), 1.0f);
}

}  // namespace
