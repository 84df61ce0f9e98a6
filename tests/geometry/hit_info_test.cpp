/*
 * Checks the mouse-down analysis `vx::geo::getHitInfo` and the path and angle helpers beside it,
 * against a fixture document and the shared `vxg` record. Each analysis test first sets
 * `startHitData` and `hitPoint` on the record, since the analysis reads both. It then calls
 * `getHitInfo` and reads back `refPath`, `refPathPlace`, `workAngle` and `hitTangentAngle`. Fields
 * left over from earlier cases carry into later ones unless a test resets `vxg`. The remaining
 * tests call `isEditablePath`, `safelyDisposeArt`, the anchor and reversal helpers and the tangent
 * helpers directly on small paths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryFixture.h"
#include "hdi/core/Art.h"
#include "hdi/core/HitData.h"
#include "vx/geo/HitInfo.h"
#include "vx/geo/PathAngles.h"
#include "vx/geo/PathHelpers.h"
#include "vxGlobals.h"

using namespace hdi::core;

namespace {

using vx::geo::kAtFirstEnd;
using vx::geo::kAtLastEnd;
using vx::geo::kElsewhereOnPath;
using vx::geo::kNoReferencePath;
using vx::geo::kSinglePointPath;

class HitInfoTest : public geometry_support::GeometryTest {
protected:
    // What the mouse-down does before the analysis: the hit test and its point.
    void mouseDownAt(ArtboardPoint p, HitRequest request = SegPointOrSegmentHitRequest, double tol = 6.0) {
        // Runs a real hit test at p, so `startHitData` gets the hit type, art and point the
        // document gives for that request and tolerance.
        vxg.startHitData = HitData(nullptr, p, request, tol);
        // The hit's own point, which may lie on an anchor or segment rather than at p, becomes
        // both `hitPoint` and `dragStartPoint`. The end test in `getHitInfo` reads `hitPoint`, so
        // it must be set before the call.
        vxg.hitPoint = vxg.dragStartPoint = vxg.startHitData.point();
        vx::geo::getHitInfo();
    }
    // Degrees are used so the expected directions (0, 90) read as written; up on the artboard is
    // negative y, so a segment from (100, 0) to (100, -100) runs at 90.
    double workDegrees() const { return vxg.workAngle.asDegrees(); }
};

TEST_F(HitInfoTest, WhereOnThePathTheDragBegan) {
    // An open path running right, then up.
    ArtObject* open = line({{0, 0}, {100, 0}, {100, -100}});
    // The trailing true closes the path. A closed path has no ends, so even a hit on its anchor 0
    // is `kElsewhereOnPath`.
    ArtObject* closed = line({{300, 0}, {400, 0}, {400, 100}}, true);
    struct Case {
        const char* what;
        ArtboardPoint at;
        HitRequest request;
        ArtObject* path;
        std::int16_t place;
        double degrees;
    };
    // At (100, -99) the hit lands on the last anchor (100, -100), whose incoming segment rises,
    // giving 90. At (100, 2) the middle anchor gives the direction of the segment leaving it, also
    // 90, not the 0 of the one arriving.
    const Case cases[] = {
        {"anchor at the first end", {1, 1}, SegPointOrSegmentHitRequest, open, kAtFirstEnd, 0},
        {"anchor at the last end, arriving upward", {100, -99}, SegPointOrSegmentHitRequest, open, kAtLastEnd, 90},
        {"middle anchor: the tangent leaving it", {100, 2}, SegPointOrSegmentHitRequest, open, kElsewhereOnPath, 90},
        {"segment", {50, 1}, SegPointOrSegmentHitRequest, open, kElsewhereOnPath, 0},
        {"closed path, even at anchor 0", {300, 0}, SegPointOrSegmentHitRequest, closed, kElsewhereOnPath, 0},
    };
    for (const auto& c : cases) {
        // A fresh record per case, so no `refPath` or angle from the previous case survives into
        // this one.
        vxg = vxGlobals();
        mouseDownAt(c.at, c.request);
        EXPECT_EQ(vxg.refPath, c.path) << c.what;
        EXPECT_EQ(vxg.refPathPlace, c.place) << c.what;
        EXPECT_NEAR(workDegrees(), c.degrees, 1e-9) << c.what;
        // For a hit on a path with two or more anchors, the tangent angle is kept equal to the
        // working angle.
        EXPECT_EQ(vxg.hitTangentAngle, vxg.workAngle) << c.what;
    }
}

TEST_F(HitInfoTest, EndsCountWithinHalfAPointInEachCoordinate) {
    // Segment hits on a diagonal, at the hit point's offset from the end anchor.
    ArtObject* diagonal = line({{0, 0}, {100, 100}});
    struct Case {
        double offset;
        std::int16_t place;
    };
    // On the diagonal, an offset of 0.4 puts `hitPoint` 0.4 from (0, 0) in x and in y, inside half
    // a point, giving `kAtFirstEnd`. At 0.5 both coordinates are 0.5 off, which fails the strict
    // test.
    const Case fromFirst[] = {{0.4, kAtFirstEnd}, {0.5, kElsewhereOnPath}};
    for (const auto& c : fromFirst) {
        // A `SegmentHitRequest` with tolerance 0.1 keeps the hit on the segment instead of
        // snapping it onto the end anchor, so `hitPoint` keeps the offset.
        mouseDownAt({c.offset, c.offset}, SegmentHitRequest, 0.1);
        EXPECT_EQ(vxg.refPath, diagonal);
        EXPECT_EQ(vxg.refPathPlace, c.place) << c.offset;
    }
    const Case fromLast[] = {{0.4, kAtLastEnd}, {0.5, kElsewhereOnPath}};
    for (const auto& c : fromLast) {
        mouseDownAt({100 - c.offset, 100 - c.offset}, SegmentHitRequest, 0.1);
        EXPECT_EQ(vxg.refPathPlace, c.place) << c.offset;
    }
    // Both ends within reach: the first end wins.
    line({{500, 0}, {520, -20}, {500.3, 0.2}});
    mouseDownAt({500.1, 0.1}, SegPointHitRequest, 1.0);
    EXPECT_EQ(vxg.refPathPlace, kAtFirstEnd);
}

// The end test reads hitPoint, not the hit's own point, and wants both coordinates strictly
// within half a point: 0.5 in either one is too far.
TEST_F(HitInfoTest, TheEndTestReadsHitPointAndBothOfItsCoordinates) {
    ArtObject* track = line({{0, 0}, {100, 0}});
    struct Case {
        ArtboardPoint hitPoint;
        std::int16_t place;
    };
    // (0, -0.5) fails on y alone, since |-0.5| is not below 0.5. (100.49, 0) passes because 0.49
    // is.
    const Case cases[] = {
        {{0.4, 0.4}, kAtFirstEnd},      {{-0.4, -0.49}, kAtFirstEnd},   {{0.4, 0.5}, kElsewhereOnPath},
        {{0.5, 0.4}, kElsewhereOnPath}, {{0, -0.5}, kElsewhereOnPath},  {{99.6, -0.4}, kAtLastEnd},
        {{100.49, 0}, kAtLastEnd},      {{100, 0.5}, kElsewhereOnPath}, {{99.5, 0}, kElsewhereOnPath},
    };
    for (const Case& c : cases) {
        // The hit itself is always the same segment hit at (50, 0). Only `hitPoint` varies, which
        // isolates the end test from the hit.
        vxg.startHitData = HitData(nullptr, {50, 0}, SegPointOrSegmentHitRequest, 6.0);
        ASSERT_EQ(vxg.startHitData.hitType(), SegmentHitType);
        vxg.hitPoint = c.hitPoint;
        vx::geo::getHitInfo();
        EXPECT_EQ(vxg.refPath, track);
        EXPECT_EQ(vxg.refPathPlace, c.place) << "(" << c.hitPoint.x << ", " << c.hitPoint.y << ")";
    }
}

TEST_F(HitInfoTest, SinglePointPathKeepsTheAngles) {
    ArtObject* dot = line({{50, 50}});
    // Angles are preset to 0.7 so the test can see that a single-point path leaves both untouched;
    // such a path has no direction.
    vxg.workAngle = vxg.hitTangentAngle = Angle(0.7);
    mouseDownAt({50, 51});
    EXPECT_EQ(vxg.refPath, dot);
    EXPECT_EQ(vxg.refPathPlace, kSinglePointPath);
    EXPECT_EQ(vxg.workAngle.asRadians(), 0.7);
    EXPECT_EQ(vxg.hitTangentAngle.asRadians(), 0.7);
}

TEST_F(HitInfoTest, NothingHitEmptyHitAndOtherHitTypes) {
    ArtObject* path = line({{0, 0}, {100, 0}});
    vxg.workAngle = vxg.hitTangentAngle = Angle(0.7);
    vxg.refPath = path;
    // Nothing is hit at (50, 50). `refPath` clears and `workAngle` drops to 0, but
    // `hitTangentAngle` keeps 0.7, and no alert is raised.
    mouseDownAt({50, 50});
    EXPECT_EQ(vxg.refPath, nullptr);
    EXPECT_EQ(vxg.refPathPlace, kNoReferencePath);
    EXPECT_EQ(vxg.workAngle.asRadians(), 0.0);
    EXPECT_EQ(vxg.hitTangentAngle.asRadians(), 0.7);
    EXPECT_TRUE(app().alerts().empty());

    vxg.refPath = path;
    vxg.refPathPlace = kAtLastEnd;
    // A default `HitData` is empty. The analysis resets the reference path and raises the alert
    // checked below.
    vxg.startHitData = HitData();
    vx::geo::getHitInfo();
    EXPECT_EQ(vxg.refPath, nullptr);
    EXPECT_EQ(vxg.refPathPlace, kNoReferencePath);
    ASSERT_EQ(app().alerts().size(), 1u);
    EXPECT_EQ(app().alerts()[0].text, "startHitData is empty");

    // A handle hit changes nothing.
    ArtObject* curve = doc->addPath({ArtboardSegPoint({0, 200}, {0, 200}, {30, 170}, false),
                                     ArtboardSegPoint({100, 200}, {100, 200}, {100, 200}, false)});
    Art(curve).select();
    vxg.refPath = path;
    vxg.refPathPlace = kAtLastEnd;
    vxg.workAngle = Angle(0.3);
    // A hit on the out-handle at (30, 170) leaves `refPath`, `refPathPlace` and `workAngle` as
    // preset, so the earlier reference survives a handle drag.
    vxg.startHitData = HitData(nullptr, {30, 170}, AllButGuidesHitRequest, 2.0);
    ASSERT_EQ(vxg.startHitData.hitType(), OutHandleHitType);
    vx::geo::getHitInfo();
    EXPECT_EQ(vxg.refPath, path);
    EXPECT_EQ(vxg.refPathPlace, kAtLastEnd);
    EXPECT_EQ(vxg.workAngle.asRadians(), 0.3);
}

TEST_F(HitInfoTest, LockedAndHiddenArtIsStillAnalysedButNotEditable) {
    ArtObject* locked = line({{0, 0}, {100, 0}});
    doc->setLocked(locked, true);
    // Locked art still becomes the reference path; being locked only matters to `isEditablePath`.
    mouseDownAt({50, 0});
    EXPECT_EQ(vxg.refPath, locked);
    EXPECT_EQ(vxg.refPathPlace, kElsewhereOnPath);

    ArtObject* plain = line({{0, 10}, {100, 10}});
    ArtObject* hidden = line({{0, 20}, {100, 20}});
    doc->setHidden(hidden, true);
    ArtObject* group = doc->addGroup();
    doc->addPath(host::cornerAnchors({{0, 30}, {1, 30}}), false, group);
    ArtObject* inLockedLayer = line({{0, 40}, {100, 40}});
    ArtObject* empty = line({});
    doc->addLayer("Locked")->locked = true;
    doc->setCurrentLayer(doc->layers().back().get());
    struct Case {
        const char* what;
        ArtObject* art;
        bool editable;
    };
    // A group, a null pointer and an empty path are each refused, as are a locked or hidden path;
    // only the plain path with anchors passes.
    const Case cases[] = {{"plain path", plain, true}, {"locked path", locked, false}, {"hidden path", hidden, false},
                          {"group", group, false},     {"null", nullptr, false},       {"empty path", empty, false}};
    for (const auto& c : cases) EXPECT_EQ(vx::geo::isEditablePath(c.art), c.editable) << c.what;
    // The path created before the layer was added is expected to be refused once the last layer is
    // locked, and not for any lock of its own.
    doc->layers().back()->locked = true;
    EXPECT_FALSE(vx::geo::isEditablePath(inLockedLayer));  // locked through its layer
}

TEST_F(HitInfoTest, SafeDisposeClearsEveryHandleOfTheRecord) {
    ArtObject* piece = line({{0, 0}, {10, 0}});
    ArtObject* other = line({{0, 10}, {10, 10}});
    // Two record handles name the same art. Disposal must clear each of them, while `newPath2`,
    // naming other art, stays.
    vxg.refPath = vxg.newPath = piece;
    vxg.newPath2 = other;
    vx::geo::safelyDisposeArt(piece);
    EXPECT_EQ(vxg.refPath, nullptr);
    EXPECT_EQ(vxg.newPath, nullptr);
    EXPECT_EQ(vxg.newPath2, other);
    EXPECT_FALSE(host::isLiveArt(piece));
    EXPECT_TRUE(app().alerts().empty());

    // Disposing art that has already gone: the handles are cleared and the user is told.
    vxg.newPath = piece;
    // `piece` is already gone. The handle is still cleared, and the failure is reported through
    // one alert with the fixed text below.
    vx::geo::safelyDisposeArt(piece);
    EXPECT_EQ(vxg.newPath, nullptr);
    ASSERT_EQ(app().alerts().size(), 1u);
    EXPECT_EQ(app().alerts()[0].text, "An Art object from AIArtHandle could not be deleted.");
}

TEST_F(HitInfoTest, PathHelpers) {
    const ArtboardSegPoint a({0, 0}, {0, 0}, {10, -10}, false);
    const ArtboardSegPoint b({20, 0}, {20, 10}, {20, 0}, false);
    ArtObject* path = doc->addPath({a, b});
    EXPECT_EQ(vx::geo::getPathSegPt(path, 0), a);
    EXPECT_EQ(vx::geo::getPathSegPt(path, 1), b);
    // Index 9 on a two-anchor path is clamped to the last anchor instead of reading past the end.
    EXPECT_EQ(vx::geo::getPathSegPt(path, 9), b);  // past the end: the last anchor

    Art art(path);
    // b's in-handle (20, 10) lies below its anchor (20, 0), so the curve arrives moving toward
    // smaller y, which is upward, at 90 degrees.
    EXPECT_NEAR(vx::geo::getExitAngle(art.path()).asDegrees(), 90, 1e-9);  // arriving upward at (20, 0)

    vxg.refPath = path;
    // Reverses `vxg.refPath` in place. Anchor order flips and each anchor's in- and out-handles
    // swap, so the new first anchor's out is b's old in.
    vx::geo::reverseRefPath();
    EXPECT_EQ(vx::geo::getPathSegPt(path, 0).p, b.p);
    EXPECT_EQ(vx::geo::getPathSegPt(path, 0).out, b.in);
    // After reversal the path ends at (0, 0), arriving from a's old out-handle (10, -10): dx = -10
    // and upward dy = -10, hence -135.
    EXPECT_NEAR(vx::geo::getExitAngle(art.path()).asDegrees(), -135, 1e-9);
    // A second reversal restores the original order exactly.
    vx::geo::reverseAIPath(path);
    EXPECT_EQ(vx::geo::getPathSegPt(path, 0), a);
    vx::geo::reverseAIPath(nullptr);  // nothing to do

    EXPECT_EQ(vx::geo::averagePoints({0, 0}, {10, -4}), ArtboardPoint(5, -2));
    EXPECT_NEAR(vx::geo::ControlHandleLength(36, 90), 36 * 0.5522768, 1e-12);
    // Halving the angle from 90 to 45 halves the handle length, 36 to 18 times the same factor.
    EXPECT_NEAR(vx::geo::ControlHandleLength(36, 45), 18 * 0.5522768, 1e-12);
}

TEST_F(HitInfoTest, DirectionHelpersNoToolCalls) {
    ArtObject* right = line({{0, 0}, {10, 0}, {10, -10}});  // right, then up
    ArtObject* left = line({{50, 0}, {40, 0}});             // runs left
    Art art(right);
    // Segment 0 of `right` runs right, giving 0 degrees; segment 1 runs up, giving 90, at any t
    // such as 0.5.
    EXPECT_NEAR(vx::geo::figureBezAngle(art.path(), 0, 0.5), 0, 1e-9);
    EXPECT_NEAR(vx::geo::figureBezAngle(art.path(), 1, 0.5), 90, 1e-9);

    Angle in(1.0), out(1.0);
    vx::geo::figureInOutAngles(art, in, out);
    EXPECT_NEAR(in.asDegrees(), 0, 1e-9);
    EXPECT_NEAR(out.asDegrees(), 90, 1e-9);
    // An empty `Art` has no direction, and both outputs are set to 0 rather than left at their
    // 1.0.
    vx::geo::figureInOutAngles(Art(), in, out);
    EXPECT_EQ(in.asRadians(), 0.0);
    EXPECT_EQ(out.asRadians(), 0.0);
    // The tool family's form keeps neither direction; for an empty art it clears dragAngle.
    vxg.dragAngle = Angle(1.0);
    vx::geo::figureInOutAngles(art);
    EXPECT_EQ(vxg.dragAngle.asRadians(), 1.0);
    vx::geo::figureInOutAngles(Art());
    EXPECT_EQ(vxg.dragAngle.asRadians(), 0.0);

    // Whole degrees between a's start tangent and b's reversed start tangent.
    Art leftArt(left);
    // `right` starts running right (0); `left` starts running left (180), which reversed is 0, so
    // the variance is 0 whole degrees.
    EXPECT_EQ(vx::geo::tangentVariance(art.path(), 0, leftArt.path(), 0, 3), 0);     // 0 vs reversed 180
    // Position 1.9 lies on `right`'s upward segment, 90 degrees, against `left`'s reversed 0,
    // giving 90.
    EXPECT_EQ(vx::geo::tangentVariance(art.path(), 1.9, leftArt.path(), 0, 3), 90);  // 90 vs 0

    // The ends closest together, the earlier pair on a tie.
    ArtObject* far = line({{10, -10}, {60, -10}});
    // `right` ends at (10, -10), where `far` begins, so the last-to-first pair, index 2, is
    // nearest.
    EXPECT_EQ(vx::geo::whichPointsClose(0, 0, right, far), 2);  // right's last, far's first
    ArtObject* twin = line({{0, 0}, {0, 30}});
    // `twin` starts at (0, 0) like `right`, so the first-to-first pair, index 0, wins.
    EXPECT_EQ(vx::geo::whichPointsClose(0, 0, right, twin), 0);
    ArtObject* bothEnds = line({{10, -10}, {0, 0}});
    // `bothEnds` runs from `right`'s last point to its first, so pairs 1 and 2 both touch. The
    // lower index, 1, is returned.
    EXPECT_EQ(vx::geo::whichPointsClose(0, 0, right, bothEnds), 1);  // first/last ties last/first

    vxg.refPath = right;
    // `figureTangentAngle` takes the tangent of `vxg.refPath` at the start hit. (10, -5) is on the
    // upward segment, so `workAngle` becomes 90.
    vxg.startHitData = HitData(nullptr, {10, -5}, SegPointOrSegmentHitRequest, 2.0);
    vx::geo::figureTangentAngle();
    EXPECT_NEAR(vxg.workAngle.asDegrees(), 90, 1e-9);
    vxg.refPath = nullptr;
    // With no reference path there is no tangent, and `workAngle` falls to 0.
    vx::geo::figureTangentAngle();
    EXPECT_EQ(vxg.workAngle.asRadians(), 0.0);
}

}  // namespace
