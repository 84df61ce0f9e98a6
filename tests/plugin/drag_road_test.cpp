// The drag road as the user meets it through the host: tool selection, the direction and side of
// each drag event, the control key's toggle, a click without a drag, the locked or hidden layer's
// silence, and the state the road leaves after mouse-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DrawFixture.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/Plugins.h"
#include "vx/geo/HitInfo.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;
constexpr auto kShift = hdi::core::ShiftModifierKey;
constexpr auto kOption = hdi::core::OptionModifierKey;
constexpr auto kControl = hdi::core::ControlModifierKey;
constexpr auto kCommand = hdi::core::CommandModifierKey;

// The point 50 points from (100, 100) in the direction, counter-clockwise on screen.
ArtboardPoint toward(double degrees) {
    const double a = degrees * std::acos(-1.0) / 180;
    return {100 + 50 * std::cos(a), 100 - 50 * std::sin(a)};
}

using DragRoad = DrawTest;

TEST_F(DragRoad, SelectingAToolTakesItAsTheToolInUse) {
    // Until the user selects one, the Turnout Tool counts as in use but no tool is taken.
    EXPECT_EQ(self().selectedToolNumber, self().turnoutToolNumber);
    EXPECT_EQ(self().selectedTool.number(), -2);
    for (const char* title : {"Crossover Tool", "Curve Tool", "Line Tool", "Stub Tool", "Turnout Tool"}) {
        ASSERT_TRUE(plugins().selectTool(title));
        EXPECT_EQ(self().selectedToolNumber, plugins().findTool(title)->number) << title;
        EXPECT_EQ(self().selectedTool.number(), self().selectedToolNumber) << title;
    }
}

// The rows of the direction table, each with its worked cases. The Crossover Tool draws on a copy
// of the working angle, so what the drag event made of it can be read afterwards.
struct DirectionCase {
    const char* name;
    bool onPath;       // the drag begins on a track along +x; else on empty canvas
    bool singlePoint;  // the drag begins on a one-anchor path
    double hostConstrain;
    double dragDegrees;
    std::uint32_t keys;
    double workDegrees;
    bool flipSide;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class DirectionTable : public DrawTest, public testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionTable, EachDragEventSetsTheDirectionAndTheSide) {
    const DirectionCase& c = GetParam();
    if (c.onPath) trackPath({{0, 100}, {200, 100}});
    if (c.singlePoint) doc->addPath(host::cornerAnchors({{100, 100}}));
    plugins().setConstrainAngle(c.hostConstrain);
    UserDrag driver("Crossover Tool");
    driver.mouseDown({100, 100});
    driver.drag(toward(c.dragDegrees), c.keys);
    EXPECT_NEAR(vxg.dragAngle.asDegrees(), c.dragDegrees, 1e-9);
    EXPECT_NEAR(vxg.workAngle.asDegrees(), c.workDegrees, 1e-9);
    EXPECT_EQ(vxg.flipSide, c.flipSide);
    if (c.keys & kShift) {
        EXPECT_NEAR(vxg.constrainedAngle.asDegrees(), c.workDegrees, 1e-9);
    }
    driver.mouseUp(toward(c.dragDegrees));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DirectionTable,
    testing::Values(
        // Shift: the 45-degree grid from the host's constrain angle; the side is that of the drag
        // from the constrain angle.
        DirectionCase{"ShiftTowardThirty", false, false, 0, 30, kShift, 45, true},
        DirectionCase{"ShiftTowardMinusThirty", false, false, 0, -30, kShift, -45, false},
        DirectionCase{"ShiftAndOptionTowardThirty", false, false, 0, 30, kShift | kOption, 45, false},
        DirectionCase{"ShiftAndOptionTowardMinusThirty", false, false, 0, -30, kShift | kOption, -45, true},
        DirectionCase{"ShiftFromAConstrainAngleOfThirty", false, false, 30, 50, kShift, 30, true},
        // Shift wins over a path under the start.
        DirectionCase{"ShiftOnAPath", true, false, 0, 100, kShift, 90, true},
        // Begun on a path along 0 degrees: the direction stays the path's, the side follows the
        // sense of the path nearer the drag.
        DirectionCase{"OnAPathTowardAHundred", true, false, 0, 100, 0, 0, false},
        DirectionCase{"OnAPathTowardEighty", true, false, 0, 80, 0, 0, true},
        DirectionCase{"OnAPathTowardMinusEighty", true, false, 0, -80, 0, 0, false},
        DirectionCase{"OnAPathWithOption", true, false, 0, 80, kOption, 0, false},
        DirectionCase{"OnASinglePointPath", false, true, 0, 80, 0, 0, true},
        // Begun on nothing: along the drag, no flip unless option.
        DirectionCase{"OnNothing", false, false, 0, 100, 0, 100, false},
        DirectionCase{"OnNothingWithOption", false, false, 0, -60, kOption, -60, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragRoad, ADragBegunOnASinglePointPathTakesThePathRow) {
    doc->addPath(host::cornerAnchors({{100, 100}}));
    UserDrag driver("Crossover Tool");
    driver.mouseDown({100, 100});
    EXPECT_EQ(vxg.refPathPlace, vx::geo::kSinglePointPath);
    driver.drag(toward(100));
    // Not the drag's 100 degrees: the hit analysis's (here the reset value) is kept.
    EXPECT_NEAR(vxg.workAngle.asDegrees(), 0, 1e-9);
    driver.mouseUp(toward(100));
}

// The toggle flips once for each press of the control key that a drag event sees.
TEST_F(DragRoad, ControlTogglesOncePerPressWithinAnInteraction) {
    UserDrag driver("Turnout Tool");
    driver.mouseDown({0, 0});
    EXPECT_FALSE(vxg.controlToggle);
    const struct {
        std::uint32_t keys;
        bool toggle;
    } events[] = {{0, false},        {kControl, true}, {kControl, true},         {0, true},
                  {kControl, false}, {0, false},       {kControl | kShift, true}};
    double x = 50;
    for (const auto& e : events) {
        driver.drag({x++, 0}, e.keys);
        EXPECT_EQ(vxg.controlToggle, e.toggle) << "drag event at x " << x - 1;
    }
    driver.mouseUp({x, 0}, 0);
    EXPECT_FALSE(vxg.controlToggle);
}

TEST_F(DragRoad, ControlHeldAtMouseDownTurnsTheToggleOnAtTheFirstDragEvent) {
    UserDrag driver("Turnout Tool");
    driver.mouseDown({0, 0}, kControl);
    EXPECT_FALSE(vxg.controlToggle);
    EXPECT_FALSE(vxg.controlDown) << "mouse-down clears the modifier flags";
    driver.drag({50, 0}, kControl);
    EXPECT_TRUE(vxg.controlToggle);
    // A new interaction starts from a cleared toggle.
    driver.mouseUp({50, 0});
    driver.mouseDown({0, 100});
    EXPECT_FALSE(vxg.controlToggle);
    driver.drag({50, 100});
    EXPECT_FALSE(vxg.controlToggle);
    driver.mouseUp({50, 100});
}

// A click draws once at mouse-down; the mouse-up takes that back and draws the final piece with
// the direction of the hit analysis, clear modifier flags and the side the previous interaction's
// last drag event left.
TEST_F(DragRoad, AClickWithoutADragDrawsTheFinalPieceWithTheSideLeftBefore) {
    UserDrag driver("Crossover Tool");
    driver.stroke({100, 100}, {{200, 100}}, kOption);  // flipped: ends above its track
    ASSERT_TRUE(vxg.flipSide);
    const auto first = doc->paths();
    ASSERT_EQ(first.size(), 1u);

    driver.mouseDown({100, 300});
    const auto preview = pathsBesides({first[0]});
    ASSERT_EQ(preview.size(), 1u);
    // The mouse-down's own drawing already lies on the side the last drag event left.
    EXPECT_POINT_NEAR(preview[0]->segs().back().p, ArtboardPoint(134.2983, 297.0022));
    driver.mouseUp({100, 300}, 0);
    const auto made = pathsBesides({first[0]});
    ASSERT_EQ(made.size(), 1u);
    // Along 0 degrees from the click, on the flipped side.
    EXPECT_POINT_NEAR(made[0]->segs().front().p, ArtboardPoint(100, 300));
    EXPECT_POINT_NEAR(made[0]->segs().back().p, ArtboardPoint(134.2983, 297.0022));
    EXPECT_FALSE(vxg.optionDown);
    EXPECT_TRUE(vxg.flipSide);
}

TEST_F(DragRoad, AClickOnAPathTakesTheDirectionOfTheHitAnalysis) {
    trackPath({{0, 0}, {0, 200}});  // running down the screen: -90 degrees
    UserDrag driver("Crossover Tool");
    driver.mouseDown({0, 100});
    driver.mouseUp({0, 100}, 0);
    const auto made = pathsBesides({doc->paths().back()});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_POINT_NEAR(made[0]->segs().back().p, ArtboardPoint(-2.9978, 134.2983));
}

// A measurement leaves nothing; a line is drawn when command was let go by the last drag event.
TEST_F(DragRoad, OnlyCommandAtTheLastDragEventMakesAMeasurement) {
    UserDrag driver("Line Tool");
    driver.mouseDown({100, 100});
    driver.drag({150, 100}, kCommand);
    driver.drag({170, 100}, kCommand);
    driver.mouseUp({170, 100}, 0);  // command let go only at the release: still a measurement
    EXPECT_TRUE(doc->paths().empty());
    EXPECT_TRUE(vxg.commandDown) << "kept after mouse-up until the next mouse-down";

    driver.mouseDown({100, 200});
    EXPECT_FALSE(vxg.commandDown);
    driver.drag({150, 200}, kCommand);
    driver.drag({170, 200}, 0);
    driver.mouseUp({170, 200}, 0);
    ASSERT_EQ(doc->paths().size(), 1u);
    EXPECT_POINT_NEAR(doc->paths()[0]->segs().back().p, ArtboardPoint(170, 200));
}

struct LayerCase {
    const char* name;
    bool locked;  // else hidden
};

class SilentLayer : public DrawTest, public testing::WithParamInterface<LayerCase> {};

// No mouse-down location is recorded on a locked or hidden layer: every callback of the
// interaction stops at its gate. Only the mouse-up's first steps run (the annotation text is
// emptied); no art, no monitor, no annotator, no cursor, no message.
TEST_P(SilentLayer, AnInteractionOnItDrawsNothingAndSaysNothing) {
    ArtObject* track = trackPath({{0, 0}, {200, 0}});
    const auto before = track->segs();
    host::LayerNode* layer = doc->currentLayer();
    if (GetParam().locked) layer->locked = true;
    else layer->visible = false;
    for (const char* tool : {"Turnout Tool", "Crossover Tool", "Curve Tool", "Line Tool", "Stub Tool"}) {
        vxg.annoText = "left over";
        UserDrag driver(tool);
        const host::CursorRecord cursor = plugins().cursor();
        driver.mouseDown({100, 0});
        EXPECT_TRUE(plugins().keyMonitors().empty()) << tool;
        EXPECT_EQ(plugins().annotationMessages(), 0u) << tool;
        EXPECT_EQ(plugins().cursor(), cursor) << tool;
        EXPECT_EQ(vxg.annoText, "left over") << tool;
        driver.drag({150, 10});
        driver.drag({160, 10}, kCommand);
        EXPECT_EQ(vxg.annoText, "left over") << tool;
        driver.mouseUp({160, 10});
        EXPECT_EQ(vxg.annoText, "") << tool;
        EXPECT_EQ(doc->paths(), std::vector<ArtObject*>{track}) << tool;
        EXPECT_EQ(track->segs(), before) << tool;
        EXPECT_EQ(plugins().cursor(), cursor) << tool;
    }
    EXPECT_TRUE(app().alerts().empty());
    EXPECT_TRUE(ui().log().empty());

    // Back on an open layer the next interaction draws: nothing of the silent ones lingers.
    layer->locked = false;
    layer->visible = true;
    UserDrag("Stub Tool").stroke({100, 0}, {{120, 0}});
    EXPECT_EQ(doc->paths().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Layers, SilentLayer, testing::Values(LayerCase{"Locked", true}, LayerCase{"Hidden", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a completed mouse-up the drag state is back at its defaults; the settings, the kept flags
// and the last annotation text stay, the recorded locations are emptied and the panel shows the
// settings in use.
TEST_F(DragRoad, MouseUpResetsTheDragStateAndRefreshesThePanel) {
    ArtObject* track = trackPath({{0, 0}, {200, 0}});
    vxg.turnoutNumber = 8;
    vxg.planScale = 0.5;
    UserDrag driver("Curve Tool");
    driver.mouseDown({100, 0});
    UserDrag::press(hdi::core::RightArrowVirtualKey);
    driver.drag({150, 30}, kCommand | kOption | kShift | kControl);
    ASSERT_EQ(vxg.refPath, track);
    driver.mouseUp({150, 30});

    EXPECT_EQ(vxg.dragStartPoint, ArtboardPoint());
    EXPECT_EQ(vxg.cursorPoint, ArtboardPoint());
    EXPECT_EQ(vxg.hitPoint, ArtboardPoint());
    EXPECT_EQ(vxg.dragEndPoint, ArtboardPoint());
    for (const hdi::core::Angle* a : {&vxg.hitTangentAngle, &vxg.dragAngle, &vxg.workAngle, &vxg.constrainedAngle})
        EXPECT_EQ(a->asRadians(), 0.0);
    EXPECT_EQ(vxg.refPath, nullptr);
    EXPECT_EQ(vxg.newPath, nullptr);
    EXPECT_EQ(vxg.newPath2, nullptr);
    EXPECT_EQ(vxg.refPathPlace, 0);
    EXPECT_EQ(vxg.sliceCount, 1);
    EXPECT_FALSE(vxg.mouseDownPass);
    EXPECT_FALSE(vxg.dragging);
    EXPECT_FALSE(vxg.optionDown);
    EXPECT_FALSE(vxg.controlDown);
    EXPECT_FALSE(vxg.shiftDown);
    EXPECT_FALSE(vxg.controlToggle);
    // Kept: the settings, the command flag, the easement and side, the hit and the final text.
    EXPECT_EQ(vxg.turnoutNumber, 8);
    EXPECT_EQ(vxg.planScale, 0.5);
    EXPECT_EQ(vxg.curveRadius, 24);
    EXPECT_TRUE(vxg.commandDown);
    EXPECT_TRUE(vxg.easement);
    EXPECT_FALSE(vxg.startHitData.isEmpty());
    EXPECT_EQ(vxg.annoText, "24\"r\n90\xC2\xB0x2 = 180\xC2\xB0 total");
    EXPECT_TRUE(plugins().currentTool()->mouseDownLocs.empty());
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"8", "1/2", "2", "24", "90"}));
}

// How far each event of the road reaches for art, in view pixels: the piece starts on an anchor or
// segment within 6 of the mouse-down, while a drag event or the release lands on art only within 2.
// The host's own snapping is off, so only the road's hit tests move a point.
struct ReachCase {
    const char* name;
    double zoom;
    ArtboardPoint at;
    ArtboardPoint landsOn;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class MouseDownReach : public DrawTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(MouseDownReach, ThePieceStartsOnArtWithinSixPixels) {
    const ReachCase& c = GetParam();
    trackPath({{0, 0}, {200, 0}});
    plugins().setSnapping(false);
    doc->zoom = c.zoom;
    UserDrag driver("Line Tool");
    driver.mouseDown(c.at);
    EXPECT_POINT_NEAR(vxg.dragStartPoint, c.landsOn);
    EXPECT_POINT_NEAR(vxg.hitPoint, c.landsOn);
    driver.mouseUp(c.at);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseDownReach,
                         testing::Values(ReachCase{"SegmentWithin", 1, {100, 5.9}, {100, 0}},
                                         ReachCase{"SegmentBeyond", 1, {100, 6.1}, {100, 6.1}},
                                         ReachCase{"AnchorWithin", 1, {203, 4}, {200, 0}},
                                         ReachCase{"AnchorBeyond", 1, {204, 5}, {204, 5}},
                                         ReachCase{"ZoomedSegmentWithin", 2, {100, 2.9}, {100, 0}},
                                         ReachCase{"ZoomedSegmentBeyond", 2, {100, 3.1}, {100, 3.1}}),
                         [](const auto& info) { return std::string(info.param.name); });

class DragReach : public DrawTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(DragReach, ADragEventAndTheReleaseLandOnArtWithinTwoPixels) {
    const ReachCase& c = GetParam();
    ArtObject* track = trackPath({{0, 0}, {200, 0}});
    plugins().setSnapping(false);
    doc->zoom = c.zoom;
    UserDrag driver("Line Tool");
    driver.mouseDown({100, 100});
    driver.drag(c.at);
    EXPECT_POINT_NEAR(vxg.cursorPoint, c.landsOn);
    EXPECT_POINT_NEAR(vxg.dragEndPoint, c.landsOn);
    driver.mouseUp(c.at);
    // The line begun on empty canvas ends where the release landed.
    const auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_POINT_NEAR(made[0]->segs().front().p, ArtboardPoint(100, 100));
    EXPECT_POINT_NEAR(made[0]->segs().back().p, c.landsOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragReach,
                         testing::Values(ReachCase{"SegmentWithin", 1, {150, 1.9}, {150, 0}},
                                         ReachCase{"SegmentBeyond", 1, {150, 2.1}, {150, 2.1}},
                                         ReachCase{"WhereAMouseDownWouldReach", 1, {150, 4}, {150, 4}},
                                         ReachCase{"AnchorWithin", 1, {201.5, 1}, {200, 0}},
                                         ReachCase{"ZoomedSegmentWithin", 2, {150, 0.9}, {150, 0}},
                                         ReachCase{"ZoomedSegmentBeyond", 2, {150, 1.1}, {150, 1.1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each event of an interaction runs its drawing call once; the mouse-down's art stays beside the
// first drag event's until the second.
TEST_F(DragRoad, TheHostUndoesTheInteractionBeforeEachDragEventButTheFirst) {
    UserDrag driver("Stub Tool");
    ArtObject* track = trackPath({{0, 0}, {200, 0}});
    driver.mouseDown({100, 0});
    EXPECT_EQ(pathsBesides({track}).size(), 1u);
    driver.drag({120, 0});
    EXPECT_EQ(pathsBesides({track}).size(), 2u);
    driver.drag({130, 0});
    EXPECT_EQ(pathsBesides({track}).size(), 1u);
    driver.mouseUp({130, 0});
    EXPECT_EQ(pathsBesides({track}).size(), 1u);
}

}  // namespace
}  // namespace draw_test
