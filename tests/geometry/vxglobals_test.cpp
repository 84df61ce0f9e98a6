#include <gtest/gtest.h>

#include "HostFixture.h"
#include "vxGlobals.h"

using hdi::core::Angle;
using hdi::core::ArtboardPoint;

namespace {

// A record in the middle of a drag, with changed settings.
vxGlobals midDrag() {
    vxGlobals g;
    g.dragStartPoint = {1, 2};
    g.cursorPoint = {3, 4};
    g.hitPoint = {5, 6};
    g.dragEndPoint = {7, 8};
    g.mouseDownPass = true;
    g.dragging = true;
    g.planScale = 0.5;
    g.trackCenters = 3;
    g.turnoutNumber = 8;
    g.panelTurnout = 10;
    g.panelRadius = 30;
    g.curveRadius = 36;
    g.sliceDegrees = 45;
    g.easement = true;
    g.sliceCount = 4;
    g.flipSide = true;
    g.commandDown = g.optionDown = g.controlDown = g.shiftDown = g.controlToggle = true;
    g.hitTangentAngle = g.dragAngle = g.workAngle = g.constrainedAngle = Angle(1.0);
    g.refPath = g.newPath = g.newPath2 = reinterpret_cast<ArtObject*>(&g);
    g.refPathPlace = 4;
    g.annoText = "No. 8";
    g.showAnnotations = false;
    return g;
}

void expectTrackDefaults(const vxGlobals& g) {
    EXPECT_EQ(g.planScale, 0.25);
    EXPECT_EQ(g.trackCenters, 2.0);
    EXPECT_EQ(g.turnoutNumber, 6.0);
    EXPECT_EQ(g.panelTurnout, 6.0);
    EXPECT_EQ(g.panelRadius, 24.0);
    EXPECT_EQ(g.curveRadius, 24.0);
    EXPECT_EQ(g.sliceDegrees, 90.0);
    EXPECT_FALSE(g.easement);
    EXPECT_FALSE(g.flipSide);
}

TEST(vxGlobals, ConstructionGivesTheDefaults) {
    const vxGlobals g;
    EXPECT_FALSE(g.useFontCache);
    expectTrackDefaults(g);
    EXPECT_EQ(g.sliceCount, 1);
    EXPECT_TRUE(g.showAnnotations);
    EXPECT_TRUE(g.startHitData.isEmpty());
    EXPECT_EQ(g.refPath, nullptr);
    EXPECT_EQ(g.annoText, "");
}

TEST(vxGlobals, CompletedMouseUpResetsTheDragAndKeepsTheSettings) {
    vxGlobals g = midDrag();
    g.setDefaults();
    g.setKeyDefaults();
    for (const ArtboardPoint& p : {g.dragStartPoint, g.cursorPoint, g.hitPoint, g.dragEndPoint})
        EXPECT_EQ(p, ArtboardPoint(0, 0));
    for (const Angle& a : {g.hitTangentAngle, g.dragAngle, g.workAngle, g.constrainedAngle})
        EXPECT_EQ(a.asRadians(), 0.0);
    EXPECT_EQ(g.refPath, nullptr);
    EXPECT_EQ(g.newPath, nullptr);
    EXPECT_EQ(g.newPath2, nullptr);
    EXPECT_EQ(g.refPathPlace, 0);
    EXPECT_EQ(g.sliceCount, 1);
    EXPECT_FALSE(g.mouseDownPass);
    EXPECT_FALSE(g.optionDown || g.controlDown || g.shiftDown || g.controlToggle);
    // What survives: the settings, the annotation switch, and a few fields of the drag.
    EXPECT_EQ(g.planScale, 0.5);
    EXPECT_EQ(g.trackCenters, 3);
    EXPECT_EQ(g.turnoutNumber, 8);
    EXPECT_EQ(g.panelTurnout, 10);
    EXPECT_EQ(g.panelRadius, 30);
    EXPECT_EQ(g.curveRadius, 36);
    EXPECT_EQ(g.sliceDegrees, 45);
    EXPECT_FALSE(g.showAnnotations);
    EXPECT_TRUE(g.commandDown);
    EXPECT_TRUE(g.easement);
    EXPECT_TRUE(g.flipSide);
    EXPECT_TRUE(g.dragging);  // the mouse-up callback clears it itself
    EXPECT_EQ(g.annoText, "No. 8");
}

TEST(vxGlobals, SetAllDefaultsAlsoRestoresTheSettings) {
    vxGlobals g = midDrag();
    g.setAllDefaults();
    expectTrackDefaults(g);
    EXPECT_EQ(g.refPath, nullptr);
    EXPECT_TRUE(g.controlDown);  // keys are not part of it
}

class vxGlobalsHost : public testing_support::HostTest {};

TEST_F(vxGlobalsHost, AssignmentCopiesTheWholeRecord) {
    line({{0, 0}, {100, 0}});
    vxGlobals g = midDrag();
    g.startHitData = hdi::core::HitData(nullptr, {50, 0}, hdi::core::SegPointOrSegmentHitRequest, 6.0);
    g.useFontCache = true;
    vxGlobals copy;
    copy = g;
    EXPECT_TRUE(copy.useFontCache);
    EXPECT_EQ(copy.annoText, "No. 8");
    EXPECT_EQ(copy.startHitData.hitType(), hdi::core::SegmentHitType);
    EXPECT_EQ(copy.startHitData.point(), ArtboardPoint(50, 0));
    EXPECT_EQ(copy.curveRadius, 36);
    EXPECT_EQ(copy.refPathPlace, 4);
}

}  // namespace
