/*
 * Drives the stub tool, which puts a short tick across the path under the mouse-down point, and
 * checks the tick's placement, length and style. The tick is placed square to the path's
 * direction, or to the shift-constrained drag direction, and the cursor's later position does not
 * matter. Its half-length comes from vxg.trackCenters and vxg.planScale, and its width is always
 * 0.5, with the stroke colour lent by the track. When the press is on no path nothing is drawn. On
 * a locked track the tick made on the mouse-down pass is removed by a later drag.
 */
#include "DrawFixture.h"
#include "hdi/core/Types.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;

class StubTest : public DrawTest {
protected:
    UserDrag driver{"Stub Tool"};
};

TEST_F(StubTest, OffAnyPathNothingIsDrawnAndTheAnnotationStays) {
    vxg.annoText = "kept";
    driver.mouseDown({50, 50});
    driver.drag({80, 50});
    driver.drag({90, 50});
    EXPECT_TRUE(doc->paths().empty());
    // Off any path the annotation keeps its earlier text.
    EXPECT_EQ(vxg.annoText, "kept");
    driver.mouseUp({90, 50});
    EXPECT_TRUE(doc->paths().empty());
}

// A diagonal track whose tangent points 45 degrees clockwise of +x.
TEST_F(StubTest, TickIsSquareAcrossTheTrackAtTheMouseDownPoint) {
    ArtObject* track = trackPath({{0, 0}, {100, 100}});
    ArtObject* other = trackPath({{0, 300}, {10, 300}});
    vxg.annoText = "replaced";
    driver.mouseDown({50, 50});
    driver.drag({90, 20});
    driver.drag({10, 80});  // the cursor does not matter
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], other);
    EXPECT_EQ(paths[2], track);  // the tick lies directly above the track
    const auto& a = paths[1]->segs();
    ASSERT_EQ(a.size(), 2u);
    // The tick ends lie 0.9 either side of (50, 50) along the perpendicular (1, -1) / √2, which is
    // 0.9 / √2 ≈ 0.6364 in each coordinate.
    EXPECT_CORNER(a[0], ArtboardPoint(50.6364, 49.3636));
    EXPECT_CORNER(a[1], ArtboardPoint(49.3636, 50.6364));
    EXPECT_NEAR(a[0].p | a[1].p, 1.8, 1e-9);  // 0.6 of the track centres at drawing size
    expectTrackStyle(paths[1], 0.5);
    // On a path the annotation is cleared, and the tick is not selected.
    EXPECT_EQ(vxg.annoText, "");
    EXPECT_TRUE(doc->selection().empty());

    // Mouse-up keeps the tick and does not join it to the track.
    driver.mouseUp({10, 80});
    EXPECT_EQ(doc->paths().size(), 3u);
    EXPECT_EQ(track->segs().size(), 2u);
    EXPECT_CORNER(doc->paths()[1]->segs()[0], ArtboardPoint(50.6364, 49.3636));
}

TEST_F(StubTest, LengthFollowsTrackCentresAndScale) {
    vxg.trackCenters = 3.0;
    vxg.planScale = 0.5;  // L = 1.5 x 0.5 / 12 x 72 x 0.6 = 2.7
    trackPath({{0, 0}, {100, 0}});
    driver.stroke({40, 0}, {{60, 0}});
    const auto& a = doc->paths().front()->segs();
    // Across the horizontal track the tick is vertical, 2.7 either side of the press point; the
    // drag to (60, 0) does not shift it.
    EXPECT_CORNER(a[0], ArtboardPoint(40, -2.7));
    EXPECT_CORNER(a[1], ArtboardPoint(40, 2.7));
}

TEST_F(StubTest, AStrokedTrackLendsItsColourButNotItsWidth) {
    trackPath({{0, 0}, {100, 0}}, lentColour(), 3.0);
    driver.stroke({40, 0}, {{60, 0}});
    const ArtObject* tick = doc->paths().front();
    EXPECT_EQ(tick->style().stroke.color, lentColour());
    // The track lends its colour, but the tick width stays 0.5 rather than the track's 3.
    EXPECT_DOUBLE_EQ(tick->style().stroke.width, 0.5);
}

TEST_F(StubTest, ShiftTurnsTheTickWithTheConstrainedDirection) {
    trackPath({{0, 0}, {100, 100}});
    driver.mouseDown({50, 50});
    driver.drag({100, 45}, hdi::core::ShiftModifierKey);  // snapped to 0 degrees
    driver.drag({100, 45}, hdi::core::ShiftModifierKey);
    const auto& a = doc->paths().front()->segs();
    // The drag is snapped to 0 degrees, so the tick stands vertical at the press point, with the
    // usual half-length of 0.9.
    EXPECT_CORNER(a[0], ArtboardPoint(50, 49.1));
    EXPECT_CORNER(a[1], ArtboardPoint(50, 50.9));
}

TEST_F(StubTest, ALockedTrackGetsOneTickOnTheMouseDownPassOnly) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}}, lentColour(), 3.0);
    ArtObject* other = trackPath({{0, 300}, {10, 300}});
    doc->setLocked(track, true);
    driver.mouseDown({40, 0});
    auto made = pathsBesides({track, other});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(doc->paths().front(), made[0]);  // above all
    expectTrackStyle(made[0], 0.5);
    driver.drag({60, 0});
    // The first drag keeps the tick from mouse-down and adds no new one.
    EXPECT_EQ(pathsBesides({track, other}), made);  // the mouse-down tick, nothing new
    driver.drag({70, 0});
    // The second drag removes that tick, and mouse-up adds nothing back.
    EXPECT_TRUE(pathsBesides({track, other}).empty());
    driver.mouseUp({70, 0});
    EXPECT_TRUE(pathsBesides({track, other}).empty());
}

TEST_F(StubTest, WritesAnSvgOfATrackWithStubs) {
    vxg.planScale = 1.0;
    trackPath({{0, 0}, {60, 60}, {160, 60}});
    // The three presses are on the first segment, on the corner anchor (60, 60) and on the second
    // segment, which gives three ticks besides the track.
    for (ArtboardPoint at : {ArtboardPoint(30, 30), ArtboardPoint(60, 60), ArtboardPoint(110, 60)})
        driver.stroke(at, {at.offset(10, 0)});
    EXPECT_EQ(doc->paths().size(), 4u);
    writeSvg("stub");
}

}  // namespace
}  // namespace draw_test
