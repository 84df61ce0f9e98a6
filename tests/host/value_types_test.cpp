/*
 * Checks the value types' geometry on an artboard where y grows downward, so a positive angle
 * turns counter-clockwise as drawn. It covers ArtboardPoint direction, distance, moving and
 * rotating, and Angle's unit conversion, range wrapping and comparison across the seam. It also
 * covers Bezier tangents and midpoints. Exact equality is used where results must land exactly,
 * and near-equality elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "HostFixture.h"
#include "hdi/core/Angle.h"
#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/Bezier.h"

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::Bezier;

namespace {
// Shorthand for an angle in degrees.
Angle deg(double d) { return Angle(d, Angle::DegreesUnits); }
}  // namespace

TEST(ArtboardPoint, DirectionIsCounterClockwiseOnScreen) {
    const ArtboardPoint o(10, 10);
    struct Case {
        ArtboardPoint to;
        double degrees;
    };
    // Up the screen (y from 10 to 0) is +90 and down is -90.
    const Case cases[] = {
        {{20, 10}, 0}, {{10, 0}, 90}, {{10, 20}, -90}, {{0, 10}, -180}, {{20, 0}, 45}};  // straight left is -180
    for (const auto& c : cases) EXPECT_NEAR((o ^ c.to).asDegrees(), c.degrees, 1e-12);
    // ^ gives the direction and | the distance: the offset (3, 4) from o gives 5.
    EXPECT_DOUBLE_EQ(o | ArtboardPoint(13, 14), 5.0);
    // The direction of a zero vector is a negative zero.
    EXPECT_TRUE(std::signbit((o ^ o).asRadians()));
}

TEST(ArtboardPoint, MoveAndRotateLandExactlyOnRightAngles) {
    const ArtboardPoint o;
    // Exact equality: a right angle must give an exact zero coordinate, not a tiny sine residue.
    EXPECT_EQ(o.move(36, deg(90)), ArtboardPoint(0, -36));
    EXPECT_EQ(o.move(36, Angle::Pi()), ArtboardPoint(-36, 0));
    // A negative distance moves opposite to the angle.
    EXPECT_EQ(o.move(-2, deg(0)), ArtboardPoint(-2, 0));
    // Moving 10 at 30 degrees gives (10 cos 30, -10 sin 30); y is negative because up is negative.
    EXPECT_POINT_NEAR(o.move(10, deg(30)), ArtboardPoint(8.660254, -5));
    // A positive turn is counter-clockwise on screen: right goes to up.
    EXPECT_EQ(ArtboardPoint(1, 0).rotate(o, deg(90)), ArtboardPoint(0, -1));
    // The point lies 36 below the centre, and a quarter turn counter-clockwise on screen brings it
    // 36 to the right.
    EXPECT_EQ(ArtboardPoint(0, 0).rotate(ArtboardPoint(0, -36), deg(90)), ArtboardPoint(36, -36));
    EXPECT_EQ(ArtboardPoint(1, 2).offset(3, -4), ArtboardPoint(4, -2));
}

TEST(ArtboardPoint, CloseToIsStrictInEachCoordinate) {
    const ArtboardPoint a(0, 0);
    // Each coordinate must differ by less than the tolerance; a difference equal to it fails.
    EXPECT_TRUE(a.closeTo({0.4, 0.4}, 0.5));
    EXPECT_FALSE(a.closeTo({0.5, 0.0}, 0.5));
    EXPECT_FALSE(a.closeTo({0.0, -0.5}, 0.5));
}

TEST(Angle, UnitsAndRanges) {
    EXPECT_NEAR(Angle(180, Angle::DegreesUnits).asRadians(), std::numbers::pi, 1e-15);
    // 200 gradians is half a turn, as is 180 degrees.
    EXPECT_NEAR(Angle(200, Angle::GradiansUnits).asDegrees(), 180, 1e-12);
    EXPECT_NEAR(Angle(0.25, Angle::TurnsUnits).asDegrees(), 90, 1e-12);
    Angle a;
    a.setValueInUnits(45, Angle::DegreesUnits);
    EXPECT_NEAR(a.asRadians(), std::numbers::pi / 4, 1e-15);
    a.setValueInUnits(0.125, Angle::TurnsUnits);
    EXPECT_NEAR(a.asDegrees(), 45, 1e-12);
    EXPECT_NEAR((Angle::Pi() / 2.0).asDegrees(), 90, 1e-12);

    struct Case {
        double in, negPiToPi, zeroTo2Pi;
    };
    // rangeNegPiToPi keeps 180 and maps -180 to 180, and range0To2Pi maps 360 to 0; -721 is -1
    // after two whole turns, which is 359 in the other range.
    const Case cases[] = {{0, 0, 0},       {180, 180, 180}, {-180, 180, 180}, {270, -90, 270},
                          {-90, -90, 270}, {360, 0, 0},     {540, 180, 180},  {-721, -1, 359}};
    for (const auto& c : cases) {
        EXPECT_NEAR(deg(c.in).rangeNegPiToPi().asDegrees(), c.negPiToPi, 1e-9) << c.in;
        EXPECT_NEAR(deg(c.in).range0To2Pi().asDegrees(), c.zeroTo2Pi, 1e-9) << c.in;
    }
}

TEST(Angle, DeltaAndToleranceAcrossTheSeam) {
    // delta measures across the seam: from 350 to 10 is 20, not 340.
    EXPECT_NEAR(deg(350).delta(deg(10)).asDegrees(), 20, 1e-9);
    EXPECT_NEAR(deg(0).delta(deg(180)).asDegrees(), 180, 1e-9);
    EXPECT_NEAR(deg(-170).delta(deg(170)).asDegrees(), 20, 1e-9);
    // 359.5 and 0.2 are 0.7 apart across zero, which is within 1.
    EXPECT_TRUE(deg(359.5).equalWithinTol(deg(0.2), deg(1)));
    EXPECT_TRUE(deg(10).equalWithinTol(deg(10.99), deg(1)));
    EXPECT_FALSE(deg(10).equalWithinTol(deg(11.5), deg(1)));
    EXPECT_FALSE(deg(0).equalWithinTol(deg(2), deg(2)));  // strictly below
}

TEST(Bezier, TangentAtTheEndsSkipsHandlesOnTheirAnchors) {
    // A straight segment: both handles on the anchors.
    const Bezier straight({0, 0}, {0, 0}, {10, -10}, {10, -10});
    // Both handles sit on their anchors, so every tangent follows the chord from (0, 0) to (10,
    // -10), up and to the right at 45.
    EXPECT_NEAR(straight.tangentAngle(0).asDegrees(), 45, 1e-12);
    EXPECT_NEAR(straight.tangentAngle(1).asDegrees(), 45, 1e-12);
    EXPECT_NEAR(straight.tangentAngle(0.5).asDegrees(), 45, 1e-12);
    EXPECT_FALSE(straight.curved());

    // Out-handle on the start: the start tangent aims at the end's in-handle.
    const Bezier noOut({0, 0}, {0, 0}, {10, 0}, {10, 10});
    // At 0 the tangent aims at the in-handle (10, 0), straight right; at 1 it runs from (10, 0)
    // down to (10, 10), giving -90.
    EXPECT_NEAR(noOut.tangentAngle(0).asDegrees(), 0, 1e-12);
    EXPECT_NEAR(noOut.tangentAngle(1).asDegrees(), -90, 1e-12);
    EXPECT_NEAR(noOut.tangentAngle(-3).asDegrees(), 0, 1e-12);  // t clamped

    // In-handle on the end: the end tangent comes from the start's out-handle.
    const Bezier noIn({0, 0}, {0, -10}, {10, 0}, {10, 0});
    // The out-handle (0, -10) lies straight up, giving 90; the end tangent runs from it to (10,
    // 0), right and down at -45.
    EXPECT_NEAR(noIn.tangentAngle(0).asDegrees(), 90, 1e-12);
    EXPECT_NEAR(noIn.tangentAngle(1).asDegrees(), -45, 1e-12);
    EXPECT_TRUE(noIn.curved());

    // Handles within 0.01 point of their anchors still count as straight.
    EXPECT_FALSE(Bezier({0, 0}, {0.009, 0.009}, {9.991, 0}, {10, 0}).curved());
    EXPECT_TRUE(Bezier({0, 0}, {0.011, 0}, {10, 0}, {10, 0}).curved());
}

TEST(Bezier, QuarterCircleMidpointAndTangent) {
    // The handle length of a quarter circle of radius 36 drawn as one cubic segment.
    constexpr double kHandle = 0.5522847498307935 * 36;
    const Bezier arc({0, 0}, {kHandle, 0}, {36, -36 + kHandle}, {36, -36});
    // At t = 0.5 the arc from (0, 0) to (36, -36), centred on (0, -36), points up and to the right
    // at 45.
    EXPECT_NEAR(arc.tangentAngle(0.5).asDegrees(), 45, 1e-9);
    // The midpoint must lie on the circle, 36 from the centre within 0.01.
    EXPECT_NEAR(arc.pointAt(0.5) | ArtboardPoint(0, -36), 36, 0.01);
}
