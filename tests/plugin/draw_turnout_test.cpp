#include <cmath>
#include <numbers>
#include <string>

#include "DrawFixture.h"
#include "hdi/core/Types.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
constexpr auto kControl = hdi::core::ControlModifierKey;

class TurnoutTest : public DrawTest {
protected:
    // The straight leg and the diverging route that the last drawing call left.
    ArtObject* straight() const { return vxg.newPath; }
    ArtObject* route() const { return vxg.newPath2; }

    // Mouse-down at the origin on empty canvas and drag events along +x, one for each key set:
    // the turnout is then laid in its local frame.
    void localTurnout(std::initializer_list<std::uint32_t> keysOfEachDrag) {
        driver.mouseDown({0, 0});
        double x = 50;
        for (std::uint32_t keys : keysOfEachDrag) driver.drag({x++, 0}, keys);
    }

    UserDrag driver{"Turnout Tool"};
};

TEST_F(TurnoutTest, NumberSixInTheLocalFrame) {
    localTurnout({0, 0});
    ASSERT_NE(straight(), nullptr);
    ASSERT_NE(route(), nullptr);
    const auto& s = straight()->segs();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_CORNER(s[0], ArtboardPoint(0, 0));
    EXPECT_CORNER(s[1], ArtboardPoint(18.0770, 0));
    const auto& r = route()->segs();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_ANCHOR(r[0], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(5.7926, 0));
    EXPECT_ANCHOR(r[1], ArtboardPoint(17.9773, 1.4989), ArtboardPoint(12.6254, 0.6023), ArtboardPoint(17.9773, 1.4989));
    EXPECT_FALSE(r[0].corner);
    EXPECT_FALSE(r[1].corner);
    // The route leaves its end 9.51 degrees clockwise of travel.
    EXPECT_NEAR((r[1].in ^ r[1].p).asDegrees(), -9.51, 0.005);
    expectTrackStyle(straight(), 0.75);
    expectTrackStyle(route(), 0.75);
    EXPECT_EQ(vxg.annoText, "No. 6");
}

TEST_F(TurnoutTest, ExitAngleDependsOnTheNumberAlone) {
    struct Case {
        double number;
        double degrees;  // clockwise of travel, to the two decimals given for it
    };
    double y = 0;
    for (const Case& c : {Case{4.0, 14.11}, Case{8.0, 7.16}}) {
        const double number = c.number;
        for (double scale : {0.25, 0.5}) {
            vxg.turnoutNumber = number;
            vxg.planScale = scale;
            vxg.trackCenters = scale == 0.25 ? 2.0 : 2.5;
            driver.mouseDown({0, y});
            driver.drag({50, y});
            const auto& r = route()->segs();
            EXPECT_NEAR(-(r[1].in ^ r[1].p).asDegrees(), std::atan(1.00523 / number) * 180 / std::numbers::pi, 1e-3)
                << number << " at " << scale;
            EXPECT_NEAR(-(r[1].in ^ r[1].p).asDegrees(), c.degrees, 0.005) << number << " at " << scale;
            driver.mouseUp({50, y});
            y += 100;
        }
    }
}

TEST_F(TurnoutTest, GuideLineRunsOnFromTheDivergingEndWhileDragging) {
    localTurnout({0, 0});
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 3u);
    ArtObject* guide = paths[0];
    EXPECT_NE(guide, straight());
    EXPECT_NE(guide, route());
    ASSERT_EQ(guide->segs().size(), 2u);
    EXPECT_POINT_NEAR(guide->segs()[0].p, route()->segs()[1].p);
    EXPECT_NEAR(guide->segs()[0].p | guide->segs()[1].p, 62.5, 1e-4);
    EXPECT_NEAR((guide->segs()[0].p ^ guide->segs()[1].p).asDegrees(), -9.51, 0.005);
    EXPECT_EQ(guide->style(), doc->currentStyle);  // the host's style for new art
    // No guide on the mouse-down pass or at mouse-up.
    driver.mouseUp({51, 0});
    EXPECT_EQ(doc->paths().size(), 2u);
}

TEST_F(TurnoutTest, OptionPutsTheRouteOnTheLeft) {
    localTurnout({hdi::core::OptionModifierKey});
    EXPECT_POINT_NEAR(route()->segs()[1].p, ArtboardPoint(17.9773, -1.4989));
    EXPECT_POINT_NEAR(straight()->segs()[1].p, ArtboardPoint(18.0770, 0));
}

TEST_F(TurnoutTest, FirstControlPressMirrorsEndForEnd) {
    localTurnout({kControl});
    EXPECT_TRUE(vxg.controlToggle);
    EXPECT_POINT_NEAR(straight()->segs()[0].p, ArtboardPoint(18.0770, 0));
    EXPECT_POINT_NEAR(straight()->segs()[1].p, ArtboardPoint(0, 0));
    EXPECT_POINT_NEAR(route()->segs()[0].p, ArtboardPoint(18.0770, 0));
    EXPECT_POINT_NEAR(route()->segs()[1].p, ArtboardPoint(0.0997, 1.4989));
    // The guide line is mirrored with the pieces.
    ArtObject* guide = doc->paths().front();
    EXPECT_POINT_NEAR(guide->segs()[0].p, ArtboardPoint(0.0997, 1.4989));
}

TEST_F(TurnoutTest, SecondControlPressLaysItFromTheDivergingEnd) {
    localTurnout({kControl, 0, kControl});
    EXPECT_FALSE(vxg.controlToggle);
    const auto& r = route()->segs();
    EXPECT_ANCHOR(r[0], ArtboardPoint(0, 0), ArtboardPoint(0, 0), ArtboardPoint(5.4265, 0));
    EXPECT_POINT_NEAR(r[1].p, ArtboardPoint(17.9779, -1.4922));
    EXPECT_POINT_NEAR(straight()->segs()[0].p, ArtboardPoint(17.9779, -1.4922));
    EXPECT_POINT_NEAR(straight()->segs()[1].p, ArtboardPoint(0.1494, 1.4948));
    // The guide line now starts at the origin, where the route's end was brought.
    EXPECT_POINT_NEAR(doc->paths().front()->segs()[0].p, ArtboardPoint(0, 0));
}

TEST_F(TurnoutTest, OnEmptyCanvasOnlyTheRouteIsSelectedWhileDraggingAndBothAtMouseUp) {
    testing::internal::CaptureStdout();
    localTurnout({0, 0});
    EXPECT_EQ(doc->selection(), std::vector<ArtObject*>{route()});
    driver.mouseUp({51, 0});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_FALSE(paths[0]->segs()[0].corner);  // the route, smooth, lies uppermost
    EXPECT_TRUE(paths[1]->segs()[0].corner);
    EXPECT_TRUE(isSelected(paths[0]));
    EXPECT_TRUE(isSelected(paths[1]));
}

TEST_F(TurnoutTest, PiecesGoOnTopOfTheLayerAndTheCarrierIsRemoved) {
    ArtObject* track = trackPath({{0, 0}, {200, 0}}, lentColour(), 2.0);
    ArtObject* other = trackPath({{0, 50}, {200, 50}});
    // In the middle of a path the existing track serves as the straight leg.
    driver.stroke({100, 0}, {{50, 10}});
    const auto paths = doc->paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], other);
    EXPECT_EQ(paths[2], track);
    ASSERT_EQ(track->segs().size(), 2u);
    // Against the path's direction, on the side of the drag, in the path's stroke.
    EXPECT_POINT_NEAR(paths[0]->segs()[1].p, ArtboardPoint(100 - 17.9773, 1.4989));
    EXPECT_EQ(paths[0]->style().stroke.color, lentColour());
    EXPECT_DOUBLE_EQ(paths[0]->style().stroke.width, 2.0);
    for (const ArtObject* c = doc->layers().front()->group->firstChild; c; c = c->next) EXPECT_TRUE(c->isPath());
}

struct JoinCase {
    const char* name;
    ArtboardPoint trackFrom, trackTo;  // the drag starts at (0, 0), an end of the track
    ArtboardPoint dragTo;
    std::vector<std::uint32_t> keys;           // of each drag event
    std::vector<ArtboardPoint> joined;         // the anchors of the track after mouse-up
    std::vector<ArtboardPoint> besideAnchors;  // the piece left beside it, if any
    std::string printed;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class TurnoutJoinTest : public TurnoutTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(TurnoutJoinTest, JoinsThePieceTheLayoutStartsAtTheDragStart) {
    const JoinCase& c = GetParam();
    ArtObject* track = trackPath({c.trackFrom, c.trackTo});
    testing::internal::CaptureStdout();
    driver.mouseDown({0, 0});
    for (std::uint32_t keys : c.keys) driver.drag(c.dragTo, keys);
    driver.mouseUp(c.dragTo);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);

    ASSERT_EQ(track->segs().size(), c.joined.size());
    for (std::size_t i = 0; i < c.joined.size(); ++i) EXPECT_POINT_NEAR(track->segs()[i].p, c.joined[i]) << i;
    const auto beside = pathsBesides({track});
    ASSERT_EQ(beside.size(), c.besideAnchors.empty() ? 0u : 1u);
    std::vector<ArtObject*> selected{beside.begin(), beside.end()};
    if (c.joined.size() > 2) selected.push_back(track);
    for (ArtObject* p : selected) EXPECT_TRUE(isSelected(p));
    EXPECT_EQ(doc->selection().size(), selected.size());
    if (beside.empty()) return;
    ASSERT_EQ(beside[0]->segs().size(), c.besideAnchors.size());
    for (std::size_t i = 0; i < c.besideAnchors.size(); ++i)
        EXPECT_POINT_NEAR(beside[0]->segs()[i].p, c.besideAnchors[i]) << i;
}

const ArtboardPoint kRouteEnd{17.9773, 1.4989};
const ArtboardPoint kStraightEnd{18.0770, 0};

// One case a line, so the cases read as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TurnoutJoinTest,
    testing::Values(
        JoinCase{"LastEndNoKeys", {-100, 0}, {0, 0}, {50, 0}, {0, 0},
                 {{-100, 0}, {0, 0}, kStraightEnd}, {{0, 0}, kRouteEnd}, "else includes straight\n"},
        // The track is reversed first, so the joined path ends in the straight leg.
        JoinCase{"FirstEndNoKeys", {0, 0}, {100, 0}, {-50, 0}, {0, 0},
                 {{100, 0}, {0, 0}, {-18.0770, 0}}, {{0, 0}, {-17.9773, -1.4989}}, "else includes straight\n"},
        JoinCase{"CommandDropsTheStraightLeg", {-100, 0}, {0, 0}, {50, 0}, {hdi::core::CommandModifierKey},
                 {{-100, 0}, {0, 0}, kRouteEnd}, {}, "else else?\n"},
        // Mirrored: the straight leg is turned round to start at the drag start.
        JoinCase{"Mirrored", {-100, 0}, {0, 0}, {50, 0}, {kControl},
                 {{-100, 0}, {0, 0}, kStraightEnd}, {kStraightEnd, {0.0997, 1.4989}}, ""},
        JoinCase{"FromTheDivergingEnd", {-100, 0}, {0, 0}, {50, 0}, {kControl, 0, kControl},
                 {{-100, 0}, {0, 0}, {17.9779, -1.4922}}, {{17.9779, -1.4922}, {0.1494, 1.4948}}, ""},
        JoinCase{"FromTheDivergingEndWithoutStraightLeg", {-100, 0}, {0, 0}, {50, 0},
                 {kControl | hdi::core::CommandModifierKey, 0, kControl | hdi::core::CommandModifierKey},
                 {{-100, 0}, {0, 0}, {17.9779, -1.4922}}, {}, ""},
        // Mirrored without a straight leg no piece starts at the drag start: nothing is joined.
        JoinCase{"MirroredWithoutStraightLegJoinsNothing", {-100, 0}, {0, 0}, {50, 0},
                 {kControl | hdi::core::CommandModifierKey},
                 {{-100, 0}, {0, 0}}, {kStraightEnd, {0.0997, 1.4989}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TurnoutTest, ARefusedJoinStillMakesTheSelectionOfTheTable) {
    std::vector<ArtboardPoint> points;
    for (int i = 31999; i >= 0; --i) points.emplace_back(-0.01 * i, 0.0);
    ArtObject* track = doc->addPath(host::cornerAnchors(points));  // 32000 anchors
    testing::internal::CaptureStdout();
    driver.stroke({0, 0}, {{50, 0}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "else includes straight\n");
    EXPECT_EQ(track->segs().size(), 32000u);
    ASSERT_EQ(app().alerts().size(), 1u);
    EXPECT_EQ(app().alerts()[0].kind, host::AlertRecord::Error);
    // The straight leg stays a path of its own; the track and the route are selected.
    const auto made = pathsBesides({track});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(doc->selection().size(), 2u);
    EXPECT_TRUE(isSelected(track));
    // The straight leg (corner anchors) is not selected; the route (smooth ones) is.
    for (const ArtObject* p : made) EXPECT_EQ(isSelected(p), !p->segs()[0].corner);
}

TEST_F(TurnoutTest, AnnotationShowsTheNumberInItsDefaultForm) {
    vxg.turnoutNumber = 7.5;
    driver.mouseDown({0, 0});
    EXPECT_EQ(vxg.annoText, "No. 7.5");
}

TEST_F(TurnoutTest, WritesAnSvgOfATrackWithTurnouts) {
    vxg.planScale = 1.0;
    ArtObject* track = trackPath({{0, 0}, {100, 0}});
    driver.stroke({100, 0}, {{150, 0}});  // continues the track
    driver.stroke({50, 0}, {{0, -10}});   // branches off its middle, backwards
    ASSERT_EQ(track->segs().size(), 3u);
    EXPECT_EQ(doc->paths().size(), 3u);
    writeSvg("turnout");
}

}  // namespace
}  // namespace draw_test
