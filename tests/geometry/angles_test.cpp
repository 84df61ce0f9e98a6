#include "vx/geo/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using vx::geo::constrainTo;
using vx::geo::isClockwise;
using vx::geo::within;

struct ConstrainCase {
    double angle;
    double base;
    double step;
    double window;
    double expected;
};

void PrintTo(const ConstrainCase& c, std::ostream* os) {
    *os << "constrainTo(" << c.angle << ", " << c.base << ", " << c.step << ", " << c.window << ")";
}

class ConstrainToTest : public testing::TestWithParam<ConstrainCase> {};

TEST_P(ConstrainToTest, SnapsToTheGridDirection) {
    const ConstrainCase& c = GetParam();
    EXPECT_DOUBLE_EQ(constrainTo(c.angle, c.base, c.step, c.window), c.expected);
}

// The 45-degree grid of the shift key; ties go to the grid direction the upward scan meets first.
INSTANTIATE_TEST_SUITE_P(FortyFiveDegreeGrid, ConstrainToTest,
                         testing::Values(ConstrainCase{10, 0, 45, 45, 0}, ConstrainCase{22.5, 0, 45, 45, 0},
                                         ConstrainCase{22.6, 0, 45, 45, 45}, ConstrainCase{30, 0, 45, 45, 45},
                                         ConstrainCase{-22.5, 0, 45, 45, 0}, ConstrainCase{67.5, 0, 45, 45, 45},
                                         ConstrainCase{-67.5, 0, 45, 45, -90}, ConstrainCase{112.5, 0, 45, 45, 90},
                                         ConstrainCase{157.5, 0, 45, 45, 135}, ConstrainCase{-157.5, 0, 45, 45, -180},
                                         ConstrainCase{179, 0, 45, 45, -180}, ConstrainCase{180, 0, 45, 45, -180},
                                         ConstrainCase{-179, 0, 45, 45, -180},
                                         ConstrainCase{200, 0, 45, 45, -180},     // folded to -160 first
                                         ConstrainCase{-600, 0, 45, 45, -240}));  // still out after one fold

// The reference path's direction or its reverse, whichever is nearer the drag.
INSTANTIATE_TEST_SUITE_P(PathDirection, ConstrainToTest,
                         testing::Values(ConstrainCase{10, 0, 180, 180, 0}, ConstrainCase{90, 0, 180, 180, 0},
                                         ConstrainCase{-90, 0, 180, 180, 0}, ConstrainCase{100, 0, 180, 180, -180},
                                         ConstrainCase{-100, 0, 180, 180, -180},
                                         ConstrainCase{170, -170, 180, 180, -170},
                                         ConstrainCase{30, 120, 180, 180, 120}, ConstrainCase{-60, 30, 180, 180, 30},
                                         ConstrainCase{0, 200, 180, 180, 20},    // base folded to -160
                                         ConstrainCase{0, -600, 180, 180, 0}));  // base out: angle as given

INSTANTIATE_TEST_SUITE_P(OddArguments, ConstrainToTest,
                         testing::Values(ConstrainCase{30, 10, 45, 0, 30},  // no window: unchanged
                                         ConstrainCase{30, 10, 0, 45, 30},  // no step: unchanged
                                         ConstrainCase{30, 0, 90, 10, 90},  // no window holds 30: the scan ends at 450
                                         // A negative step is the same grid as its size, and the scan still ends.
                                         ConstrainCase{30, 0, -90, 10, 90}, ConstrainCase{100, 0, -180, 180, -180},
                                         ConstrainCase{30, 0, -45, 45, 45},
                                         // A negative window holds what its size holds.
                                         ConstrainCase{30, 0, 45, -45, 45}, ConstrainCase{30, 0, 90, -10, 90},
                                         // Steps too fine to scan, down to one that could not move the scan at all.
                                         ConstrainCase{30, 0, 1e-300, 1e-300, 30},
                                         ConstrainCase{30, 0, 1e-9, 1e-12, 30},
                                         ConstrainCase{200, 0, 1e-9, 1e-9, -160}));

TEST(ConstrainTo, NonFiniteArgumentsEnd) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(constrainTo(inf, 0, 45, 45), inf);
    EXPECT_EQ(constrainTo(30, inf, 45, 45), 30);
    EXPECT_EQ(constrainTo(30, 0, 45, inf), 0);  // every window holds it: the scan stops at base - 360
    EXPECT_TRUE(std::isnan(constrainTo(30, nan, 45, 45)));
    EXPECT_TRUE(std::isnan(constrainTo(30, 0, nan, 10)));
}

struct TurnCase {
    double a;
    double b;
    bool clockwise;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << "isClockwise(" << c.a << ", " << c.b << ")"; }

class IsClockwiseTest : public testing::TestWithParam<TurnCase> {};

TEST_P(IsClockwiseTest, TellsTheSideOfTheShortestTurn) {
    const TurnCase& c = GetParam();
    EXPECT_EQ(isClockwise(c.a, c.b), c.clockwise) << "from " << c.a << " to " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Turns, IsClockwiseTest,
                         testing::Values(TurnCase{10, 15, false}, TurnCase{30, 0, true}, TurnCase{0, 30, false},
                                         TurnCase{180, 0, true}, TurnCase{0, 180, false}, TurnCase{-180, 0, false},
                                         TurnCase{190, 0, false}, TurnCase{0, 190, true}, TurnCase{45, -45, true},
                                         TurnCase{350, 10, false},
                                         // Many turns away: reduced exactly, without walking every turn.
                                         TurnCase{0, 360.0 * 1099511627776.0 + 10.0, false},
                                         TurnCase{0, 360.0 * 1099511627776.0 - 10.0, true}, TurnCase{0, -900, true},
                                         TurnCase{0, 900, false},
                                         // No direction at all: neither side, and the reduction ends.
                                         TurnCase{0, std::numeric_limits<double>::infinity(), false},
                                         TurnCase{std::numeric_limits<double>::quiet_NaN(), 0, false}));

TEST(Within, IncludesBothEndsInEitherOrder) {
    EXPECT_TRUE(within(5, 10, 0));
    EXPECT_TRUE(within(10, 10, 0));
    EXPECT_TRUE(within(0, 10, 0));
    EXPECT_TRUE(within(5, 0, 10));
    EXPECT_FALSE(within(11, 10, 0));
    EXPECT_FALSE(within(-0.001, 0, 10));
}

}  // namespace
