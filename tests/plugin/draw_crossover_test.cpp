/*
 * Tests of the Crossover Tool, driven through a UserDrag named by the tool's title against the
 * fixture's document. Each test either strokes a whole drag or steps through mouse-down, drag and
 * mouse-up. It then reads back the paths, anchors, handles, style, selection, annotation text and
 * alerts. The tests cover a piece on empty canvas, its end for each modifier and turnout number,
 * and how a path under the mouse-down point chooses the direction and side. They also cover
 * joining at either end, locked or unstroked reference paths, and the point limit on a joined
 * path.
 */
#include "DrawFixture.h"
#include "hdi/core/Types.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

class CrossoverTest : public DrawTest {
protected:
    // Built from the tool's title, so every test in this fixture draws with the Crossover Tool.
    UserDrag driver{"Crossover Tool"};
};

// With the defaults (scale 0.25, track centres 2, turnout 6) laid along +x from (100, 100).
TEST_F(CrossoverTest, DefaultPieceFromAPoint) {
    // Only the mouse-down point and the drag direction place the piece: its length comes from the
    // settings, so the end at x 134.2983 stops well short of the drag's 200.
    driver.stroke({100, 100}, {{150, 100}, {200, 100}});
    const auto made = doc->paths();
    ASSERT_EQ(made.size(), 1u);
    const auto& a = made[0]->segs();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_ANCHOR(a[0], ArtboardPoint(100, 100), ArtboardPoint(100, 100), ArtboardPoint(104.9645, 100));
    EXPECT_ANCHOR(a[1], ArtboardPoint(117.1491, 101.4989), ArtboardPoint(111.7973, 100.6023),
                  ArtboardPoint(122.5010, 102.3955));
    EXPECT_ANCHOR(a[2], ArtboardPoint(134.2983, 102.9978), ArtboardPoint(129.3338, 102.9978),
                  ArtboardPoint(134.2983, 102.9978));
    for (const auto& s : a) EXPECT_FALSE(s.corner);
    EXPECT_FALSE(made[0]->closed());
    expectTrackStyle(made[0], 0.75);
    EXPECT_TRUE(isSelected(made[0]));
    // The annotation is read after mouse-up and still holds the text set during the drag.
    EXPECT_EQ(vxg.annoText, "No. 6");  // the mouse-up drawing call's, kept after it
}

// One parameter set: keys are the modifier bits passed to the stroke, and turnoutNumber is written
// into vxg before the drag.
struct EndCase {
    const char* name;
    std::uint32_t keys;
    ArtboardPoint dragTo;
    double turnoutNumber;
    ArtboardPoint end;  // the piece's last anchor
};

class CrossoverEndTest : public CrossoverTest, public testing::WithParamInterface<EndCase> {};

TEST_P(CrossoverEndTest, PieceEndsOnTheParallelTrack) {
    const EndCase& c = GetParam();
    vxg.turnoutNumber = c.turnoutNumber;
    driver.stroke({100, 100}, {c.dragTo}, c.keys);
    const auto made = doc->paths();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_POINT_NEAR(made[0]->segs().back().p, c.end);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossoverEndTest,
                         testing::Values(
                             // Option puts the piece on the other side: only the across-track offsets change sign.
                             EndCase{"Flipped", hdi::core::OptionModifierKey, {200, 100}, 6, {134.2983, 97.0022}},
                             // Travel up the screen: the end lies up and to the right of travel.
                             EndCase{"Up", 0, {100, 0}, 6, {102.9978, 65.7017}},
                             // A longer turnout stretches the piece along the track only.
                             EndCase{"NumberEight", 0, {200, 100}, 8, {100 + 34.2983 * 8 / 6, 102.9978}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossoverTest, FlippedMirrorsEveryHandleAcrossTheTrack) {
    driver.stroke({100, 100}, {{200, 100}}, hdi::core::OptionModifierKey);
    const auto& a = doc->paths().front()->segs();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_ANCHOR(a[1], ArtboardPoint(117.1491, 98.5011), ArtboardPoint(111.7973, 99.3977),
                  ArtboardPoint(122.5010, 97.6045));
}

TEST_F(CrossoverTest, InTheMiddleOfAPathItRunsAlongTheTangentNearerTheDragAndIsNotJoined) {
    ArtObject* track = trackPath({{0, 0}, {200, 0}});
    // The drag ends behind the start in x, so the piece runs along -x. The drag is also at +y, so
    // the end's across offset is +2.9978, ending at (65.7017, 2.9978).
    driver.stroke({100, 0}, {{50, 10}});  // against the path's direction, below it
    ASSERT_EQ(track->segs().size(), 2u);
    const auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    // Along -x, on the side of the drag.
    EXPECT_POINT_NEAR(made[0]->segs().back().p, ArtboardPoint(100 - 34.2983, 2.9978));
    EXPECT_TRUE(isSelected(made[0]));
    EXPECT_FALSE(isSelected(track));
}

TEST_F(CrossoverTest, AtTheLastEndItIsJoinedOntoThePath) {
    ArtObject* track = trackPath({{-100, 0}, {0, 0}});
    driver.stroke({0, 0}, {{50, 0}});
    // After the join the track is the only path: the piece's separate path is gone.
    ASSERT_EQ(doc->paths(), std::vector<ArtObject*>{track});
    const auto& a = track->segs();
    // 2 track anchors plus 3 piece anchors, less the shared one at (0, 0), gives 4.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_CORNER(a[0], ArtboardPoint(-100, 0));
    EXPECT_ANCHOR(a[1], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(4.9645, 0));
    EXPECT_FALSE(a[1].corner);
    EXPECT_POINT_NEAR(a[3].p, ArtboardPoint(34.2983, 2.9978));
    EXPECT_TRUE(isSelected(track));
}

TEST_F(CrossoverTest, AtTheFirstEndItLeavesOutwardAndThePathIsReversedBeforeTheJoin) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}});
    driver.mouseDown({0, 0});
    driver.drag({-50, 0});
    // While dragging the piece points away from the path.
    const auto preview = pathsBesides({track});
    ASSERT_FALSE(preview.empty());
    // The preview is still a separate path during the drag; the join happens only on mouse-up.
    EXPECT_POINT_NEAR(preview.front()->segs().back().p, ArtboardPoint(-34.2983, -2.9978));
    driver.mouseUp({-50, 0});

    ASSERT_EQ(doc->paths(), std::vector<ArtObject*>{track});
    const auto& a = track->segs();
    ASSERT_EQ(a.size(), 4u);  // a two-anchor line and a three-anchor piece, one anchor shared
    // Reversed: the former last anchor (100, 0) now comes first.
    EXPECT_CORNER(a[0], ArtboardPoint(100, 0));
    EXPECT_ANCHOR(a[1], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(-4.9645, 0));
    EXPECT_POINT_NEAR(a[3].p, ArtboardPoint(-34.2983, -2.9978));
    EXPECT_TRUE(isSelected(track));
}

TEST_F(CrossoverTest, OnASinglePointPathItFollowsWorkAngleAboveThatPathAndIsNotJoined) {
    ArtObject* above = trackPath({{300, 300}, {400, 300}});
    ArtObject* dot = doc->addPath(host::cornerAnchors({{50, 50}}));
    doc->reorder(dot, hdi::core::BelowPaintOrder, above);
    // The drag points along -y, yet the piece still runs along +x.
    driver.stroke({50, 50}, {{50, -50}});  // the drag does not turn the piece
    ASSERT_EQ(dot->segs().size(), 1u);
    const auto paths = doc->paths();
    // The new piece is stacked directly above the dot, between it and the upper path. Its end is
    // (50 + 34.2983, 50 - 2.9978).
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], above);
    EXPECT_EQ(paths[2], dot);
    // Along workAngle 0; the drag lies counter-clockwise of it, so the side is flipped.
    EXPECT_POINT_NEAR(paths[1]->segs().back().p, ArtboardPoint(84.2983, 47.0022));
}

TEST_F(CrossoverTest, ALockedReferenceIsDroppedAndNeverJoined) {
    // The locked track has a lent colour and width 2.0, yet the piece gets the default 0.75 width.
    ArtObject* track = trackPath({{-100, 0}, {0, 0}}, lentColour(), 2.0);
    doc->setLocked(track, true);
    driver.stroke({0, 0}, {{50, 0}});
    ASSERT_EQ(track->segs().size(), 2u);
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 2u);
    expectTrackStyle(paths[0], 0.75);
    EXPECT_FALSE(isSelected(track));  // no join was tried
}

TEST_F(CrossoverTest, AnUnstrokedReferenceLendsNothingButIsStillStackedOnAndJoined) {
    ArtObject* track = trackPath({{-100, 0}, {0, 0}});
    hdi::core::PathStyle bare = track->style();
    bare.strokeVisible = false;
    // Width 4 with strokeVisible false: the piece below still takes the default 0.75, not 4.
    bare.stroke.width = 4.0;
    doc->setStyle(track, bare);
    ArtObject* above = trackPath({{300, 300}, {400, 300}});

    driver.mouseDown({0, 0});
    driver.drag({50, 0});
    driver.drag({60, 0});
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], above);
    EXPECT_EQ(paths[2], track);
    // During the drag the piece sits between above and track; mouse-up then joins it, leaving 2
    // paths.
    expectTrackStyle(paths[1], 0.75);
    driver.mouseUp({60, 0});
    EXPECT_EQ(track->segs().size(), 4u);
    EXPECT_EQ(doc->paths().size(), 2u);
}

// A track ending at (0, 0) with the given number of anchors, the rest strung out along -x.
ArtObject* longTrack(host::Document& doc, int anchors) {
    std::vector<ArtboardPoint> points;
    // Counting down gives x from -0.01 x (anchors - 1) up to 0, so the last anchor is at the
    // origin.
    for (int i = anchors - 1; i >= 0; --i) points.emplace_back(-0.01 * i, 0.0);
    return doc.addPath(host::cornerAnchors(points));
}

TEST_F(CrossoverTest, AJoinReachingThePointLimitGoesAhead) {
    // 31998 + 3 - 1 shared = 32000 anchors, which the join accepts.
    ArtObject* track = longTrack(*doc, 31998);
    driver.stroke({0, 0}, {{50, 0}});
    EXPECT_EQ(track->segs().size(), 32000u);
    EXPECT_EQ(doc->paths().size(), 1u);
    EXPECT_TRUE(app().alerts().empty());
}

TEST_F(CrossoverTest, AJoinPastThePointLimitIsRefusedAndBothPathsEndSelected) {
    // 31999 + 3 - 1 = 32001 anchors: the join is refused with an error alert, and both paths stay,
    // selected.
    ArtObject* track = longTrack(*doc, 31999);
    driver.stroke({0, 0}, {{50, 0}});
    EXPECT_EQ(track->segs().size(), 31999u);
    ASSERT_EQ(app().alerts().size(), 1u);
    EXPECT_EQ(app().alerts()[0].kind, host::AlertRecord::Error);
    EXPECT_EQ(app().alerts()[0].text, "Joining paths would create too many points for one path object.");
    const auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(isSelected(made[0]));
    EXPECT_TRUE(isSelected(track));
}

TEST_F(CrossoverTest, AnnotationNamesTheTurnoutNumber) {
    vxg.turnoutNumber = 12;
    driver.mouseDown({0, 0});
    // The text is set on mouse-down already, before any drag.
    EXPECT_EQ(vxg.annoText, "No. 12");
    driver.drag({10, 0});
    EXPECT_EQ(vxg.annoText, "No. 12");
}

TEST_F(CrossoverTest, WritesAnSvgOfTwoTracksAndTheCrossoverBetweenThem) {
    // At scale 1.0, the piece from (100, 0) joins onto near's last end: 2 + 3 - 1 = 4 anchors.
    vxg.planScale = 1.0;  // a larger drawing to look at
    ArtObject* near = trackPath({{0, 0}, {100, 0}});
    trackPath({{0, 11.99}, {300, 11.99}});
    driver.stroke({100, 0}, {{150, 5}});
    ASSERT_EQ(near->segs().size(), 4u);
    writeSvg("crossover");
}

}  // namespace
}  // namespace draw_test
