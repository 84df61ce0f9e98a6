// The path joiner's batch operations over a small document: gathering the open paths, joining
// the selected ones with each other or with unselected ones, closing paths whose ends meet.
#include <gtest/gtest.h>

#include <filesystem>

#include "JoinFixture.h"
#include "SvgSupport.h"
#include "hdi/core/Art.h"
#include "vx/conc/BatchJoin.h"
#include "vx/conc/PathGathering.h"

namespace join_support {
namespace {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

// Clears the joiner's global lists `vPaths` and `vUPaths` on both sides of each test, so entries
// left by one test never reach the next.
class BatchJoinTest : public JoinTest {
protected:
    void SetUp() override {
        JoinTest::SetUp();
        vx::conc::vPaths.clear();
        vx::conc::vUPaths.clear();
    }
    // The lists are emptied before `JoinTest::TearDown` closes the document whose art their
    // entries point at.
    void TearDown() override {
        vx::conc::vPaths.clear();
        vx::conc::vUPaths.clear();
        JoinTest::TearDown();
    }
    // Returns its argument, so creating and selecting a path fit in one expression.
    ArtObject* selected(ArtObject* art) {
        doc->setSelected(art, true);
        return art;
    }
    ArtObject* into(ArtObject* group, std::initializer_list<ArtboardPoint> points, bool closed = false) {
        return doc->addPath(host::cornerAnchors(points), closed, group);
    }
};

// Only `p1`, `p2`, `p3` and `p9` qualify. The others are in a locked group, closed, single-anchor,
// locked, hidden, or on a hidden or locked layer. `p9` sits on the bottom layer, and `p1` went in
// before group `g`, so both lists come out bottom first.
TEST_F(BatchJoinTest, GathersOpenPathsOfVisibleUnlockedLayersAndGroupsBottomFirst) {
    host::LayerNode* bottom = doc->currentLayer();
    host::LayerNode* top = doc->addLayer("Top");
    ArtObject* t = top->group;
    // Within a group later art goes on top; the lists come out bottommost first.
    ArtObject* p1 = selected(into(t, {{0, 0}, {1, 0}}));
    ArtObject* g = doc->addGroup(t);
    ArtObject* p2 = into(g, {{0, 1}, {1, 1}});
    ArtObject* p3 = selected(into(g, {{0, 2}, {1, 2}}));
    ArtObject* lockedGroup = doc->addGroup(t);
    into(lockedGroup, {{0, 3}, {1, 3}});
    doc->setLocked(lockedGroup, true);
    into(t, {{0, 4}, {1, 4}, {1, 5}}, true);  // closed
    into(t, {{0, 6}});                        // one anchor, no segment
    doc->setLocked(into(t, {{0, 7}, {1, 7}}), true);
    doc->setHidden(into(t, {{0, 8}, {1, 8}}), true);
    ArtObject* p9 = into(bottom->group, {{0, 9}, {1, 9}});
    host::LayerNode* hidden = doc->addLayer("Hidden");
    into(hidden->group, {{0, 10}, {1, 10}});
    hidden->visible = false;
    host::LayerNode* locked = doc->addLayer("Locked");
    into(locked->group, {{0, 11}, {1, 11}});
    locked->locked = true;
    // A stale entry shows that gathering replaces the list rather than appending to it.
    vx::conc::vPaths = {nullptr};  // stale content is replaced

    vx::conc::getAllPaths();

    EXPECT_EQ(vx::conc::vPaths, (std::vector<ArtObject*>{p1, p3}));
    EXPECT_EQ(vx::conc::vUPaths, (std::vector<ArtObject*>{p9, p2}));
    // Gathering also leaves the match list empty.
    EXPECT_TRUE(vx::conc::vMatches.empty());
}

// Stale entries in both lists show that gathering with no open document still clears them.
TEST_F(BatchJoinTest, GatheringWithoutADocumentLeavesBothListsEmpty) {
    selected(line({{0, 0}, {1, 0}}));
    vx::conc::vPaths = {nullptr};
    vx::conc::vUPaths = {nullptr};
    app().closeDocument(doc);
    vx::conc::getAllPaths();
    EXPECT_TRUE(vx::conc::vPaths.empty());
    EXPECT_TRUE(vx::conc::vUPaths.empty());
}

// The selection order is middle, last, first, farAway. Middle grows at both ends: reversed piece
// "last" meets it at (20,10), and "first" at (10,0), giving four anchors from (30,10) back to
// (0,0).
TEST_F(BatchJoinTest, ConcatSelectedChainsTheSelectedPiecesInWhateverOrderAndDirection) {
    // Pieces of (0,0)-(10,0)-(20,10)-(30,10): the middle one, the last one reversed, the first.
    ArtObject* middle = selected(line({{10, 0}, {20, 10}}));
    ArtObject* last = selected(line({{30, 10}, {20, 10}}));
    ArtObject* first = selected(line({{0, 0}, {10, 0}}));
    ArtObject* farAway = selected(line({{100, 100}, {110, 100}}));
    // This path touches the chain's end at (30,10) but stays apart, because only selected paths
    // are joined here.
    ArtObject* unselected = line({{30, 10}, {40, 0}});

    vx::conc::concatSelectedPaths(kDistance, kVariance, kAlign);

    EXPECT_EQ(pointsOf(middle), (std::vector<ArtboardPoint>{{30, 10}, {20, 10}, {10, 0}, {0, 0}}));
    EXPECT_FALSE(alive(last));
    EXPECT_FALSE(alive(first));
    EXPECT_TRUE(middle->selected);
    // The last entry of the list is never taken up as a path to grow, so it is not reselected.
    EXPECT_EQ(pointsOf(farAway), (std::vector<ArtboardPoint>{{100, 100}, {110, 100}}));
    EXPECT_FALSE(farAway->selected);
    EXPECT_EQ(pointsOf(unselected), (std::vector<ArtboardPoint>{{30, 10}, {40, 0}}));
    EXPECT_FALSE(unselected->selected);
    EXPECT_TRUE(vx::conc::vPaths.empty());
    EXPECT_TRUE(vx::conc::vUPaths.empty());
}

// Lower and upper share both ends, (10,10) and (0,0). Joining them gives five anchors whose ends
// coincide, and closing drops the repeated end, leaving four.
TEST_F(BatchJoinTest, ConcatSelectedClosesTheJoinedPathWhenItsEndsMeet) {
    ArtObject* lower = selected(line({{0, 0}, {10, 0}, {10, 10}}));
    ArtObject* upper = selected(line({{10, 10}, {0, 10}, {0, 0}}));

    vx::conc::concatSelectedPaths(kDistance, kVariance, kAlign);

    EXPECT_FALSE(alive(upper));
    EXPECT_TRUE(lower->closed());
    EXPECT_EQ(pointsOf(lower), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(lower->selected);
    // Writes the result to the test output directory as an SVG file, so it can be looked at.
    EXPECT_TRUE(
        testing_support::wroteSvg(*doc, std::filesystem::path(RW_TEST_OUTPUT_DIR) / "conc_batch_closed_square.svg"));
}

// With one selected path there is nothing to join it to, and the touching unselected path is left
// whole.
TEST_F(BatchJoinTest, ConcatSelectedWithOneSelectedPathChangesNothing) {
    ArtObject* only = selected(line({{0, 0}, {10, 0}}));
    ArtObject* other = line({{10, 0}, {20, 0}});
    vx::conc::concatSelectedPaths(kDistance, kVariance, kAlign);
    EXPECT_EQ(pointsOf(only), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}}));
    EXPECT_TRUE(only->selected);
    EXPECT_TRUE(alive(other));
    EXPECT_TRUE(vx::conc::vPaths.empty());
}

// `grower` takes in `next` at (10,0), then `after` reversed at (20,10); `apart` is too far from
// any end to join.
TEST_F(BatchJoinTest, AssimLetsTheSelectedPathAbsorbTouchingUnselectedOnes) {
    ArtObject* grower = selected(line({{0, 0}, {10, 0}}));
    ArtObject* next = line({{10, 0}, {20, 10}});
    ArtObject* after = line({{30, 10}, {20, 10}});
    ArtObject* apart = line({{100, 0}, {110, 0}});

    vx::conc::assimSelectedPaths(kDistance, kVariance, kAlign);

    EXPECT_EQ(pointsOf(grower), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}, {20, 10}, {30, 10}}));
    EXPECT_FALSE(alive(next));
    EXPECT_FALSE(alive(after));
    EXPECT_EQ(pointsOf(apart), (std::vector<ArtboardPoint>{{100, 0}, {110, 0}}));
    EXPECT_TRUE(grower->selected);
    EXPECT_FALSE(vxg.tooManyPoints);
    EXPECT_TRUE(vx::conc::vPaths.empty());
    EXPECT_TRUE(vx::conc::vUPaths.empty());
}

// One boundary case: the anchor counts of the two paths, and whether the pair is flagged, alerted
// or joined.
struct AssimLimitCase {
    const char* name;
    int anchorsOfSelected;
    int anchorsOfOther;  // continues the selected path's zigzag from its last end
    bool flagged;        // passed over by the segment-count check
    bool alerted;        // refused by the join's own anchor count
    bool joins;
};

class AssimLimitTest : public BatchJoinTest, public testing::WithParamInterface<AssimLimitCase> {};

// The batch check adds segment counts (anchors - 1), the join counts anchors: a pair whose
// segments sum to exactly 32000 passes the first and is refused by the second.
TEST_P(AssimLimitTest, PassesOverPairsPastTheLimit) {
    const AssimLimitCase& c = GetParam();
    ArtObject* a = selected(path(zigzag(c.anchorsOfSelected)));
    // The zigzag resumes at index `anchorsOfSelected - 1`, so `b`'s first anchor lies exactly on
    // `a`'s last, and a join shares that anchor.
    ArtObject* b = path(zigzag(c.anchorsOfOther, c.anchorsOfSelected - 1));
    // A copy of `a`'s anchors, to prove a refused join leaves `a` untouched.
    const auto aBefore = anchorsOf(a);

    vx::conc::assimSelectedPaths(kDistance, kVariance, kAlign);

    EXPECT_EQ(vxg.tooManyPoints, c.flagged);
    EXPECT_EQ(alertLog(),
              c.alerted ? std::vector<std::string>{"error: " + kTooManyPoints} : std::vector<std::string>{});
    EXPECT_EQ(alive(b), !c.joins);
    // For 16000 and 16001 anchors: 15999 + 16000 = 31999 segments pass the check, and the join
    // holds 16000 + 16001 - 1 = 32000 anchors. With 16002 the join would hold 32001 and is refused
    // with an alert.
    if (c.joins) EXPECT_EQ(anchorsOf(a).size(), static_cast<std::size_t>(c.anchorsOfSelected + c.anchorsOfOther - 1));
    else EXPECT_EQ(anchorsOf(a), aBefore);
}

INSTANTIATE_TEST_SUITE_P(Boundary, AssimLimitTest,
                         testing::Values(AssimLimitCase{"SegmentsSumTo31999", 16000, 16001, false, false, true},
                                         AssimLimitCase{"SegmentsSumTo32000", 16000, 16002, false, true, false},
                                         AssimLimitCase{"SegmentsSumTo32001", 16000, 16003, true, false, false}),
                         [](const testing::TestParamInfo<AssimLimitCase>& info) {
                             // The case name becomes the test name.
                             return std::string(info.param.name);
                         });

// --- Closing a path whose ends meet.

struct CloseCase {
    const char* name;
    std::vector<ArtboardPoint> points;
    // Whether the path is made closed before `closeClosePath` is called.
    bool closedBefore;
    bool closes;
};

class CloseClosePathTest : public BatchJoinTest, public testing::WithParamInterface<CloseCase> {};

// On closing, the last anchor is merged into the first and dropped. The anchors between them must
// stay as they were, so the comparison starts at index 1.
TEST_P(CloseClosePathTest, ClosesOnlyAnOpenPathWhoseEndsMeetWithoutTooSharpATurn) {
    const CloseCase& c = GetParam();
    ArtObject* art = path(host::cornerAnchors(c.points), c.closedBefore);
    const auto before = anchorsOf(art);

    vx::conc::closeClosePath(art, kDistance, kVariance, kAlign);

    if (c.closes) {
        EXPECT_TRUE(art->closed());
        ASSERT_EQ(anchorsOf(art).size(), before.size() - 1);
        EXPECT_EQ(std::vector<ArtboardSegPoint>(anchorsOf(art).begin() + 1, anchorsOf(art).end()),
                  std::vector<ArtboardSegPoint>(before.begin() + 1, before.end() - 1));
    } else {
        EXPECT_EQ(art->closed(), c.closedBefore);
        EXPECT_EQ(anchorsOf(art), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CloseClosePathTest,
    testing::Values(CloseCase{"EndsMeet", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.3, 0.2}}, false, true},
                    // The end test is strict in each coordinate.
                    CloseCase{"EndsHalfAPointApart", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.5, 0}}, false, false},
                    // Arriving at about 135 degrees against leaving at 0.
                    CloseCase{"TurnTooSharp", {{0, 0}, {10, 0}, {10, 10}, {0.1, -0.1}}, false, false},
                    CloseCase{"AlreadyClosed", {{0, 0}, {10, 0}, {10, 10}, {0, 0.1}}, true, false},
                    // Its one anchor is both ends; merging it with itself would leave nothing.
                    CloseCase{"OneAnchor", {{0, 0}}, false, false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Four anchors become three. The merged point is the midpoint of (0,0) and (0.2,0), which is
// (0.1,0); its in-handle (-2.8,0) comes from the last anchor and its out-handle (3,0) from the
// first, and the merged anchor is smooth.
TEST_F(BatchJoinTest, ClosingMergesTheEndsIntoOneSmoothAnchorWithTheOuterHandles) {
    ArtObject* art = path(
        {ArtboardSegPoint({0, 0}, {0, 0}, {3, 0}, true), ArtboardSegPoint({10, 0}, {10, 0}, {10, 0}, true),
         ArtboardSegPoint({10, 10}, {10, 10}, {10, 10}, true), ArtboardSegPoint({0.2, 0}, {-2.8, 0}, {0.2, 0}, true)});
    vx::conc::closeClosePath(art, kDistance, kVariance, kAlign);
    ASSERT_TRUE(art->closed());
    ASSERT_EQ(anchorsOf(art).size(), 3u);
    const ArtboardSegPoint& merged = anchorsOf(art)[0];
    EXPECT_POINT_NEAR(merged.p, ArtboardPoint(0.1, 0));
    EXPECT_POINT_NEAR(merged.in, ArtboardPoint(-2.8, 0));
    EXPECT_POINT_NEAR(merged.out, ArtboardPoint(3, 0));
    EXPECT_FALSE(merged.corner);
}

// The ends meet far out, and the merged anchor's in-handle reaches back across the plane: aligned,
// it would lie beyond the largest number. The host refuses it, and the path stays open and whole.
TEST_F(BatchJoinTest, AClosingTheHostRefusesLeavesThePathOpenAndWhole) {
    ArtObject* art = path({ArtboardSegPoint({kFar, 0}, {kFar, 0}, {kMax, 0}, false),
                           ArtboardSegPoint({kMax, 50}, {kMax, 50}, {kMax, 50}, true),
                           ArtboardSegPoint({kFar, 0.2}, {-kFar, 0.2}, {kFar, 0.2}, false)});
    const auto before = anchorsOf(art);
    vx::conc::closeClosePath(art, kDistance, kVariance, kAlign);
    EXPECT_FALSE(art->closed());
    // The anchors must match the copy taken before the call exactly, so a refused closing leaves
    // no partial change behind.
    EXPECT_EQ(anchorsOf(art), before);
    // The document must still write to text and read back, so the refusal left no coordinate the
    // file format rejects.
    EXPECT_TRUE(savable(*doc));
}

// A null pointer and a path with no anchors are both passed through without effect.
TEST_F(BatchJoinTest, ClosingNullOrEmptyArtDoesNothing) {
    ArtObject* empty = path({});
    vx::conc::closeClosePath(nullptr, kDistance, kVariance, kAlign);
    vx::conc::closeClosePath(empty, kDistance, kVariance, kAlign);
    EXPECT_TRUE(anchorsOf(empty).empty());
    EXPECT_FALSE(empty->closed());
}

// --- The alignment check on the first selected path.

TEST_F(BatchJoinTest, TestmeAlignsTheSecondAnchorOfTheFirstSelectedPathAndKeepsTheLists) {
    // The out-handle is 5 points from (10,0) at 2 degrees, and the in-handle lies 5 points behind
    // at (5,0). That is a 2-degree bend, within twice the 1-degree tolerance.
    const ArtboardPoint out = ArtboardPoint(10, 0) + ArtboardPoint().move(5, Angle(2.0, Angle::DegreesUnits));
    ArtObject* art =
        selected(path({ArtboardSegPoint({0, 0}, {0, 0}, {0, 0}, true), ArtboardSegPoint({10, 0}, {5, 0}, out, true),
                       ArtboardSegPoint({20, 0}, {20, 0}, {20, 0}, true)}));
    vxg.alignTolerance = 1.0;

    vx::conc::testme();

    const ArtboardSegPoint& second = anchorsOf(art)[1];
    // After alignment, the in-handle-to-anchor and anchor-to-out-handle directions agree, and both
    // handle lengths stay 5.
    EXPECT_TRUE((second.in ^ second.p).equalWithinTol(second.p ^ second.out, Angle(1e-9)));
    EXPECT_NEAR(second.in | second.p, 5.0, 1e-9);
    EXPECT_NEAR(second.p | second.out, 5.0, 1e-9);
    // The check gathers the selection into `vPaths` and leaves it there.
    EXPECT_EQ(vx::conc::vPaths, std::vector<ArtObject*>{art});

    vxg.alignTolerance = 0.5;  // the same bend now exceeds twice the tolerance
    ArtObject* other =
        selected(path({ArtboardSegPoint({0, 0}, {0, 0}, {0, 0}, true), ArtboardSegPoint({10, 0}, {5, 0}, out, true)}));
    // Deselecting `art` makes `other` the first selected path, so the second check acts on it.
    doc->setSelected(art, false);
    vx::conc::testme();
    // With tolerance 0.5, the 2-degree bend exceeds 1 degree, so both handles stay exactly where
    // they were.
    EXPECT_EQ(anchorsOf(other)[1].in, ArtboardPoint(5, 0));
    EXPECT_EQ(anchorsOf(other)[1].out, out);
}

}  // namespace
}  // namespace join_support
