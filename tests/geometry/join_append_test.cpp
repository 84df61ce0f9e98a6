// Appending a drawn piece onto the last end of its reference path (vx::geo::appendPath) and the
// four-route join built on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "JoinFixture.h"
#include "SvgSupport.h"
#include "hdi/core/Art.h"
#include "vx/geo/Join.h"
#include "vx/geo/PathHelpers.h"

namespace join_support {
namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

// Gives every append test the same target and piece, with `refPath` and `newPath` naming them, so
// each test can check which record handles the append clears.
class AppendPathTest : public JoinTest {
protected:
    // Target (0,0)-(10,0) of corners; piece (10,2)-(20,2) of smooth anchors, the first with its
    // in-handle on the anchor and its out-handle at (13,2).
    void makeTargetAndPiece() {
        target = line({{0, 0}, {10, 0}});
        // The piece starts 2 units above the target's end (10, 0), so the merged anchor's
        // position, (10, 1), shows the two were averaged.
        piece = path(
            {ArtboardSegPoint({10, 2}, {10, 2}, {13, 2}, false), ArtboardSegPoint({20, 2}, {17, 2}, {20, 2}, false)});
        vxg.refPath = target;
        vxg.newPath = piece;
    }
    ArtObject* target = nullptr;
    ArtObject* piece = nullptr;
};

// One handle mode: `average` picks midpoint handles over the outer ones, and `merged` is the
// anchor the join must leave at the joint.
struct MergeCase {
    const char* name;
    bool average;
    ArtboardSegPoint merged;
};

class AppendPathMergeTest : public AppendPathTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(AppendPathMergeTest, MergesTheTouchingAnchorsIntoOneSmoothAnchor) {
    makeTargetAndPiece();
    // The target's stroke is thinned to 0.25 so any style taken from the piece would show as a
    // changed width.
    hdi::core::PathStyle thin = target->style();
    thin.stroke.width = 0.25;
    doc->setStyle(target, thin);

    vx::geo::appendPath(target, piece, true, GetParam().average);

    ASSERT_EQ(anchorsOf(target).size(), 3u);
    // The target's first anchor is expected as a corner with both handles on (0, 0).
    EXPECT_EQ(anchorsOf(target)[0], ArtboardSegPoint({0, 0}, {0, 0}, {0, 0}, true));
    EXPECT_EQ(anchorsOf(target)[1], GetParam().merged);
    EXPECT_EQ(anchorsOf(target)[2], ArtboardSegPoint({20, 2}, {17, 2}, {20, 2}, false));
    EXPECT_EQ(target->style().stroke.width, 0.25);  // the target keeps its own style
    EXPECT_FALSE(target->closed());
    EXPECT_FALSE(alive(piece));
    EXPECT_EQ(vxg.newPath, nullptr);  // no handle of the record names the removed piece
    EXPECT_EQ(vxg.refPath, target);
    EXPECT_EQ(doc->pathCount(), 1u);
    EXPECT_TRUE(alertLog().empty());
}

// Outer handles: in (10, 0) from the target's end, out (13, 2) from the piece's start. Averaged:
// in is the midpoint of (10, 0) and (10, 2), (10, 1); out is the midpoint of (10, 0) and (13, 2),
// (11.5, 1).
INSTANTIATE_TEST_SUITE_P(Handles, AppendPathMergeTest,
                         testing::Values(
                             // The handle arriving at the target's end and the one leaving the piece's start.
                             MergeCase{"KeepsOuterHandles", false, ArtboardSegPoint({10, 1}, {10, 0}, {13, 2}, false)},
                             // Midpoints of the two in-handles and of the two out-handles.
                             MergeCase{"AveragesHandles", true, ArtboardSegPoint({10, 1}, {10, 1}, {11.5, 1}, false)}),
                         [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST_F(AppendPathTest, WithoutMergeAppendsEveryAnchorAndLeavesTheJointAlone) {
    makeTargetAndPiece();
    const auto before = anchorsOf(target);
    const auto pieceAnchors = anchorsOf(piece);

    // Without merge the joint keeps two anchors, (10, 0) and (10, 2), giving 2 + 2 = 4 anchors in
    // their original form.
    vx::geo::appendPath(target, piece, false, false);

    std::vector<ArtboardSegPoint> expected = before;
    expected.insert(expected.end(), pieceAnchors.begin(), pieceAnchors.end());
    EXPECT_EQ(anchorsOf(target), expected);
    EXPECT_FALSE(alive(piece));
    EXPECT_EQ(vxg.newPath, nullptr);

    EXPECT_TRUE(
        testing_support::wroteSvg(*doc, std::filesystem::path(RW_TEST_OUTPUT_DIR) / "join_append_without_merge.svg"));
}

TEST_F(AppendPathTest, WritesTheMergedJoinAsSvg) {
    makeTargetAndPiece();
    vx::geo::appendPath(target, piece, true, false);
    const auto file = std::filesystem::path(RW_TEST_OUTPUT_DIR) / "join_append_merge.svg";
    ASSERT_TRUE(testing_support::wroteSvg(*doc, file));
    const std::string svg = testing_support::svgOf(*doc);
    // The first cubic runs from (0, 0) through controls (0, 0) and (10, 0) to the merged anchor
    // (10, 1). The second leaves through the kept out-handle (13, 2) and the piece's in-handle
    // (17, 2) to (20, 2).
    EXPECT_NE(svg.find("d=\"M0 0 C0 0 10 0 10 1 C13 2 17 2 20 2\""), std::string::npos) << svg;
}

TEST_F(AppendPathTest, AveragingLeavesBothGivenAnchorsUnchangedAndAlwaysGivesASmoothAnchor) {
    ArtboardSegPoint a({0, 0}, {-1, 0}, {1, 1}, true);
    ArtboardSegPoint b({2, 2}, {2, 0}, {4, 2}, true);
    const ArtboardSegPoint aBefore = a, bBefore = b;
    // Averaging: p is the midpoint (1, 1), in is the midpoint of (-1, 0) and (2, 0), (0.5, 0), and
    // out is the midpoint of (1, 1) and (4, 2), (2.5, 1.5). The result is smooth although both
    // inputs are corners.
    EXPECT_EQ(vx::geo::averageSegPoints(&a, &b, true), ArtboardSegPoint({1, 1}, {0.5, 0}, {2.5, 1.5}, false));
    // Without averaging, the merged anchor keeps a's in-handle and b's out-handle around the same
    // midpoint.
    EXPECT_EQ(vx::geo::averageSegPoints(&a, &b, false), ArtboardSegPoint({1, 1}, {-1, 0}, {4, 2}, false));
    EXPECT_EQ(a, aBefore);
    EXPECT_EQ(b, bBefore);
    // A missing anchor has nothing to merge with.
    EXPECT_EQ(vx::geo::averageSegPoints(&a, nullptr, false), a);
    // Two null anchors yield a default-constructed anchor.
    EXPECT_EQ(vx::geo::averageSegPoints(nullptr, nullptr, false), ArtboardSegPoint());
}

TEST_F(AppendPathTest, ACrossoverOnATwoAnchorLineGivesFourAnchors) {
    ArtObject* target = line({{0, 0}, {10, 0}});
    // The crossover's first anchor lies on the target's end (10, 0), so merging counts it once: 2
    // + 3 - 1 = 4.
    ArtObject* crossover = line({{10, 0}, {20, 5}, {30, 5}});
    vx::geo::appendPath(target, crossover, true, false);
    EXPECT_EQ(pointsOf(target), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}, {20, 5}, {30, 5}}));
}

struct LimitCase {
    const char* name;
    int targetAnchors;
    int pieceAnchors;
    bool merge;
    bool joins;
};

class AppendPathLimitTest : public JoinTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(AppendPathLimitTest, JoinsUpTo32000AnchorsAndRefusesBeyondWithTheTargetAndPieceIntact) {
    const LimitCase& c = GetParam();
    // Both paths come from the fixture's `zigzag`, the second also given the target's last index,
    // `targetAnchors - 1`.
    ArtObject* target = path(zigzag(c.targetAnchors));
    ArtObject* piece = path(zigzag(c.pieceAnchors, c.targetAnchors - 1));
    vxg.refPath = target;
    vxg.newPath = piece;
    const auto targetBefore = anchorsOf(target);
    const auto pieceBefore = anchorsOf(piece);

    // A merged join gives target + piece - 1 anchors, and an unmerged one target + piece; anything
    // above 32000 is refused.
    EXPECT_EQ(vx::geo::tryAppendPath(target, piece, c.merge, false), c.joins);

    if (c.joins) {
        EXPECT_EQ(anchorsOf(target).size(), 32000u);
        EXPECT_FALSE(alive(piece));
        EXPECT_TRUE(alertLog().empty());
    } else {
        // On refusal exactly one error alert is logged. Both paths, their anchors, `newPath` and
        // the path count stay as before.
        EXPECT_EQ(alertLog(), std::vector<std::string>{"error: " + kTooManyPoints});
        EXPECT_EQ(anchorsOf(target), targetBefore);
        EXPECT_TRUE(alive(piece));
        EXPECT_EQ(anchorsOf(piece), pieceBefore);
        EXPECT_EQ(vxg.newPath, piece);
        EXPECT_EQ(doc->pathCount(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boundary, AppendPathLimitTest,
    testing::Values(LimitCase{"CrossoverOnto31998Merged", 31998, 3, true, true},     // 31997 + 3 = 32000
                    LimitCase{"CrossoverOnto31999Merged", 31999, 3, true, false},    // 31998 + 3 = 32001
                    LimitCase{"CrossoverOnto31997Unmerged", 31997, 3, false, true},  // 31997 + 3 = 32000
                    LimitCase{"CrossoverOnto31998Unmerged", 31998, 3, false, false},
                    // 32766 + 2 = 32768 wraps to a negative 16-bit count; the sum must not.
                    LimitCase{"SumPast16Bits", 32767, 2, true, false}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(AppendPathTest, TheSameHandleAsTargetAndPieceChangesNothing) {
    makeTargetAndPiece();
    const auto before = anchorsOf(target);
    // Joining a path to itself is refused silently: no change and no alert.
    vx::geo::appendPath(target, target, true, false);
    EXPECT_EQ(anchorsOf(target), before);
    EXPECT_TRUE(alive(target));
    EXPECT_EQ(vxg.refPath, target);
    EXPECT_TRUE(alertLog().empty());
}

TEST_F(AppendPathTest, NullRemovedEmptyOrNonPathArtChangesNothing) {
    makeTargetAndPiece();
    ArtObject* empty = path({});
    ArtObject* group = doc->addGroup();
    ArtObject* removed = line({{10, 0}, {15, 0}});
    doc->dispose(removed);
    const auto targetBefore = anchorsOf(target);
    const auto pieceBefore = anchorsOf(piece);

    // Every bad argument is tried both as target and as piece, with merge on and off, and none may
    // change, dispose of or alert anything.
    const std::vector<std::pair<ArtObject*, ArtObject*>> pairs = {{nullptr, piece}, {target, nullptr}, {empty, piece},
                                                                  {target, empty},  {group, piece},    {removed, piece},
                                                                  {target, removed}};
    for (const auto& [t, p] : pairs) {
        for (bool merge : {true, false}) vx::geo::appendPath(t, p, merge, false);
    }
    EXPECT_EQ(anchorsOf(target), targetBefore);
    EXPECT_EQ(anchorsOf(piece), pieceBefore);
    EXPECT_TRUE(anchorsOf(empty).empty());
    EXPECT_TRUE(alive(piece));
    EXPECT_TRUE(alive(empty));
    EXPECT_TRUE(alive(group));
    // `newPath` still names `piece`, so no failed call cleared a record handle.
    EXPECT_EQ(vxg.newPath, piece);
    EXPECT_TRUE(alertLog().empty());
}

TEST_F(AppendPathTest, TheHostsUndoOfTheInteractionBringsBothPathsBack) {
    makeTargetAndPiece();
    const auto targetBefore = anchorsOf(target);
    const auto pieceBefore = anchorsOf(piece);
    doc->beginInteraction();
    vx::geo::appendPath(target, piece, true, false);
    ASSERT_FALSE(alive(piece));
    // The host's undo restores the target's anchors and brings the disposed piece back with its
    // own anchors.
    doc->undoInteraction();
    doc->endInteraction();
    EXPECT_EQ(anchorsOf(target), targetBefore);
    EXPECT_TRUE(alive(piece));
    EXPECT_EQ(anchorsOf(piece), pieceBefore);
}

// --- The four routes of vx::geo::concat_path.

struct RouteCase {
    const char* name;
    std::int16_t route;
    // `aSurvives` and `bSurvives` tell which path holds the result. When both survive, the join
    // must have done nothing.
    bool aSurvives;  // which path holds the result; false with no change expected at all
    bool bSurvives;
    std::vector<ArtboardPoint> result;
};

class GeoConcatRouteTest : public JoinTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(GeoConcatRouteTest, JoinsTheEndsTheRouteNames) {
    const RouteCase& c = GetParam();
    // The paths do not touch, and merge is off below, so each route's result keeps all four
    // anchors and shows only the order.
    ArtObject* a = line({{0, 0}, {10, 0}});
    ArtObject* b = line({{20, 0}, {30, 0}});

    vx::geo::concat_path(a, b, c.route, false, false);

    EXPECT_EQ(alive(a), c.aSurvives);
    EXPECT_EQ(alive(b), c.bSurvives);
    if (c.aSurvives && c.bSurvives) {
        EXPECT_EQ(pointsOf(a), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}}));
        EXPECT_EQ(pointsOf(b), (std::vector<ArtboardPoint>{{20, 0}, {30, 0}}));
    } else {
        EXPECT_EQ(pointsOf(c.aSurvives ? a : b), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, GeoConcatRouteTest,
    testing::Values(RouteCase{"FirstToFirst", 1, true, false, {{10, 0}, {0, 0}, {20, 0}, {30, 0}}},
                    RouteCase{"BLastToAFirst", 2, false, true, {{20, 0}, {30, 0}, {0, 0}, {10, 0}}},
                    RouteCase{"LastToFirst", 3, true, false, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
                    RouteCase{"LastToLast", 4, true, false, {{0, 0}, {10, 0}, {30, 0}, {20, 0}}},
                    RouteCase{"NoRoute", 0, true, true, {}}, RouteCase{"UnknownRoute", 5, true, true, {}}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST_F(JoinTest, GeoConcatPassesMergeAndAverageThrough) {
    ArtObject* a =
        path({ArtboardSegPoint({0, 0}, {0, 0}, {0, 0}, true), ArtboardSegPoint({10, 0}, {8, 0}, {12, 0}, true)});
    ArtObject* b =
        path({ArtboardSegPoint({10, 2}, {8, 2}, {12, 2}, true), ArtboardSegPoint({20, 2}, {20, 2}, {20, 2}, true)});
    // Route 3 with merge and average: a's last anchor (10, 0) and b's first (10, 2) become (10,
    // 1), with in (8, 1) and out (12, 1) the midpoints of their handles, and smooth.
    vx::geo::concat_path(a, b, 3, true, true);
    ASSERT_EQ(anchorsOf(a).size(), 3u);
    EXPECT_EQ(anchorsOf(a)[1], ArtboardSegPoint({10, 1}, {8, 1}, {12, 1}, false));
}

TEST_F(JoinTest, GeoConcatRefusedForTheLimitLeavesAReversedPathAsItWas) {
    ArtObject* a = path(zigzag(31999));
    ArtObject* b = path(zigzag(3, 100));
    const auto aBefore = anchorsOf(a);
    // Route 1 reverses a before the append. The merged count 31999 + 3 - 1 = 32001 is refused, and
    // a must come back in its original order, not left reversed.
    vx::geo::concat_path(a, b, 1, true, false);  // 31998 + 3 anchors
    EXPECT_EQ(alertLog(), std::vector<std::string>{"error: " + kTooManyPoints});
    EXPECT_EQ(anchorsOf(a), aBefore);
    EXPECT_TRUE(alive(b));
}

// The midpoint of two far points is finite though their sum is not; nearer points keep the
// midpoint their sum gives, to the last bit.
TEST_F(JoinTest, TheMidpointOfFarPointsIsFinite) {
    struct Case {
        ArtboardPoint a, b, mid;
    };
    for (const Case& c :
         {Case{{1, 2}, {4, -6}, {2.5, -2}}, Case{{0.1, 0.2}, {0.7, 0.3}, {(0.1 + 0.7) / 2, 0.25}},
          Case{{kMax, -kMax}, {kMax, -kMax}, {kMax, -kMax}}, Case{{kMax, 1}, {kFar, 3}, {kMax / 2 + kFar / 2, 2}},
          Case{{kMax, -kFar}, {-kMax, -kFar}, {0, -kFar}}}) {
        // Exact equality is checked. The far cases must not overflow to infinity, and the near
        // ones must match the plain midpoint bit for bit.
        EXPECT_EQ(vx::geo::averagePoints(c.a, c.b), c.mid) << c.a.x << " " << c.b.x;
    }
}

// Two paths whose touching ends lie far out merge there, each handle midway between theirs.
TEST_F(JoinTest, EndsFarOutMergeMidwayAndThePieceJoinsOn) {
    ArtObject* target = line({{0, 0}, {kFar, -kFar}});
    // The piece starts on the target's end and its out-handle reaches (kMax, -kMax). Averaged with
    // the target's corner end, the merged out-handle lies at kFar / 2 + kMax / 2 on each axis.
    ArtObject* piece = path({ArtboardSegPoint({kFar, -kFar}, {kFar, -kFar}, {kMax, -kMax}, false),
                             ArtboardSegPoint({kMax, -kMax}, {kMax, -kMax}, {kMax, -kMax}, true)});
    EXPECT_TRUE(vx::geo::tryAppendPath(target, piece, true, true));
    ASSERT_EQ(anchorsOf(target).size(), 3u);
    const double out = kFar / 2 + kMax / 2;
    EXPECT_EQ(anchorsOf(target)[1], ArtboardSegPoint({kFar, -kFar}, {kFar, -kFar}, {out, -out}, false));
    EXPECT_EQ(anchorsOf(target)[2].p, ArtboardPoint(kMax, -kMax));
    EXPECT_FALSE(alive(piece));
    // The document must still be savable after the join, with no non-finite coordinate in it.
    EXPECT_TRUE(savable(*doc));
}

TEST_F(JoinTest, GeoConcatOfAPathWithItselfChangesNothing) {
    ArtObject* a = line({{0, 0}, {10, 0}, {10, 10}});
    const auto before = anchorsOf(a);
    // Every route, 1 to 4, is tried with a as both paths. None may reverse, merge or dispose of
    // it.
    for (std::int16_t route = 1; route <= 4; ++route) vx::geo::concat_path(a, a, route, true, false);
    EXPECT_EQ(anchorsOf(a), before);
    EXPECT_TRUE(alive(a));
}

}  // namespace
}  // namespace join_support
