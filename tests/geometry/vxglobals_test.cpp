/*
 * Checks the record of tool state: its defaults on construction, what each reset method clears,
 * and that assignment copies every field. midDrag moves each resettable field off its default. The
 * exact-group test copies such a record and applies one setter. It then compares the copy field by
 * field with another copy changed only by that setter's group functions, so an extra or a missing
 * reset is reported by field and setter name. Tests that need hit data run under the host fixture
 * and draw a line first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostFixture.h"
#include "vxGlobals.h"

using hdi::core::Angle;
using hdi::core::ArtboardPoint;

namespace {

// A record in the middle of a drag, with changed settings.
vxGlobals midDrag() {
    // Each value differs from its default, so any reset shows up as a change.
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
    // The record's own address serves only as a non-null value to compare with nullptr.
    g.refPath = g.newPath = g.newPath2 = reinterpret_cast<ArtObject*>(&g);
    g.refPathPlace = 4;
    g.annoText = "No. 8";
    g.showAnnotations = false;
    return g;
}

// Must hold the same values as trackGroup below, which states them again for the exact-group test.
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

// useFontCache, sliceCount, showAnnotations, startHitData, refPath and annoText have defaults
// beyond the track settings.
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
    // The same pair of calls a completed mouse-up makes; the order does not matter, since the two
    // groups share only sliceCount, which both set to 1.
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
    // commandDown survives because the key reset clears only option, control, shift and the
    // toggle.
    EXPECT_TRUE(g.commandDown);
    EXPECT_TRUE(g.easement);
    EXPECT_TRUE(g.flipSide);
    EXPECT_TRUE(g.dragging);  // the mouse-up callback clears it itself
    EXPECT_EQ(g.annoText, "No. 8");
}

TEST(vxGlobals, SetAllDefaultsAlsoRestoresTheSettings) {
    vxGlobals g = midDrag();
    // Unlike setDefaults this also resets the track settings, but it leaves the keys alone.
    g.setAllDefaults();
    expectTrackDefaults(g);
    EXPECT_EQ(g.refPath, nullptr);
    EXPECT_TRUE(g.controlDown);  // keys are not part of it
}

class vxGlobalsHost : public testing_support::HostTest {};

// Every field of the record, compared by name.
void expectSameRecord(const vxGlobals& actual, const vxGlobals& expected, const char* setter) {
    // Tags every failure below with the setter under test, since one loop checks them all.
    SCOPED_TRACE(setter);
    EXPECT_EQ(actual.useFontCache, expected.useFontCache);
    EXPECT_EQ(actual.dragStartPoint, expected.dragStartPoint);
    EXPECT_EQ(actual.cursorPoint, expected.cursorPoint);
    EXPECT_EQ(actual.hitPoint, expected.hitPoint);
    EXPECT_EQ(actual.dragEndPoint, expected.dragEndPoint);
    EXPECT_EQ(actual.startHitData.isEmpty(), expected.startHitData.isEmpty());
    EXPECT_EQ(actual.startHitData.point(), expected.startHitData.point());
    EXPECT_EQ(actual.mouseDownPass, expected.mouseDownPass);
    EXPECT_EQ(actual.dragging, expected.dragging);
    EXPECT_EQ(actual.planScale, expected.planScale);
    EXPECT_EQ(actual.trackCenters, expected.trackCenters);
    EXPECT_EQ(actual.turnoutNumber, expected.turnoutNumber);
    EXPECT_EQ(actual.panelTurnout, expected.panelTurnout);
    EXPECT_EQ(actual.panelRadius, expected.panelRadius);
    EXPECT_EQ(actual.curveRadius, expected.curveRadius);
    EXPECT_EQ(actual.sliceDegrees, expected.sliceDegrees);
    EXPECT_EQ(actual.easement, expected.easement);
    EXPECT_EQ(actual.sliceCount, expected.sliceCount);
    EXPECT_EQ(actual.flipSide, expected.flipSide);
    EXPECT_EQ(actual.commandDown, expected.commandDown);
    EXPECT_EQ(actual.optionDown, expected.optionDown);
    EXPECT_EQ(actual.controlDown, expected.controlDown);
    EXPECT_EQ(actual.shiftDown, expected.shiftDown);
    EXPECT_EQ(actual.controlToggle, expected.controlToggle);
    EXPECT_EQ(actual.hitTangentAngle, expected.hitTangentAngle);
    EXPECT_EQ(actual.dragAngle, expected.dragAngle);
    EXPECT_EQ(actual.workAngle, expected.workAngle);
    EXPECT_EQ(actual.constrainedAngle, expected.constrainedAngle);
    EXPECT_EQ(actual.alignTolerance, expected.alignTolerance);
    EXPECT_EQ(actual.refPath, expected.refPath);
    EXPECT_EQ(actual.newPath, expected.newPath);
    EXPECT_EQ(actual.newPath2, expected.newPath2);
    EXPECT_EQ(actual.refPathPlace, expected.refPathPlace);
    EXPECT_EQ(actual.annoText, expected.annoText);
    EXPECT_EQ(actual.showAnnotations, expected.showAnnotations);
    EXPECT_EQ(actual.tooManyPoints, expected.tooManyPoints);
}

// The groups of fields the setters return to their defaults.
void draggingGroup(vxGlobals& g) {
    g.mouseDownPass = false;
    g.sliceCount = 1;
}
void hitPointGroup(vxGlobals& g) { g.dragStartPoint = g.cursorPoint = g.hitPoint = g.dragEndPoint = {0, 0}; }
void trackGroup(vxGlobals& g) {
    g.planScale = 0.25;
    g.trackCenters = 2.0;
    g.turnoutNumber = g.panelTurnout = 6.0;
    g.panelRadius = g.curveRadius = 24.0;
    g.sliceDegrees = 90.0;
    g.easement = g.flipSide = false;
}
void angleGroup(vxGlobals& g) { g.hitTangentAngle = g.dragAngle = g.workAngle = g.constrainedAngle = Angle(0.0); }
void pathGroup(vxGlobals& g) {
    g.refPath = g.newPath = g.newPath2 = nullptr;
    g.refPathPlace = 0;
    g.sliceCount = 1;
}
void keyGroup(vxGlobals& g) {
    g.optionDown = g.controlDown = g.shiftDown = g.controlToggle = false;
    g.sliceCount = 1;
}

struct SetterCase {
    const char* name;
    // A pointer to the member setter, called through .* on each fresh copy.
    void (vxGlobals::*setter)();
    // The groups the setter should reset; setDefaults and setAllDefaults list the groups they
    // combine.
    std::vector<void (*)(vxGlobals&)> groups;
};

// Each setter resets its own fields and nothing else: dragging, commandDown, startHitData,
// annoText, showAnnotations and the fields no setter owns keep their values under all of them.
TEST_F(vxGlobalsHost, EachSetterResetsExactlyItsGroup) {
    // A line lies under the point 50,0, so the hit data below is not empty and shows that no
    // setter clears it.
    line({{0, 0}, {100, 0}});
    vxGlobals busy = midDrag();
    busy.startHitData = hdi::core::HitData(nullptr, {50, 0}, hdi::core::SegPointOrSegmentHitRequest, 6.0);
    busy.useFontCache = true;
    // alignTolerance and tooManyPoints belong to no group, so any setter that touched them would
    // fail.
    busy.alignTolerance = 3.0;
    busy.tooManyPoints = true;
    const SetterCase cases[] = {
        {"setDraggingDefaults", &vxGlobals::setDraggingDefaults, {draggingGroup}},
        {"setHitPointDefaults", &vxGlobals::setHitPointDefaults, {hitPointGroup}},
        {"setTrackDefaults", &vxGlobals::setTrackDefaults, {trackGroup}},
        {"setAngleDefaults", &vxGlobals::setAngleDefaults, {angleGroup}},
        {"setPathDefaults", &vxGlobals::setPathDefaults, {pathGroup}},
        {"setDefaults", &vxGlobals::setDefaults, {draggingGroup, hitPointGroup, angleGroup, pathGroup}},
        {"setKeyDefaults", &vxGlobals::setKeyDefaults, {keyGroup}},
        {"setAllDefaults",
         &vxGlobals::setAllDefaults,
         {draggingGroup, hitPointGroup, trackGroup, angleGroup, pathGroup}},
    };
    for (const SetterCase& c : cases) {
        // Each setter starts from the same busy record, so one setter's resets cannot hide
        // another's.
        vxGlobals actual = busy;
        (actual.*c.setter)();
        vxGlobals expected = busy;
        for (auto reset : c.groups) reset(expected);
        expectSameRecord(actual, expected, c.name);
    }
}

TEST_F(vxGlobalsHost, AssignmentCopiesTheWholeRecord) {
    // Without the line the hit data would be empty, and its copy would prove nothing.
    line({{0, 0}, {100, 0}});
    vxGlobals g = midDrag();
    g.startHitData = hdi::core::HitData(nullptr, {50, 0}, hdi::core::SegPointOrSegmentHitRequest, 6.0);
    g.useFontCache = true;
    vxGlobals copy;
    copy = g;
    EXPECT_TRUE(copy.useFontCache);
    EXPECT_EQ(copy.annoText, "No. 8");
    // The hit type and point show that the hit result itself came across, not an empty one.
    EXPECT_EQ(copy.startHitData.hitType(), hdi::core::SegmentHitType);
    EXPECT_EQ(copy.startHitData.point(), ArtboardPoint(50, 0));
    EXPECT_EQ(copy.curveRadius, 36);
    EXPECT_EQ(copy.refPathPlace, 4);
}

}  // namespace
