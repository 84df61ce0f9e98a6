#include <cmath>
#include <string>

#include "DrawFixture.h"
#include "hdi/core/Types.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

class CurveTest : public DrawTest {
protected:
    // Mouse-down at the origin on empty canvas, so the curve is laid in its local frame; the
    // pieces are counted up with the Right arrow key while the mouse is held.
    const std::vector<ArtboardSegPoint>& localCurve(int pieces = 1, std::uint32_t keys = 0) {
        driver.mouseDown({0, 0});
        UserDrag::press(hdi::core::RightArrowVirtualKey, pieces - 1);
        driver.drag({50, 0}, keys);
        driver.drag({60, 0}, keys);
        return doc->paths().front()->segs();
    }

    UserDrag driver{"Curve Tool"};
};

TEST_F(CurveTest, OneQuarterArc) {
    testing::internal::CaptureStdout();
    const auto& a = localCurve();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_ANCHOR(a[0], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(19.8823, 0));
    EXPECT_ANCHOR(a[1], ArtboardPoint(36, -36), ArtboardPoint(36, -16.1177), ArtboardPoint(36, -55.8823));
    for (const auto& s : a) EXPECT_FALSE(s.corner);
    // Two lines on every pass: mouse-down and two drag events.
    const std::string pass = "r = 36 pts\narcKappa = 19.8823 pts\n";
    EXPECT_EQ(out, pass + pass + pass);
    EXPECT_EQ(vxg.annoText, "24\"r\n90\xC2\xB0");
    expectTrackStyle(doc->paths().front(), 0.75);
    EXPECT_TRUE(isSelected(doc->paths().front()));
}

TEST_F(CurveTest, TwoPiecesOfFortyFiveDegrees) {
    vxg.sliceDegrees = 45;
    const auto& a = localCurve(2);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_ANCHOR(a[0], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(9.9411, 0));
    EXPECT_ANCHOR(a[1], ArtboardPoint(25.4558, -10.5442), ArtboardPoint(18.4264, -3.5147),
                  ArtboardPoint(32.4853, -17.5736));
    EXPECT_ANCHOR(a[2], ArtboardPoint(36, -36), ArtboardPoint(36, -26.0589), ArtboardPoint(36, -45.9411));
    EXPECT_EQ(vxg.annoText, "24\"r\n45\xC2\xB0x2 = 90\xC2\xB0 total");
}

TEST_F(CurveTest, CommandKeyLeadsInWithAnEasement) {
    testing::internal::CaptureStdout();
    const auto& a = localCurve(1, hdi::core::CommandModifierKey);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_ANCHOR(a[0], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(4.9706, 0));
    EXPECT_ANCHOR(a[1], ArtboardPoint(13.9762, -1.84), ArtboardPoint(9.175, -0.5535), ArtboardPoint(33.181, -6.9859));
    EXPECT_ANCHOR(a[2], ArtboardPoint(39.4321, -45.9308), ArtboardPoint(44.578, -26.726),
                  ArtboardPoint(34.2862, -65.1356));
    // The main arc lies on the circle of radius 36 about (4.6587, -36.6133).
    const ArtboardPoint centre(4.6587, -36.6133);
    EXPECT_NEAR(centre | a[1].p, 36, 1e-3);
    EXPECT_NEAR(centre | a[2].p, 36, 1e-3);
    EXPECT_TRUE(vxg.easement);
    EXPECT_EQ(vxg.annoText, "24\"r\n90\xC2\xB0");  // the easement's 15 degrees are not counted
    EXPECT_NE(out.find("arcKappa = 19.8823 pts\n"), std::string::npos);
}

TEST_F(CurveTest, FourQuartersCloseACircleButThePathStaysOpen) {
    const auto& a = localCurve(4);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_POINT_NEAR(a[4].p, a[0].p);
    EXPECT_FALSE(doc->paths().front()->closed());
    EXPECT_EQ(vxg.annoText, "24\"r\n90\xC2\xB0x4 = 360\xC2\xB0 total");
}

TEST_F(CurveTest, OptionMirrorsEveryAnchorAndHandleAcrossTheTrack) {
    const auto& a = localCurve(1, hdi::core::OptionModifierKey);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_ANCHOR(a[0], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(19.8823, 0));
    EXPECT_ANCHOR(a[1], ArtboardPoint(36, 36), ArtboardPoint(36, 16.1177), ArtboardPoint(36, 55.8823));
}

TEST_F(CurveTest, RadiusAndScaleSetTheCurve) {
    vxg.curveRadius = 30;
    vxg.planScale = 0.5;  // r = 30 x 0.5 x 6 = 90 points
    testing::internal::CaptureStdout();
    const auto& a = localCurve();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_POINT_NEAR(a[1].p, ArtboardPoint(90, -90));
    EXPECT_EQ(out.substr(0, out.find('\n')), "r = 90 pts");
    EXPECT_EQ(vxg.annoText.substr(0, 4), "30\"r");
}

// Where the drag begins on a path decides the side, the direction and the join.
TEST_F(CurveTest, AtTheLastEndTheSideTurnsAndTheCurveIsAppended) {
    ArtObject* track = trackPath({{-100, 0}, {0, 0}});
    driver.stroke({0, 0}, {{50, 0}});
    ASSERT_EQ(doc->paths(), std::vector<ArtObject*>{track});
    const auto& a = track->segs();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_CORNER(a[0], ArtboardPoint(-100, 0));
    EXPECT_ANCHOR(a[1], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(19.8823, 0));
    // Begun on a path the curve bends to the right of travel.
    EXPECT_POINT_NEAR(a[2].p, ArtboardPoint(36, 36));
    EXPECT_TRUE(isSelected(track));
}

TEST_F(CurveTest, AtTheFirstEndItLeavesOutwardAndThePathIsReversedBeforeTheJoin) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}});
    driver.stroke({0, 0}, {{-50, 0}});
    ASSERT_EQ(doc->paths(), std::vector<ArtObject*>{track});
    const auto& a = track->segs();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_CORNER(a[0], ArtboardPoint(100, 0));
    // The merged anchor lies midway between the path's former first anchor and the drag start.
    EXPECT_ANCHOR(a[1], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(-19.8823, 0));
    EXPECT_POINT_NEAR(a[2].p, ArtboardPoint(-36, -36));
}

TEST_F(CurveTest, InTheMiddleOfAPathItTakesTheTangentNearerTheDragAndIsNotJoined) {
    ArtObject* track = trackPath({{0, 0}, {200, 0}});
    driver.stroke({100, 0}, {{60, 10}});
    ASSERT_EQ(track->segs().size(), 2u);
    const auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    // Along -x. The drag lies clockwise of that direction, which flips the side, and a path
    // under the start flips it back: the curve bends to the left of travel.
    EXPECT_POINT_NEAR(made[0]->segs().back().p, ArtboardPoint(64, 36));
}

TEST_F(CurveTest, OnASinglePointPathTheSideTurnsButNotTheDirection) {
    ArtObject* dot = doc->addPath(host::cornerAnchors({{50, 50}}));
    driver.mouseDown({50, 50});
    driver.drag({150, 50});
    driver.drag({160, 50});
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1], dot);  // directly above it
    EXPECT_POINT_NEAR(paths[0]->segs().back().p, ArtboardPoint(86, 86));
    driver.mouseUp({160, 50});
    EXPECT_EQ(doc->paths().size(), 2u);
    EXPECT_EQ(dot->segs().size(), 1u);
}

TEST_F(CurveTest, ALockedPathAtAnEndIsDroppedButItsPlaceStillTurnsTheCurve) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}}, lentColour(), 3.0);
    ArtObject* above = trackPath({{300, 300}, {400, 300}});
    doc->setLocked(track, true);
    driver.stroke({0, 0}, {{-50, 0}});
    ASSERT_EQ(track->segs().size(), 2u);
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], above);  // the curve went above all
    expectTrackStyle(paths[0], 0.75);
    // Outward from the first end, and to the right of travel as on any path.
    EXPECT_POINT_NEAR(paths[0]->segs().back().p, ArtboardPoint(-36, -36));
}

TEST_F(CurveTest, WritesAnSvgOfATrackContinuedByCurves) {
    vxg.planScale = 1.0;
    ArtObject* track = trackPath({{0, 0}, {100, 0}});
    vxg.sliceDegrees = 30;
    driver.mouseDown({100, 0});
    UserDrag::press(hdi::core::RightArrowVirtualKey, 2);
    driver.drag({150, 10});
    driver.mouseUp({150, 10});
    ASSERT_EQ(track->segs().size(), 5u);
    driver.stroke({300, 0}, {{350, 0}}, hdi::core::CommandModifierKey);
    writeSvg("curve");
}

}  // namespace
}  // namespace draw_test
