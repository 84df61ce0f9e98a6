/*
 * Checks what the host's hit testing reports through the HitData and Document wrappers: which art
 * was hit, the hit type, the segment index, the t value and the point. Each test builds paths in
 * the fixture's document and probes points with at(). The cases cover anchors at path ends, the
 * nearest point on a curve, tolerance under zoom, stacking order with hidden and locked art and a
 * hidden layer, handles of selected paths, fills, and hits limited to one art.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HostFixture.h"
#include "hdi/core/Art.h"
#include "hdi/core/Bezier.h"
#include "hdi/core/Document.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Illustrator.h"

using namespace hdi::core;

namespace {

class HitTestTest : public testing_support::HostTest {
protected:
    // By default at() asks for anchors or segments within 6 over all art. The final true makes the
    // tolerance count in view pixels, so at zoom 2 it reaches 3 points.
    HitData at(ArtboardPoint p, HitRequest request = SegPointOrSegmentHitRequest, double tol = 6.0,
               const Art* only = nullptr) {
        return HitData(only, p, request, tol, true);
    }
};

TEST_F(HitTestTest, AnchorHitsReportTheSegmentAndTOfEachEnd) {
    ArtObject* open = line({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    ArtObject* closed = line({{100, 0}, {110, 0}, {110, 10}}, true);
    struct Case {
        ArtboardPoint p;
        ArtObject* art;
        std::int16_t seg;
        double t;
    };
    // The ends of an open path report t 0.0001 and 0.9999 rather than 0 and 1, while every anchor
    // of a closed path reports t 0 on the segment leaving it.
    const Case cases[] = {
        {{0, 1}, open, 0, 0.0001},    // first end
        {{10, 1}, open, 1, 0.0},      // middle anchor: the segment leaving it
        {{30, -1}, open, 2, 0.9999},  // last end: the last segment
        {{100, 1}, closed, 0, 0.0},   // every anchor of a closed path has t 0
        {{110.5, 10}, closed, 2, 0.0},
    };
    for (const auto& c : cases) {
        const HitData hit = at(c.p);
        ASSERT_TRUE(hit.hit());
        EXPECT_EQ(hit.hitType(), SegPointHitType);
        EXPECT_EQ(hit.art()->aiArtHandle(), c.art);
        EXPECT_EQ(hit.segIndex(), c.seg) << c.p.x;
        EXPECT_EQ(hit.tValue(), c.t) << c.p.x;
        // When t is over 0.5 the anchor hit is the end of its segment, so the anchor index is seg
        // + 1. For example, (30, -1) gives seg 2 and t 0.9999, so anchor 3 at (30, 0).
        EXPECT_EQ(hit.point(), c.art->segs()[static_cast<std::size_t>(c.seg + (c.t > 0.5 ? 1 : 0))].p);
    }
}

TEST_F(HitTestTest, SegmentHitGivesTheNearestPointOnTheCurve) {
    // The handle length of a quarter circle of radius 36 drawn as one cubic segment.
    constexpr double kHandle = 0.5522847498307935 * 36;
    ArtObject* arc = doc->addPath({ArtboardSegPoint({0, 0}, {0, 0}, {kHandle, 0}, false),
                                   ArtboardSegPoint({36, -36}, {36, -36 + kHandle}, {36, -36}, false)});
    // A point 3 points outside the arc's middle, on the ray from its centre (0, -36).
    const double s = std::sqrt(0.5);
    // This point lies 39 from the centre at 45 degrees, so the nearest point on the arc is its
    // middle (t 0.5 by symmetry). It is 3 away, inside the tolerance of 6.
    const ArtboardPoint outside(39 * s, -36 + 39 * s);
    const HitData hit = at(outside);
    ASSERT_EQ(hit.hitType(), SegmentHitType);
    EXPECT_EQ(hit.art()->aiArtHandle(), arc);
    EXPECT_EQ(hit.segIndex(), 0);
    EXPECT_NEAR(hit.tValue(), 0.5, 1e-6);
    EXPECT_NEAR(hit.point() | ArtboardPoint(0, -36), 36, 0.01);
    EXPECT_NEAR(hit.point() | outside, 3, 0.01);

    // Against a brute-force search along another segment.
    const Bezier bez({0, 0}, {30, -40}, {60, 40}, {90, 0});
    // This path is bez shifted by 100 in y, which is why the samples below are offset the same
    // way.
    doc->addPath({ArtboardSegPoint({0, 100}, {0, 100}, {30, 60}, false),
                  ArtboardSegPoint({90, 100}, {60, 140}, {90, 100}, false)});
    const ArtboardPoint p(47, 101.5);
    double best = 1e9;
    // The loop samples 100001 values of t; the hit's distance must match the closest sample to
    // within 1e-6.
    for (int i = 0; i <= 100000; ++i) best = std::fmin(best, bez.pointAt(i / 100000.0).offset(0, 100) | p);
    const HitData h2 = at(p);
    ASSERT_EQ(h2.hitType(), SegmentHitType);
    EXPECT_NEAR(h2.point() | p, best, 1e-6);
}

TEST_F(HitTestTest, ToleranceIsInViewPixels) {
    line({{0, 0}, {100, 0}});
    EXPECT_TRUE(at({50, 5.9}).hit());
    EXPECT_FALSE(at({50, 6.1}).hit());
    // Raising the zoom shrinks the reach in points, so 3.1 misses where 5.9 hit before.
    doc->zoom = 2.0;  // 6 pixels are 3 points
    EXPECT_FALSE(at({50, 3.1}).hit());
    EXPECT_TRUE(at({50, 2.9}).hit());
    // The same in points when asked.
    EXPECT_TRUE(HitData(nullptr, {50, 5.9}, SegPointOrSegmentHitRequest, 6.0, false).hit());
}

TEST_F(HitTestTest, TopmostFirstAnchorsBeforeSegmentsHiddenNeverLockedYes) {
    ArtObject* lower = line({{0, 0}, {100, 0}});
    ArtObject* upper = line({{50, -50}, {50, 50}});
    EXPECT_EQ(at({50, 0}).art()->aiArtHandle(), upper);
    EXPECT_EQ(at({50, 0}).hitType(), SegmentHitType);
    // The lower path's segment is 1 away here, yet its anchor at (100, 0), about 1.4 away, is what
    // gets reported.
    EXPECT_EQ(at({99, 1}).hitType(), SegPointHitType);  // anchor within reach beats the segment
    doc->setHidden(upper, true);
    EXPECT_EQ(at({50, 0}).art()->aiArtHandle(), lower);
    doc->setLocked(lower, true);
    // Locking does not stop a path from being hit.
    EXPECT_EQ(at({50, 0}).art()->aiArtHandle(), lower);
    doc->currentLayer()->visible = false;
    const HitData miss = at({50, 0});
    EXPECT_FALSE(miss.hit());
    // A miss is still not empty, and it carries the tested point.
    EXPECT_FALSE(miss.isEmpty());
    EXPECT_EQ(miss.point(), ArtboardPoint(50, 0));  // the tested point when nothing is hit
    EXPECT_EQ(miss.art(), nullptr);
}

TEST_F(HitTestTest, HandlesOfSelectedPathsAndFills) {
    ArtObject* curve = doc->addPath(
        {ArtboardSegPoint({0, 0}, {0, 0}, {20, -20}, false), ArtboardSegPoint({100, 0}, {80, -20}, {100, 0}, false)});
    // Handles can be hit only once their path is selected.
    EXPECT_NE(at({20, -20}, AllButGuidesHitRequest, 2).hitType(), OutHandleHitType);
    Art(curve).select();
    const HitData handle = at({20, -20}, AllButGuidesHitRequest, 2);
    EXPECT_EQ(handle.hitType(), OutHandleHitType);
    EXPECT_EQ(handle.point(), ArtboardPoint(20, -20));
    EXPECT_EQ(at({80, -20}, AllButGuidesHitRequest, 2).hitType(), InHandleHitType);

    ArtObject* square = line({{200, 0}, {300, 0}, {300, 100}, {200, 100}}, true);
    PathStyle filled = square->style();
    filled.fillVisible = true;
    filled.fill.color = ArtColor(0.5);
    doc->setStyle(square, filled);
    const HitData fill = at({250, 50}, AllButGuidesHitRequest, 2);
    EXPECT_EQ(fill.hitType(), FillHitType);
    EXPECT_EQ(fill.point(), ArtboardPoint(250, 50));
    // A request without fills misses the square's interior, which lies 50 from every edge.
    EXPECT_FALSE(at({250, 50}, SegPointOrSegmentHitRequest, 2).hit());
}

TEST_F(HitTestTest, HitOnOneArtAloneAndCopiesShareTheResult) {
    ArtObject* lower = line({{0, 0}, {100, 0}});
    line({{0, 0}, {100, 0}});
    Art only(lower);
    // Limiting the test to lower finds it even though an identical path lies on top of it.
    HitData hit = at({40, 1}, SegPointOrSegmentHitRequest, 2.0, &only);
    HitData copy;
    EXPECT_TRUE(copy.isEmpty());
    // The copy answers with the original's result.
    copy = hit;
    EXPECT_EQ(copy.art()->aiArtHandle(), lower);
    EXPECT_EQ(copy.point(), ArtboardPoint(40, 0));
    EXPECT_NEAR(copy.tValue(), 0.4, 1e-12);

    auto found = Illustrator::instance()->currentDocument()->artAtPoint({40, 1}, SegPointOrSegmentHitRequest);
    ASSERT_EQ(found.size(), 2u);
    // artAtPoint lists the topmost art first, so lower, added first, comes second.
    EXPECT_EQ(found[1]->aiArtHandle(), lower);
    EXPECT_TRUE(Illustrator::instance()->currentDocument()->artAtPoint({40, 9}, SegPointOrSegmentHitRequest).empty());
}

}  // namespace
