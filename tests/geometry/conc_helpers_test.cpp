// The path joiner's anchor rules and small helpers: merged anchors, handle alignment in each
// mode, safe disposal with its list bookkeeping, segment and anchor access.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "JoinFixture.h"
#include "hdi/core/Art.h"
#include "vx/conc/ConcHelpers.h"
#include "vx/conc/ConcatPath.h"
#include "vx/conc/PathGathering.h"

namespace join_support {
namespace {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

struct MergeCase {
    const char* name;
    ArtboardSegPoint s1, s2, merged;
};

class ConcAverageSegPointsTest : public testing::TestWithParam<MergeCase> {};

TEST_P(ConcAverageSegPointsTest, TakesTheMidpointAndTheHandlesByItsRule) {
    ArtboardSegPoint s1 = GetParam().s1, s2 = GetParam().s2;
    EXPECT_EQ(vx::conc::averageSegPoints(&s1, &s2), GetParam().merged);
    EXPECT_EQ(s1, GetParam().s1);
    EXPECT_EQ(s2, GetParam().s2);
}

// One case a line, so the cases read as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Handles, ConcAverageSegPointsTest,
    testing::Values(
        MergeCase{"NeitherHasHandles", {{0, 0}, {0, 0}, {0, 0}, true}, {{2, 2}, {2, 2}, {2, 2}, true},
                  {{1, 1}, {1, 1}, {1, 1}, false}},
        MergeCase{"BothHaveHandles", {{0, 0}, {-1, 0}, {1, 0}, true}, {{2, 2}, {1, 2}, {3, 2}, true},
                  {{1, 1}, {1, 2}, {1, 0}, false}},
        // Once either anchor has a handle of a kind, that kind comes from its fixed side, even
        // when that side's handle lies on its own anchor.
        MergeCase{"OnlyFirstHasAnInHandle", {{0, 0}, {-1, 0}, {0, 0}, true}, {{2, 2}, {2, 2}, {2, 2}, true},
                  {{1, 1}, {2, 2}, {1, 1}, false}},
        MergeCase{"OnlySecondHasAnOutHandle", {{0, 0}, {0, 0}, {0, 0}, true}, {{2, 2}, {2, 2}, {3, 2}, true},
                  {{1, 1}, {1, 1}, {0, 0}, false}}),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });
// clang-format on

struct AlignCase {
    const char* name;
    double bendDegrees;
    int mode;
    bool turned;      // handles brought onto one line
    bool madeSmooth;  // corner flag cleared
};

class AlignSegPtHandlesTest : public testing::TestWithParam<AlignCase> {};

// In-handle 5 points behind the anchor at 0 degrees, out-handle 7 points ahead at bendDegrees;
// tolerance 1 degree, so a bend of up to 2 degrees is within it (2.0 halves to exactly 1.0 here,
// checked first).
TEST_P(AlignSegPtHandlesTest, ActsByModeWhenTheBendIsWithinTwiceTheTolerance) {
    const AlignCase& c = GetParam();
    const ArtboardPoint p(10, 10);
    const ArtboardSegPoint before(p, p + ArtboardPoint(-5, 0), p + toward(c.bendDegrees, 7), true);
    ArtboardSegPoint anchor = before;
    const Angle arriving = (before.in ^ before.p).range0To2Pi();
    const Angle leaving = (before.p ^ before.out).range0To2Pi();
    ASSERT_EQ((arriving.delta(leaving) / 2.0).asDegrees() <= 1.0, std::fabs(c.bendDegrees) <= 2.0)
        << "the test geometry falls on the wrong side of the boundary";

    vx::conc::alignSegPtHandles(anchor, 1.0, c.mode);

    EXPECT_EQ(anchor.p, p);
    EXPECT_EQ(anchor.corner, !c.madeSmooth);
    if (c.turned) {
        // Along the line from the old in-handle to the old out-handle, each keeping its length.
        const double b = c.bendDegrees * std::numbers::pi / 180.0;
        const double along = std::atan2(7 * std::sin(b), 5 + 7 * std::cos(b)) * 180.0 / std::numbers::pi;
        EXPECT_POINT_NEAR(anchor.in, p + toward(along, -5));
        EXPECT_POINT_NEAR(anchor.out, p + toward(along, 7));
    } else {
        EXPECT_EQ(anchor.in, before.in);
        EXPECT_EQ(anchor.out, before.out);
    }
}

// One case a line, so the cases read as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, AlignSegPtHandlesTest,
                         testing::Values(AlignCase{"Mode2Turns", 2.0, 2, true, false},
                                         AlignCase{"Mode2RightBendTurns", -2.0, 2, true, false},
                                         AlignCase{"Mode1Smooths", 2.0, 1, false, true},
                                         AlignCase{"Mode3Smooths", 1.5, 3, false, true},
                                         AlignCase{"Mode0Ignores", 0.5, 0, false, false},
                                         AlignCase{"Mode4Ignores", 0.5, 4, false, false},
                                         AlignCase{"Mode2TooBent", 2.1, 2, false, false},
                                         AlignCase{"Mode1TooBent", 2.1, 1, false, false}),
                         [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(AlignSegPtHandles, LeavesAnAnchorWithoutBothHandlesAlone) {
    for (int mode : {1, 2, 3}) {
        const ArtboardSegPoint noIn({0, 0}, {0, 0}, {5, 0.01}, true);
        const ArtboardSegPoint noOut({0, 0}, {-5, 0.01}, {0, 0}, true);
        ArtboardSegPoint a = noIn, b = noOut;
        vx::conc::alignSegPtHandles(a, 1.0, mode);
        vx::conc::alignSegPtHandles(b, 1.0, mode);
        EXPECT_EQ(a, noIn);
        EXPECT_EQ(b, noOut);
    }
}

class ConcHelpersTest : public JoinTest {};

TEST_F(ConcHelpersTest, SafelyDisposeArtClearsTheVariableAndTheFirstListEntries) {
    ArtObject* doomed = line({{0, 0}, {1, 0}});
    ArtObject* keeper = line({{0, 1}, {1, 1}});
    vx::conc::vPaths = {keeper, doomed, doomed};
    vx::conc::vUPaths = {doomed};
    vxg.newPath = doomed;
    ArtObject* variable = doomed;

    vx::conc::safelyDisposeArt(variable);

    EXPECT_EQ(variable, nullptr);
    EXPECT_FALSE(alive(doomed));
    EXPECT_EQ(vx::conc::vPaths, (std::vector<ArtObject*>{keeper, nullptr, doomed}));
    EXPECT_EQ(vx::conc::vUPaths, std::vector<ArtObject*>{nullptr});
    EXPECT_EQ(vxg.newPath, doomed);  // only the variable it is given
    EXPECT_TRUE(alertLog().empty());

    // Given a list entry itself, the entry is cleared and the art still removed.
    ArtObject* listed = line({{0, 2}, {1, 2}});
    vx::conc::vPaths = {listed};
    vx::conc::safelyDisposeArt(vx::conc::vPaths[0]);
    EXPECT_EQ(vx::conc::vPaths, std::vector<ArtObject*>{nullptr});
    EXPECT_FALSE(alive(listed));
    vx::conc::vPaths.clear();
    vx::conc::vUPaths.clear();
}

TEST_F(ConcHelpersTest, GetPathSegPtClampsToTheLastAnchorAndGivesAPlainCornerForNoAnchors) {
    ArtObject* art =
        path({ArtboardSegPoint({0, 0}, {0, 0}, {1, 0}, false), ArtboardSegPoint({5, 0}, {4, 0}, {5, 0}, false)});
    EXPECT_EQ(vx::conc::getPathSegPt(art, 0), anchorsOf(art)[0]);
    EXPECT_EQ(vx::conc::getPathSegPt(art, 1), anchorsOf(art)[1]);
    EXPECT_EQ(vx::conc::getPathSegPt(art, 7), anchorsOf(art)[1]);
    const ArtboardSegPoint plain({0, 0}, {0, 0}, {0, 0}, true);
    EXPECT_EQ(vx::conc::getPathSegPt(nullptr, 0), plain);
    EXPECT_EQ(vx::conc::getPathSegPt(path({}), 0), plain);
    EXPECT_EQ(vx::conc::averagePoints({1, 2}, {4, -6}), ArtboardPoint(2.5, -2));
}

TEST_F(ConcHelpersTest, SegmentHelpersReadTheFirstAndLastSegments) {
    // A straight first segment heading up, a curved last one arriving heading right.
    ArtObject* art =
        path({ArtboardSegPoint({0, 0}, {0, 0}, {0, 0}, true), ArtboardSegPoint({0, -10}, {0, -10}, {0, -15}, false),
              ArtboardSegPoint({10, -20}, {5, -20}, {10, -20}, false)});
    hdi::core::Art a(art);
    EXPECT_TRUE(vx::conc::isStraightBez(art, 1));
    EXPECT_FALSE(vx::conc::isStraightBez(art, 0));
    EXPECT_FALSE(vx::conc::isStraightBez(nullptr, 1));
    EXPECT_DOUBLE_EQ(vx::conc::figureBezAngle(a.path(), 0, 0.0), 90.0);
    EXPECT_DOUBLE_EQ(vx::conc::figureBezAngle(a.path(), 9, 1.0), 0.0);  // past the end: the last segment
    EXPECT_DOUBLE_EQ(vx::conc::getExitAngle(a.path()).asDegrees(), 0.0);
    EXPECT_EQ(vx::conc::figureBezAngle(nullptr, 0, 0.0), 0.0);
    EXPECT_EQ(vx::conc::getExitAngle(nullptr).asRadians(), 0.0);

    Angle in, out;
    vx::conc::figureInOutAngles(art, in, out);
    EXPECT_DOUBLE_EQ(in.asDegrees(), 90.0);
    EXPECT_DOUBLE_EQ(out.asDegrees(), 0.0);
    vx::conc::figureInOutAngles(nullptr, in, out);
    EXPECT_EQ(in.asRadians(), 0.0);
    EXPECT_EQ(out.asRadians(), 0.0);
}

TEST_F(ConcHelpersTest, IsSimpleSegPtWantsBothHandlesExactlyOnTheAnchor) {
    EXPECT_TRUE(vx::conc::isSimpleSegPt(ArtboardSegPoint({1, 1}, {1, 1}, {1, 1}, false)));
    EXPECT_FALSE(vx::conc::isSimpleSegPt(ArtboardSegPoint({1, 1}, {1, 1.000001}, {1, 1}, true)));
    EXPECT_FALSE(vx::conc::isSimpleSegPt(ArtboardSegPoint({1, 1}, {1, 1}, {2, 1}, true)));
}

TEST_F(ConcHelpersTest, ExtendPathMovesTheLastEndToThePointAsAPlainCorner) {
    ArtObject* art =
        path({ArtboardSegPoint({0, 0}, {0, 0}, {2, 0}, false), ArtboardSegPoint({10, 0}, {8, 0}, {12, 0}, false)});
    vx::conc::extendPath(art, {20, 5});
    ASSERT_EQ(anchorsOf(art).size(), 2u);
    EXPECT_EQ(anchorsOf(art)[0], ArtboardSegPoint({0, 0}, {0, 0}, {2, 0}, false));
    EXPECT_EQ(anchorsOf(art)[1], ArtboardSegPoint({20, 5}, {20, 5}, {20, 5}, true));
    vx::conc::extendPath(nullptr, {1, 1});
    ArtObject* empty = path({});
    vx::conc::extendPath(empty, {1, 1});
    EXPECT_TRUE(anchorsOf(empty).empty());
}

TEST_F(ConcHelpersTest, ReverseAIPathTurnsTheAnchorOrderAndTheHandles) {
    ArtObject* art =
        path({ArtboardSegPoint({0, 0}, {0, 0}, {2, 0}, false), ArtboardSegPoint({10, 0}, {8, 0}, {10, 0}, false)});
    vx::conc::reverseAIPath(art);
    EXPECT_EQ(anchorsOf(art), (std::vector<ArtboardSegPoint>{ArtboardSegPoint({10, 0}, {10, 0}, {8, 0}, false),
                                                             ArtboardSegPoint({0, 0}, {2, 0}, {0, 0}, false)}));
    vx::conc::reverseAIPath(nullptr);
}

}  // namespace
}  // namespace join_support
