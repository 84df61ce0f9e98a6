// End-to-end concatenation of two paths (vx::conc::concat_path) and the chain behind it: route
// choice, turn across the joint, collinear joint, merged anchor with aligned handles, point limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "JoinFixture.h"
#include "SvgSupport.h"
#include "hdi/core/Art.h"
#include "vx/conc/ConcatPath.h"

namespace join_support {
namespace {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

class ConcatTest : public JoinTest {
protected:
    bool join(ArtObject*& a, ArtObject*& b) { return vx::conc::concat_path(a, b, kDistance, kVariance, kAlign); }
};

// --- The Line tool's joins.

TEST_F(ConcatTest, ALineDrawnStraightOnFromTheLastEndAbsorbsThePathThroughACollinearJoint) {
    vxg.refPath = line({{0, 0}, {10, 10}, {20, 10}});
    ArtObject* oldPath = vxg.refPath;
    ArtObject* const newLine = line({{20, 10}, {30, 10}});
    ArtObject* lineVar = newLine;
    EXPECT_EQ(vx::conc::getConnectionRoute(lineVar, vxg.refPath, kDistance, kVariance), 3);

    EXPECT_TRUE(join(lineVar, vxg.refPath));

    EXPECT_EQ(lineVar, newLine);
    EXPECT_EQ(vxg.refPath, nullptr);
    EXPECT_FALSE(alive(oldPath));
    // As many anchors as the old path: the line's far end, then back along it to its first end.
    EXPECT_EQ(pointsOf(newLine), (std::vector<ArtboardPoint>{{30, 10}, {10, 10}, {0, 0}}));
    EXPECT_FALSE(newLine->closed());
    EXPECT_TRUE(testing_support::wroteSvg(*doc, std::filesystem::path(RW_TEST_OUTPUT_DIR) / "conc_line_tool_join.svg"));
}

TEST_F(ConcatTest, ALineDrawnOutwardFromTheFirstEndRunsThroughItOnAlongThePath) {
    ArtObject* ref = line({{0, 0}, {10, 0}, {10, 10}});
    ArtObject* lineVar = line({{0, 0}, {-10, 5}});
    ArtObject* const newLine = lineVar;
    EXPECT_EQ(vx::conc::getConnectionRoute(lineVar, ref, kDistance, kVariance), 1);
    EXPECT_TRUE(join(lineVar, ref));
    EXPECT_EQ(ref, nullptr);
    ASSERT_EQ(pointsOf(newLine), (std::vector<ArtboardPoint>{{-10, 5}, {0, 0}, {10, 0}, {10, 10}}));
    EXPECT_FALSE(anchorsOf(newLine)[1].corner);  // the merged anchor is smooth
}

TEST_F(ConcatTest, ALineDrawnBackOverThePathDoesNotJoin) {
    ArtObject* ref = line({{0, 0}, {10, 0}});
    ArtObject* lineVar = line({{10, 0}, {5, 0}});
    EXPECT_EQ(vx::conc::getConnectionRoute(lineVar, ref, kDistance, 180.0), 3);
    EXPECT_EQ(vx::conc::tangentVariance(lineVar, ref, 3), 180.0);
    EXPECT_FALSE(join(lineVar, ref));
    EXPECT_EQ(pointsOf(ref), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}}));
    EXPECT_EQ(pointsOf(lineVar), (std::vector<ArtboardPoint>{{10, 0}, {5, 0}}));
}

// A closed path has no ends: joining at one of its anchors would open it and lose its closing
// side, so there is no route to or from it, whichever side it is on and whatever turn it makes.
TEST_F(ConcatTest, AClosedPathIsNeverJoined) {
    ArtObject* square = line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const auto squareBefore = anchorsOf(square);
    struct Case {
        const char* what;
        std::vector<ArtboardPoint> line;
    };
    const Case cases[] = {
        {"from its last anchor, going on left", {{0, 10}, {-10, 10}}},
        {"from its anchor 0, going on left", {{0, 0}, {-10, 0}}},
        {"into its anchor 0 from the left", {{-10, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        ArtObject* const newLine = path(host::cornerAnchors(c.line));
        for (bool closedFirst : {false, true}) {
            ArtObject* a = closedFirst ? square : newLine;
            ArtObject* b = closedFirst ? newLine : square;
            EXPECT_EQ(vx::conc::getConnectionRoute(a, b, kDistance, 180.0), 0) << c.what;
            EXPECT_FALSE(vx::conc::concat_path(a, b, kDistance, 180.0, kAlign)) << c.what;
            EXPECT_EQ(a, closedFirst ? square : newLine) << c.what;
            EXPECT_EQ(b, closedFirst ? newLine : square) << c.what;
        }
        EXPECT_TRUE(alive(newLine)) << c.what;
        EXPECT_EQ(pointsOf(newLine), c.line) << c.what;
    }
    EXPECT_TRUE(alive(square));
    EXPECT_TRUE(square->closed());
    EXPECT_EQ(anchorsOf(square), squareBefore);
    EXPECT_TRUE(alertLog().empty());
}

// A one-anchor path has no first segment: its zero-length stand-in must not make the joint
// "collinear", which would drop the path's only anchor and the line's end with it.
TEST_F(ConcatTest, AOneAnchorReferencePathKeepsItsAnchorInTheJoin) {
    ArtObject* ref = line({{0, 0}});
    ArtObject* lineVar = line({{0, 0}, {-10, 0}});
    ArtObject* const newLine = lineVar;
    EXPECT_TRUE(join(lineVar, ref));
    EXPECT_EQ(pointsOf(newLine), (std::vector<ArtboardPoint>{{-10, 0}, {0, 0}}));
    EXPECT_FALSE(alive(ref));
}

// --- End distance.

struct DistanceCase {
    const char* name;
    ArtboardPoint startOfB;
    bool joins;
};

class ConcatDistanceTest : public ConcatTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(ConcatDistanceTest, JoinsOnlyEndsWithinTheEuclideanLimit) {
    ArtObject* a = line({{-10, 0}, {0, 0}});
    ArtObject* b = line({GetParam().startOfB, {10, GetParam().startOfB.y}});
    ArtObject* const bBefore = b;
    EXPECT_EQ(join(a, b), GetParam().joins);
    EXPECT_EQ(alive(bBefore), !GetParam().joins);
    EXPECT_EQ(pointsOf(a).size(), 2u);  // joined through a collinear joint, or untouched
    EXPECT_EQ(pointsOf(a).back(), GetParam().joins ? ArtboardPoint(10, GetParam().startOfB.y) : ArtboardPoint(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Boundary, ConcatDistanceTest,
                         testing::Values(DistanceCase{"Exactly0_5", {0.5, 0}, true},
                                         DistanceCase{"Just0_5001", {0.5001, 0}, false},
                                         // 0.566 apart although each coordinate is within 0.5.
                                         DistanceCase{"Diagonal0_4By0_4", {0.4, 0.4}, false}),
                         [](const testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

// --- Route choice.

struct RouteCase {
    const char* name;
    std::vector<ArtboardPoint> b;
    std::int16_t route;
};

class ConcatRouteChoiceTest : public ConcatTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(ConcatRouteChoiceTest, TakesTheNearestPairOfEnds) {
    // A runs right from (0,0) to (10,0); B touches one of its ends, turning by 45 degrees.
    ArtObject* a = line({{0, 0}, {10, 0}});
    ArtObject* b = path(host::cornerAnchors(GetParam().b));
    EXPECT_EQ(vx::conc::getConnectionRoute(a, b, kDistance, kVariance), GetParam().route);
}

INSTANTIATE_TEST_SUITE_P(Ends, ConcatRouteChoiceTest,
                         testing::Values(RouteCase{"FirstToFirst", {{0, 0}, {-10, 10}}, 1},
                                         RouteCase{"LastToFirst", {{10, 0}, {20, 10}}, 2},
                                         RouteCase{"FirstToLast", {{-10, 10}, {0, 0}}, 3},
                                         RouteCase{"LastToLast", {{20, 10}, {10, 0}}, 4},
                                         RouteCase{"TooFar", {{10.6, 0}, {20, 0}}, 0}),
                         [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// A runs right from (10, 0.3), round a loop, and arrives heading right at (10, lastY); B starts
// at (10, 0) heading right. Route 1 (first ends) turns 180 degrees, route 2 (A's last to B's
// first) turns 0.
TEST_F(ConcatTest, OnATieTheEarlierRouteIsTheOnlyOneTried) {
    auto loop = [&](double lastY) { return line({{10, 0.3}, {20, 0.3}, {20, 10}, {0, 10}, {0, lastY}, {10, lastY}}); };
    ArtObject* tiedA = loop(-0.3);  // both of A's ends exactly 0.3 from B's first end
    ArtObject* b = line({{10, 0}, {20, 0}});
    EXPECT_EQ(vx::conc::tangentVariance(tiedA, b, 1), 180.0);
    EXPECT_EQ(vx::conc::tangentVariance(tiedA, b, 2), 0.0);
    const auto tiedBefore = anchorsOf(tiedA);
    EXPECT_EQ(vx::conc::getConnectionRoute(tiedA, b, kDistance, kVariance), 0);
    EXPECT_FALSE(join(tiedA, b));
    EXPECT_EQ(anchorsOf(tiedA), tiedBefore);

    doc->dispose(tiedA);
    ArtObject* nearerLast = loop(-0.29);  // A's last end now strictly nearer: route 2
    EXPECT_EQ(vx::conc::getConnectionRoute(nearerLast, b, kDistance, kVariance), 2);
    EXPECT_TRUE(join(nearerLast, b));
}

// --- Turn across the joint.

struct VarianceCase {
    const char* name;
    double turnDegrees;
    double variance;
    bool joins;
};

class ConcatVarianceTest : public ConcatTest, public testing::WithParamInterface<VarianceCase> {};

// A arrives at the origin heading right; B leaves it turned by the given degrees. The turn is
// computed as 90.70000000000002 and 91.2, so truncation, not rounding, decides the case.
TEST_P(ConcatVarianceTest, CountsTheTurnInWholeDegreesCutTowardZero) {
    const VarianceCase& c = GetParam();
    ArtObject* a = line({{-10, 0}, {0, 0}});
    ArtObject* b = line({{0, 0}, toward(c.turnDegrees, 10)});
    EXPECT_EQ(vx::conc::tangentVariance(a, b, 2), c.variance);
    EXPECT_EQ(join(a, b), c.joins);
}

INSTANTIATE_TEST_SUITE_P(Limit90, ConcatVarianceTest,
                         testing::Values(VarianceCase{"Turn90_7CountsAs90", 90.7, 90.0, true},
                                         VarianceCase{"Turn91_2CountsAs91", 91.2, 91.0, false},
                                         VarianceCase{"RightTurn90_7", -90.7, 90.0, true},
                                         VarianceCase{"RightTurn91_2", -91.2, 91.0, false}),
                         [](const testing::TestParamInfo<VarianceCase>& info) { return std::string(info.param.name); });

TEST_F(ConcatTest, TangentVarianceFollowsEachRoutesFormula) {
    // A leaves its first end at 30.5 degrees and arrives at its last heading 0; B leaves its first
    // end at 100.25 degrees and arrives at its last at 60.75. The quarter degrees keep every
    // truncation clear of rounding.
    const ArtboardPoint a1 = toward(30.5, 10);
    ArtObject* a = line({{0, 0}, a1, a1 + ArtboardPoint(10, 0)});
    const ArtboardPoint b0(50, 50), b1 = b0 + toward(100.25, 10);
    ArtObject* b = line({b0, b1, b1 + toward(60.75, 10)});
    EXPECT_EQ(vx::conc::tangentVariance(a, b, 1), 110.0);  // (100.25 + 180) - 30.5 folds to -110.25
    EXPECT_EQ(vx::conc::tangentVariance(a, b, 2), 100.0);  // 100.25 - 0
    EXPECT_EQ(vx::conc::tangentVariance(a, b, 3), 30.0);   // 60.75 - 30.5
    EXPECT_EQ(vx::conc::tangentVariance(a, b, 4), 119.0);  // (60.75 + 180) - 0 folds to -119.25
    EXPECT_EQ(vx::conc::tangentVariance(a, b, 0), 180.0);  // no such joint
    EXPECT_EQ(vx::conc::tangentVariance(nullptr, nullptr, 2), 0.0);
}

// --- The joint: collinear straight segments, or a merged smooth anchor.

struct CollinearCase {
    const char* name;
    double chordDegrees;
    bool anchorsDropped;
};

class ConcatCollinearTest : public ConcatTest, public testing::WithParamInterface<CollinearCase> {};

// A's last segment runs along 0 degrees into the origin, B's first leaves it at the given chord.
// Boundary: strictly below 1 degree is collinear. Built with move() at length 10, the 1-degree
// chord comes out exactly equal to the tolerance in radians (checked below), so it is not below.
TEST_P(ConcatCollinearTest, DropsBothEndAnchorsOnlyWhenTheChordsDifferByLessThanOneDegree) {
    const ArtboardPoint far = toward(GetParam().chordDegrees, 10);
    const Angle chordDifference = (ArtboardPoint() ^ far) - (ArtboardPoint(-10, 0) ^ ArtboardPoint());
    const Angle oneDegree(1.0, Angle::DegreesUnits);
    ASSERT_EQ(chordDifference.asRadians() < oneDegree.asRadians(), GetParam().anchorsDropped)
        << "the test geometry falls on the wrong side of the boundary";

    ArtObject* a = line({{-20, 0}, {-10, 0}, {0, 0}});
    ArtObject* b = line({{0, 0}, far, far + ArtboardPoint(0, 10)});
    EXPECT_TRUE(join(a, b));
    if (GetParam().anchorsDropped) {
        EXPECT_EQ(pointsOf(a), (std::vector<ArtboardPoint>{{-20, 0}, {-10, 0}, far, far + ArtboardPoint(0, 10)}));
    } else {
        ASSERT_EQ(pointsOf(a),
                  (std::vector<ArtboardPoint>{{-20, 0}, {-10, 0}, {0, 0}, far, far + ArtboardPoint(0, 10)}));
        EXPECT_FALSE(anchorsOf(a)[2].corner);
    }
}

INSTANTIATE_TEST_SUITE_P(OneDegree, ConcatCollinearTest,
                         testing::Values(CollinearCase{"Chords0_99Apart", 0.99, true},
                                         CollinearCase{"Chords1_0Apart", 1.0, false}),
                         [](const testing::TestParamInfo<CollinearCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ConcatTest, ACurvedEndSegmentKeepsTheMergedAnchorEvenWhenTheChordsAgree) {
    // A's last segment bulges (handles off the chord); its chord runs along 0 degrees like B's.
    ArtObject* a =
        path({ArtboardSegPoint({-10, 0}, {-10, 0}, {-7, -3}, true), ArtboardSegPoint({0, 0}, {-3, -3}, {0, 0}, true)});
    ArtObject* b = line({{0, 0}, {10, 0}});
    EXPECT_TRUE(join(a, b));
    ASSERT_EQ(anchorsOf(a).size(), 3u);
    // Arriving at 45 degrees and leaving at 0, the handles bend too far to be aligned.
    EXPECT_EQ(anchorsOf(a)[1], ArtboardSegPoint({0, 0}, {-3, -3}, {0, 0}, false));
}

TEST_F(ConcatTest, TheMergedAnchorLiesMidwayWithTheArrivingAndLeavingHandles) {
    ArtObject* a =
        path({ArtboardSegPoint({-10, 0}, {-10, 0}, {-10, 0}, true), ArtboardSegPoint({0, 0}, {-4, 1}, {3, 3}, true)});
    ArtObject* b = path(
        {ArtboardSegPoint({0.2, 0.2}, {-5, -5}, {4, -2}, true), ArtboardSegPoint({10, 0}, {10, 0}, {10, 0}, true)});
    EXPECT_TRUE(join(a, b));
    ASSERT_EQ(anchorsOf(a).size(), 3u);
    EXPECT_EQ(anchorsOf(a)[1], ArtboardSegPoint({0.1, 0.1}, {-4, 1}, {4, -2}, false));
}

struct AlignCase {
    const char* name;
    double bendDegrees;
    bool aligned;
};

class ConcatAlignTest : public ConcatTest, public testing::WithParamInterface<AlignCase> {};

// The merged anchor at the origin has A's in-handle at (-5, 0) and B's out-handle 5 points off
// at bendDegrees. Boundary: a bend of at most twice the tolerance (2 degrees for 1) is aligned;
// at length 5, 2 degrees comes out as exactly 1.0 after halving (checked below).
TEST_P(ConcatAlignTest, BringsHandlesBendingByAtMostTwiceTheToleranceOntoOneLine) {
    const ArtboardPoint outHandle = toward(GetParam().bendDegrees, 5);
    const Angle arriving = (ArtboardPoint(-5, 0) ^ ArtboardPoint()).range0To2Pi();
    const Angle leaving = (ArtboardPoint() ^ outHandle).range0To2Pi();
    ASSERT_EQ((arriving.delta(leaving) / 2.0).asDegrees() <= kAlign, GetParam().aligned)
        << "the test geometry falls on the wrong side of the boundary";

    ArtObject* a =
        path({ArtboardSegPoint({-10, 0}, {-10, 0}, {-10, 0}, true), ArtboardSegPoint({0, 0}, {-5, 0}, {0, 0}, true)});
    ArtObject* b = path({ArtboardSegPoint({0, 0}, {0, 0}, outHandle, true),
                         ArtboardSegPoint(toward(GetParam().bendDegrees, 20), toward(GetParam().bendDegrees, 20),
                                          toward(GetParam().bendDegrees, 20), true)});
    EXPECT_TRUE(join(a, b));
    ASSERT_EQ(anchorsOf(a).size(), 3u);
    const ArtboardSegPoint& merged = anchorsOf(a)[1];
    EXPECT_EQ(merged.p, ArtboardPoint(0, 0));
    EXPECT_FALSE(merged.corner);
    if (GetParam().aligned) {
        // On one line along the in-to-out direction, half the bend, each handle keeping its length.
        const double half = GetParam().bendDegrees / 2.0;
        EXPECT_POINT_NEAR(merged.in, toward(half, -5));
        EXPECT_POINT_NEAR(merged.out, toward(half, 5));
        EXPECT_NEAR(merged.in | merged.p, 5.0, 1e-12);
        EXPECT_NEAR(merged.p | merged.out, 5.0, 1e-12);
        EXPECT_TRUE((merged.in ^ merged.p).equalWithinTol(merged.p ^ merged.out, Angle(1e-12)));
    } else {
        EXPECT_EQ(merged.in, ArtboardPoint(-5, 0));
        EXPECT_EQ(merged.out, outHandle);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoDegrees, ConcatAlignTest,
                         testing::Values(AlignCase{"Bend2_0", 2.0, true}, AlignCase{"Bend2_1", 2.1, false}),
                         [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// --- Point limit.

struct LimitCase {
    const char* name;
    int anchorsOfB;  // A has 16000; a non-collinear join gives 15999 + B's
    bool joins;
};

class ConcatLimitTest : public ConcatTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(ConcatLimitTest, JoinsUpTo32000AnchorsAndRefusesBeyondWithBothPathsIntact) {
    ArtObject* a = path(zigzag(16000));
    ArtObject* b = path(zigzag(GetParam().anchorsOfB, 15999));  // continues from A's last end
    ArtObject* const bHandle = b;
    const auto aBefore = anchorsOf(a);
    const auto bBefore = anchorsOf(b);
    ASSERT_EQ(vx::conc::getConnectionRoute(a, b, kDistance, kVariance), 2);

    EXPECT_EQ(join(a, b), GetParam().joins);

    if (GetParam().joins) {
        EXPECT_EQ(anchorsOf(a).size(), 32000u);
        EXPECT_EQ(b, nullptr);
        EXPECT_TRUE(alertLog().empty());
    } else {
        EXPECT_EQ(alertLog(), std::vector<std::string>{"error: " + kTooManyPoints});
        EXPECT_EQ(b, bHandle);
        EXPECT_EQ(anchorsOf(a), aBefore);
        EXPECT_EQ(anchorsOf(bHandle), bBefore);
        EXPECT_TRUE(alive(bHandle));
    }
}

INSTANTIATE_TEST_SUITE_P(Boundary, ConcatLimitTest,
                         testing::Values(LimitCase{"Exactly32000", 16001, true}, LimitCase{"Just32001", 16002, false}),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(ConcatTest, ARefusedJoinKeepsOnlyTheRoutesReversal) {
    // Route 1: A is reversed before the join, which the limit then refuses.
    ArtObject* a = path(zigzag(16000));
    std::vector<ArtboardSegPoint> bAnchors = zigzag(16002, -16001);  // ends at A's first end
    std::reverse(bAnchors.begin(), bAnchors.end());
    ArtObject* b = path(bAnchors);
    const auto aBefore = anchorsOf(a);
    ASSERT_EQ(vx::conc::getConnectionRoute(a, b, kDistance, kVariance), 1);

    EXPECT_FALSE(join(a, b));

    EXPECT_EQ(alertLog().size(), 1u);
    std::vector<ArtboardSegPoint> reversed(aBefore.rbegin(), aBefore.rend());
    for (auto& s : reversed) std::swap(s.in, s.out);
    EXPECT_EQ(anchorsOf(a), reversed);
    EXPECT_EQ(anchorsOf(b), bAnchors);
}

// The merged anchor's handles are aligned along a line from the far in-handle, whose length is
// beyond the largest number: the host refuses the anchors, and both paths stay as they were.
TEST_F(ConcatTest, AJoinWhoseAnchorsTheHostRefusesLeavesBothPathsWhole) {
    ArtObject* a = path(
        {ArtboardSegPoint({0, 0}, {0, 0}, {0, 0}, true), ArtboardSegPoint({kFar, 0}, {-kFar, 0}, {kFar, 0}, false)});
    ArtObject* b = path({ArtboardSegPoint({kFar, 0}, {kFar, 0}, {kMax, 0}, false),
                         ArtboardSegPoint({kMax, 10}, {kMax, 10}, {kMax, 10}, true)});
    ArtObject* const bHandle = b;
    const auto aBefore = anchorsOf(a);
    const auto bBefore = anchorsOf(b);
    ASSERT_EQ(vx::conc::getConnectionRoute(a, b, kDistance, kVariance), 2);

    EXPECT_FALSE(join(a, b));

    EXPECT_EQ(b, bHandle);
    EXPECT_TRUE(alive(a));
    EXPECT_TRUE(alive(bHandle));
    EXPECT_EQ(anchorsOf(a), aBefore);
    EXPECT_EQ(anchorsOf(bHandle), bBefore);
    EXPECT_TRUE(savable(*doc));
}

// --- Bad input.

TEST_F(ConcatTest, ThePathJoinedWithItselfChangesNothingEvenWhenAnyTurnWouldPass) {
    ArtObject* a = line({{0, 0}, {10, 0}, {0, 0.2}});
    ArtObject* same = a;
    const auto before = anchorsOf(a);
    EXPECT_FALSE(vx::conc::concat_path(a, same, kDistance, 180.0, kAlign));
    EXPECT_FALSE(vx::conc::appendPath(a, same, kAlign));
    EXPECT_EQ(anchorsOf(a), before);
    EXPECT_EQ(same, a);
    EXPECT_TRUE(alive(a));
}

TEST_F(ConcatTest, NullRemovedOrEmptyArtIsNotJoined) {
    ArtObject* a = line({{0, 0}, {10, 0}});
    ArtObject* atOrigin = line({{0, 0}, {0, 10}});
    ArtObject* empty = path({});
    ArtObject* removed = line({{10, 0}, {20, 0}});
    doc->dispose(removed);
    const auto before = anchorsOf(a);
    for (ArtObject* other : {static_cast<ArtObject*>(nullptr), empty, removed}) {
        ArtObject* x = a;
        ArtObject* y = other;
        EXPECT_FALSE(join(x, y));
        EXPECT_FALSE(join(y, x));
        EXPECT_FALSE(vx::conc::appendPath(x, y, kAlign));
        EXPECT_FALSE(vx::conc::appendPath(y, x, kAlign));
        EXPECT_EQ(vx::conc::getConnectionRoute(y, atOrigin, kDistance, 180.0), 0);
        EXPECT_EQ(x, a);
    }
    EXPECT_EQ(anchorsOf(a), before);
    EXPECT_TRUE(alive(a));
    EXPECT_TRUE(alive(atOrigin));
    EXPECT_TRUE(alertLog().empty());
}

}  // namespace
}  // namespace join_support
