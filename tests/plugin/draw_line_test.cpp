/*
 * Drives the line tool through simulated mouse-down, drag and mouse-up passes on the fixture's
 * document, with optional modifier keys. After each pass it checks the paths made, their anchors,
 * style and stacking, the selection, and the annotation text and tool state left in vxg. Order
 * matters: the line exists from the mouse-down pass but is selected only at mouse-up, and any join
 * onto an existing track happens then too. The parameterised suites cover plain clicks at several
 * places and command-key measurement in five directions. TangentLineTest adds a fixed diagonal
 * track for the option-key tangent cases.
 */
#include <cmath>
#include <string>

#include "DrawFixture.h"
#include "hdi/core/Types.h"
#include "host/Application.h"
#include "vx/geo/HitInfo.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;
constexpr auto kOption = hdi::core::OptionModifierKey;
// Every expected annotation has this suffix after its angle number.
const std::string kDeg = "\xC2\xB0";

class LineTest : public DrawTest {
protected:
    // Each test sends its events through this driver to the tool named here.
    UserDrag driver{"Line Tool"};
};

// The mouse-down pass alone already makes a two-anchor path with both anchors at the press point,
// and vxg.newPath records that path.
TEST_F(LineTest, MouseDownPassDrawsAZeroLengthLineAndAZeroAngle) {
    driver.mouseDown({10, 10});
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0]->segs().size(), 2u);
    EXPECT_CORNER(paths[0]->segs()[0], ArtboardPoint(10, 10));
    EXPECT_CORNER(paths[0]->segs()[1], ArtboardPoint(10, 10));
    EXPECT_EQ(vxg.annoText, "0\"\n0" + kDeg);
    EXPECT_EQ(vxg.newPath, paths[0]);
}

// The direction to the right is -atan2(0, dx), a negative zero; the annotation reads it as 0.
TEST_F(LineTest, ALineDrawnToTheRightReadsZeroDegrees) {
    driver.mouseDown({100, 100});
    driver.drag({172, 100});
    // The annotation turns points into inches as points / 72 / planScale × 12; here 72 / 72 / 0.25
    // × 12 = 48.
    EXPECT_EQ(vxg.annoText, "48\"\n0" + kDeg);
}

TEST_F(LineTest, FreeLineRunsFromTheStartToTheCursorAndIsSelectedOnlyAtMouseUp) {
    ArtObject* other = trackPath({{0, 300}, {10, 300}});
    driver.mouseDown({100, 100});
    driver.drag({120, 60});
    driver.drag({100, 28});
    auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 2u);
    // The line is not selected while dragging.
    EXPECT_TRUE(doc->selection().empty());
    EXPECT_EQ(vxg.annoText, "48\"\n90" + kDeg);  // 72 points at scale 1/4
    driver.mouseUp({100, 28});

    paths = doc->paths();
    ASSERT_EQ(paths.size(), 2u);
    // In doc->paths() index 0 is the topmost path, so the new free line sits above the older path.
    EXPECT_EQ(paths[1], other);  // on top inside the layer's group
    EXPECT_CORNER(paths[0]->segs()[0], ArtboardPoint(100, 100));
    EXPECT_CORNER(paths[0]->segs()[1], ArtboardPoint(100, 28));
    EXPECT_FALSE(paths[0]->closed());
    // No path lies under the start, so no colour or width is lent and the line takes the track
    // style at width 0.75.
    expectTrackStyle(paths[0], 0.75);
    EXPECT_EQ(doc->selection(), std::vector<ArtObject*>{paths[0]});
    EXPECT_EQ(vxg.annoText, "48\"\n90" + kDeg);  // the mouse-up drawing call's, kept after it
}

TEST_F(LineTest, OnAPathItRunsAlongTheTangentNearerTheDragAndWritesItBack) {
    ArtObject* track = trackPath({{0, 0}, {200, 0}}, lentColour(), 2.0);
    ArtObject* other = trackPath({{0, 300}, {10, 300}});
    // The angle 100 degrees in radians, since acos(-1) is pi.
    const double a = 100 * std::acos(-1.0) / 180;
    const ArtboardPoint to(100 + 50 * std::cos(a), -50 * std::sin(a));  // 100 degrees off the path
    driver.mouseDown({100, 0});
    driver.drag(to);
    driver.drag(to);
    // The drag at 100 degrees lies 80 degrees from the path's reverse (180) but 100 degrees from
    // its forward direction (0), so the reverse is taken.
    EXPECT_NEAR(vxg.workAngle.asDegrees(), -180, 1e-9);
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], other);
    EXPECT_EQ(paths[2], track);  // the line lies directly above its reference
    EXPECT_CORNER(paths[1]->segs()[0], ArtboardPoint(100, 0));
    // The line keeps the drag's 50-point length but lies along the chosen tangent: 50 points
    // toward -x from (100, 0) ends at (50, 0).
    EXPECT_CORNER(paths[1]->segs()[1], ArtboardPoint(50, 0));
    // The path under the start is the reference and lends its stroke colour and width 2.
    EXPECT_EQ(paths[1]->style().stroke.color, lentColour());
    EXPECT_DOUBLE_EQ(paths[1]->style().stroke.width, 2.0);
    // The annotation tells the drag, not the constrained line.
    EXPECT_EQ(vxg.annoText, "33.3333\"\n100" + kDeg);

    driver.mouseUp(to);  // ends far apart: no join
    EXPECT_EQ(track->segs().size(), 2u);
    EXPECT_EQ(doc->paths().size(), 3u);
    EXPECT_EQ(doc->selection(), std::vector<ArtObject*>{doc->paths()[1]});
}

TEST_F(LineTest, BegunAtTheLastEndAndDrawnOnItBecomesOnePathWithTheTrack) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}});
    driver.stroke({100, 0}, {{130, 0}, {150, 0}});
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 1u);
    // The track is no longer live art; its anchors now belong to the one remaining path.
    EXPECT_FALSE(host::isLiveArt(track));
    ASSERT_EQ(paths[0]->segs().size(), 2u);  // the straight joint is dropped
    // The merged path runs from the drawn end back to the track's first anchor, which reverses the
    // track's direction.
    EXPECT_POINT_NEAR(paths[0]->segs()[0].p, ArtboardPoint(150, 0));
    EXPECT_POINT_NEAR(paths[0]->segs()[1].p, ArtboardPoint(0, 0));
    EXPECT_EQ(doc->selection(), paths);
}

TEST_F(LineTest, BegunAtTheFirstEndAndDrawnOutwardItBecomesOnePathWithTheTrack) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}});
    driver.stroke({0, 0}, {{-50, 0}});
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_FALSE(host::isLiveArt(track));
    ASSERT_EQ(paths[0]->segs().size(), 2u);
    // Begun at the first end, the merged path starts at the new end and keeps the track's
    // direction toward (100, 0).
    EXPECT_POINT_NEAR(paths[0]->segs()[0].p, ArtboardPoint(-50, 0));
    EXPECT_POINT_NEAR(paths[0]->segs()[1].p, ArtboardPoint(100, 0));
}

// The join must never open a closed path: the line stays a path of its own beside it.
TEST_F(LineTest, BegunOnACornerOfAClosedPathItStaysApartAndThePathStaysClosed) {
    ArtObject* rectangle = trackPath({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    doc->setClosed(rectangle, true);
    const auto before = rectangle->segs();
    struct Case {
        ArtboardPoint from, to;
    };
    // The two starts are the rectangle's first and last anchors, the places where an open path
    // would be joined.
    for (const Case& c : {Case{{0, 0}, {-50, 0}}, Case{{0, 100}, {0, 150}}}) {
        driver.stroke(c.from, {c.to});
        ASSERT_TRUE(host::isLiveArt(rectangle));
        EXPECT_TRUE(rectangle->closed());
        // The anchor list is compared whole against the copy taken before the stroke.
        EXPECT_EQ(rectangle->segs(), before);
        const auto made = pathsBesides({rectangle});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->segs(), host::cornerAnchors({c.from, c.to}));
        EXPECT_EQ(doc->selection(), made);
        // The rectangle was the reference: it lent the line its width.
        EXPECT_DOUBLE_EQ(made[0]->style().stroke.width, 1.0);
        // The line is disposed so that the next case's pathsBesides finds only its own line.
        doc->dispose(made[0]);
    }
}

// One click place for the parameterised click test; name gives the test its suffix.
struct ClickCase {
    const char* name;
    std::vector<ArtboardPoint> track;  // empty: no track
    ArtboardPoint at;
};

// Lets googletest print the case by its name when a test fails.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class LineClickTest : public LineTest, public testing::WithParamInterface<ClickCase> {};

// A click without a drag makes a line of no length. It draws nothing and joins nothing: the
// document, its selection included, is left as the click found it.
TEST_P(LineClickTest, AClickWithoutADragLeavesTheDocumentAsItWas) {
    const ClickCase& c = GetParam();
    ArtObject* other = trackPath({{0, 300}, {10, 300}});
    doc->setSelected(other, true);
    // The track goes in through addPath with corner anchors and is not made with trackPath.
    if (!c.track.empty()) doc->addPath(host::cornerAnchors(c.track));
    const auto paths = doc->paths();
    std::vector<std::vector<hdi::core::ArtboardSegPoint>> anchors;
    // The anchors of every path are saved before the click so that any change made by it shows up.
    for (const ArtObject* p : paths) anchors.push_back(p->segs());

    driver.mouseDown(c.at);
    driver.mouseUp(c.at);

    // The path lists are compared by pointer, so a path the click made must be gone again after
    // mouse-up.
    ASSERT_EQ(doc->paths(), paths);
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(paths[i]->segs(), anchors[i]) << i;
    // The click does not select anything and does not clear the selection that was there before
    // it.
    EXPECT_EQ(doc->selection(), std::vector<ArtObject*>{other});
    EXPECT_EQ(vxg.annoText, "0\"\n0" + kDeg);
    EXPECT_TRUE(app().alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(Places, LineClickTest,
                         testing::Values(ClickCase{"AtTheLastEnd", {{0, 0}, {100, 0}}, {100, 0}},
                                         ClickCase{"AtTheFirstEnd", {{0, 0}, {100, 0}}, {0, 0}},
                                         ClickCase{"OnASinglePointPath", {{50, 50}}, {50, 50}},
                                         ClickCase{"InTheMiddleOfAPath", {{0, 0}, {100, 0}}, {50, 0}},
                                         ClickCase{"OnEmptyCanvas", {}, {50, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineTest, ALockedPathUnderTheStartIsNeitherFollowedNorJoined) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}}, lentColour(), 2.0);
    ArtObject* other = trackPath({{0, 300}, {10, 300}});
    doc->setLocked(track, true);
    // The drag goes 60 points back over the path toward -x.
    driver.stroke({100, 0}, {{40, 0}});  // back over the path
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], other);  // on top inside the layer's group
    EXPECT_EQ(track->segs(), host::cornerAnchors({{0, 0}, {100, 0}}));
    // The drag road keeps the hit's direction for a drag begun on a path; without the reference
    // the line makes no choice between it and its reverse.
    EXPECT_CORNER(paths[0]->segs()[1], ArtboardPoint(160, 0));
    // With no reference, the line takes the track style and not the locked path's colour and width
    // 2.
    expectTrackStyle(paths[0], 0.75);
}

// One command-key measurement drag from (100, 100); text is the annotation expected during the
// drag.
struct MeasureCase {
    const char* name;
    ArtboardPoint to;  // from (100, 100)
    std::string text;
};

void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class MeasureTest : public LineTest, public testing::WithParamInterface<MeasureCase> {};

// The drag starts on the track's first end, but the track still has its two anchors afterwards
// because a measurement joins nothing.
TEST_P(MeasureTest, CommandMeasuresTheDragAndLeavesNoArt) {
    const MeasureCase& c = GetParam();
    ArtObject* track = trackPath({{100, 100}, {200, 200}});
    driver.mouseDown({100, 100});
    driver.drag(c.to, hdi::core::CommandModifierKey);
    driver.drag(c.to, hdi::core::CommandModifierKey);
    EXPECT_EQ(vxg.annoText, c.text);
    const auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->segs(), host::cornerAnchors({{100, 100}, c.to}));
    // While measuring, the temporary line is drawn in the host's current style and not in the
    // track style.
    EXPECT_EQ(made[0]->style(), doc->currentStyle);
    driver.mouseUp(c.to);
    EXPECT_EQ(doc->paths(), std::vector<ArtObject*>{track});
    EXPECT_EQ(track->segs().size(), 2u);
    EXPECT_EQ(vxg.annoText, "");  // emptied at mouse-up, and a measurement draws nothing then
}

// Angles count counter-clockwise on screen, with y growing downward, so Up (y falling) reads 90
// and Down reads -90. Down is 36 points, which reads 24 inches. UpRight is 36√2 ≈ 50.91 points,
// which reads 33.9411 inches.
INSTANTIATE_TEST_SUITE_P(Directions, MeasureTest,
                         testing::Values(MeasureCase{"Right", {172, 100}, "48\"\n0" + kDeg},
                                         MeasureCase{"Up", {100, 28}, "48\"\n90" + kDeg},
                                         MeasureCase{"Left", {28, 100}, "48\"\n-180" + kDeg},
                                         MeasureCase{"Down", {100, 136}, "24\"\n-90" + kDeg},
                                         MeasureCase{"UpRight", {136, 64}, "33.9411\"\n45" + kDeg}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineTest, MeasurementFollowsTheScale) {
    vxg.planScale = 0.5;
    driver.mouseDown({0, 0});
    driver.drag({0, -72}, hdi::core::CommandModifierKey);
    // At planScale 0.5, 72 points reads 72 / 72 / 0.5 × 12 = 24 inches, half the reading at 0.25.
    EXPECT_EQ(vxg.annoText, "24\"\n90" + kDeg);
}

// A diagonal track y = x / 2, whose tangent points 26.565 degrees clockwise of +x.
class TangentLineTest : public LineTest {
protected:
    void SetUp() override {
        LineTest::SetUp();
        // The track runs from (0, 0) to (200, 100), so y = x / 2 along it.
        track = trackPath({{0, 0}, {200, 100}});
    }
    // The 1440-point line through the hit point (100.4, 50.2) along the track.
    void expectTangentLine(const ArtObject* line) const {
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->segs().size(), 2u);
        // The press at (100, 51) projects onto direction (2, 1) / √5 at t = (200 + 51) / 5 = 50.2,
        // which gives the point (100.4, 50.2). half is 720 points along that direction.
        const ArtboardPoint hit(100.4, 50.2), half(720 * 2 / std::sqrt(5.0), 720 / std::sqrt(5.0));
        EXPECT_CORNER(line->segs()[0], hit + half);
        EXPECT_CORNER(line->segs()[1], hit - half);
        EXPECT_EQ(line->style(), doc->currentStyle);
    }
    ArtObject* track = nullptr;
};

// With option, the tangent is drawn again on each pass and only one copy is left. Nothing is
// selected, vxg.newPath stays null, the annotation keeps its earlier text, and mouse-up neither
// removes the tangent nor joins it.
TEST_F(TangentLineTest, OptionAloneOverAPathDrawsItsTangentOnEveryPass) {
    vxg.annoText = "before";
    driver.mouseDown({100, 51}, kOption);
    expectTangentLine(pathsBesides({track}).front());
    driver.drag({100, 51}, kOption);
    driver.drag({100, 51}, kOption);
    auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    expectTangentLine(made[0]);
    EXPECT_TRUE(doc->selection().empty());
    EXPECT_EQ(vxg.newPath, nullptr);
    EXPECT_EQ(vxg.annoText, "before");
    driver.mouseUp({100, 51});
    made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    expectTangentLine(made[0]);
    EXPECT_EQ(track->segs().size(), 2u);
}

TEST_F(TangentLineTest, TheOptionTestInstallsThePathAsTheReference) {
    driver.mouseDown({300, 300});
    driver.drag({100, 51}, kOption);
    EXPECT_EQ(vxg.refPath, track);
    // The press was away from the path, so the option test alone makes the track the reference, at
    // a place that is neither end.
    EXPECT_EQ(vxg.refPathPlace, vx::geo::kElsewhereOnPath);
    EXPECT_POINT_NEAR(vxg.dragStartPoint, ArtboardPoint(100.4, 50.2));
    EXPECT_POINT_NEAR(vxg.hitPoint, ArtboardPoint(100.4, 50.2));
    EXPECT_POINT_NEAR(vxg.cursorPoint, ArtboardPoint(100.4, 50.2));
    // -atan(1 / 2) is -26.5651 degrees, which is the track's direction.
    EXPECT_NEAR(vxg.workAngle.asDegrees(), -26.5651, 1e-4);
}

TEST_F(TangentLineTest, OptionWithShiftDrawsTheTwoPointLine) {
    driver.mouseDown({300, 300});
    driver.drag({100, 200}, kOption | hdi::core::ShiftModifierKey);
    driver.drag({100, 200}, kOption | hdi::core::ShiftModifierKey);
    const auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 1u);
    // With shift added, the option tangent is not drawn: the line starts at the mouse-down point
    // and takes the track style.
    EXPECT_CORNER(made[0]->segs()[0], ArtboardPoint(300, 300));
    expectTrackStyle(made[0], 0.75);
}

TEST_F(TangentLineTest, OptionOverEmptyCanvasDrawsNothingAndChangesNothing) {
    driver.mouseDown({300, 300}, kOption);
    driver.drag({310, 300}, kOption);
    EXPECT_EQ(doc->paths(), std::vector<ArtObject*>{track});
    EXPECT_EQ(vxg.refPath, nullptr);
    // With no path under the cursor, the drag start stays where the mouse went down.
    EXPECT_EQ(vxg.dragStartPoint, ArtboardPoint(300, 300));
    EXPECT_EQ(vxg.annoText, "");
    driver.mouseUp({310, 300});
    EXPECT_EQ(doc->paths(), std::vector<ArtObject*>{track});
}

// The option test may install a locked path after mouse-down, when the usual drop is past; the
// line must still leave it alone once option is let go.
TEST_F(TangentLineTest, ALockedPathFoundWithOptionIsNotJoinedLater) {
    ArtObject* locked = trackPath({{0, 200}, {100, 200}});
    doc->setLocked(locked, true);
    driver.mouseDown({300, 300});
    driver.drag({100, 200}, kOption);
    // (100, 200) is the locked path's last anchor, so the option test installs it at its last end.
    EXPECT_EQ(vxg.refPath, locked);
    EXPECT_EQ(vxg.refPathPlace, vx::geo::kAtLastEnd);
    driver.drag({150, 200});
    driver.mouseUp({150, 200});
    ASSERT_TRUE(host::isLiveArt(locked));
    EXPECT_EQ(locked->segs(), host::cornerAnchors({{0, 200}, {100, 200}}));
    const auto made = pathsBesides({track, locked});
    ASSERT_EQ(made.size(), 1u);
    // The line starts at the installed point (100, 200), but the locked path keeps its own two
    // anchors.
    EXPECT_CORNER(made[0]->segs()[0], ArtboardPoint(100, 200));
    EXPECT_CORNER(made[0]->segs()[1], ArtboardPoint(150, 200));
}

TEST_F(LineTest, WritesAnSvgOfLinesAndATangent) {
    ArtObject* track = trackPath({{0, 0}, {100, 0}});
    driver.stroke({100, 0}, {{180, 0}});  // joined on
    driver.stroke({50, 50}, {{120, 90}});
    driver.mouseDown({300, 300});
    // The second line runs from (50, 50) to (120, 90) and passes y = 70 at x = 85, half a point
    // from this cursor.
    driver.mouseUp({85, 70.5}, kOption);  // a tangent of the second line
    EXPECT_FALSE(host::isLiveArt(track));
    // The three paths are the track merged with the first line, the second line and the tangent.
    EXPECT_EQ(doc->paths().size(), 3u);
    writeSvg("line");
}

}  // namespace
}  // namespace draw_test
