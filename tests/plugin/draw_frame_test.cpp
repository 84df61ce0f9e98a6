// What the five drawing functions share: passes, the drop of an uneditable reference path, and
// what a stroked reference path lends.
#include <iostream>
#include <string>

#include "DrawFixture.h"
#include "host/Application.h"
#include "vx/geo/HitInfo.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;

struct Tool {
    const char* name;
    const char* title;
    double width;  // of the piece when nothing lends one
};

const Tool kTools[] = {
    {"Turnout", "Turnout Tool", 0.75}, {"Crossover", "Crossover Tool", 0.75},
    {"Curve", "Curve Tool", 0.75},     {"Line", "Line Tool", 0.75},
    {"Stub", "Stub Tool", 0.5},
};

std::string toolName(const testing::TestParamInfo<Tool>& info) { return info.param.name; }
void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

class FrameTest : public DrawTest, public testing::WithParamInterface<Tool> {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testing::internal::CaptureStdout();  // the curve's diagnostics
    }
    void TearDown() override {
        // The test's failure reports went to standard output too.
        const std::string captured = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::cout << captured;
        DrawTest::TearDown();
    }
};

// Every pass builds its piece anew, and the host's undo before each drag event but the first
// (and before mouse-up) takes earlier passes away: the mouse-down piece stays beside the first
// drag event's only.
TEST_P(FrameTest, EachPassDrawsAfreshAndTheDragRoadTakesEarlierPassesBack) {
    ArtObject* track = trackPath({{0, 0}, {200, 0}});
    UserDrag driver(GetParam().title);
    const auto allLive = [](const std::vector<ArtObject*>& arts) {
        for (ArtObject* a : arts) {
            if (!host::isLiveArt(a)) return false;
        }
        return true;
    };
    const auto noneLive = [](const std::vector<ArtObject*>& arts) {
        for (ArtObject* a : arts) {
            if (host::isLiveArt(a)) return false;
        }
        return true;
    };
    driver.mouseDown({100, 0});
    const auto ofMouseDown = pathsBesides({track});
    ASSERT_FALSE(ofMouseDown.empty());
    driver.drag({150, 1});
    const auto ofFirstDrag = pathsBesides({track});
    EXPECT_GT(ofFirstDrag.size(), ofMouseDown.size());
    EXPECT_TRUE(allLive(ofMouseDown));
    driver.drag({160, 1});
    const auto ofSecondDrag = pathsBesides({track});
    EXPECT_FALSE(ofSecondDrag.empty());
    EXPECT_TRUE(noneLive(ofFirstDrag));
    driver.mouseUp({160, 1});
    EXPECT_FALSE(pathsBesides({track}).empty());
    EXPECT_TRUE(noneLive(ofSecondDrag));
    EXPECT_EQ(track->segs().size(), 2u);
}

// An uneditable reference path met at its last end: it is forgotten on the mouse-down pass, so
// nothing is stacked on it, styled from it, constrained to it or joined with it.
void expectReferenceLeftAlone(host::Document& doc, ArtObject* track, const Tool& tool,
                              const std::vector<ArtObject*>& made) {
    ASSERT_TRUE(host::isLiveArt(track));
    EXPECT_EQ(track->segs(), host::cornerAnchors({{0, 0}, {100, 0}}));
    for (ArtObject* p : made) {
        expectTrackStyle(p, tool.width);
        EXPECT_NE(p->next, track) << "stacked directly above the reference path";
    }
    EXPECT_EQ(doc.paths().back(), track);
    EXPECT_FALSE(track->selected);
}

TEST_P(FrameTest, ALockedReferenceIsDroppedOnTheMouseDownPass) {
    const Tool& tool = GetParam();
    ArtObject* track = trackPath({{0, 0}, {100, 0}}, lentColour(), 2.0);
    ArtObject* other = trackPath({{0, 300}, {10, 300}});
    doc->setLocked(track, true);
    UserDrag driver(tool.title);
    driver.mouseDown({100, 0});
    EXPECT_EQ(vxg.refPath, nullptr);
    EXPECT_EQ(vxg.refPathPlace, vx::geo::kAtLastEnd);
    driver.drag({150, 0});
    driver.drag({160, 0});
    EXPECT_EQ(vxg.refPath, nullptr);
    driver.mouseUp({160, 0});
    expectReferenceLeftAlone(*doc, track, tool, pathsBesides({track, other}));
}

// Begun in the middle of a stroked track, every piece takes its colour and, but for the stub,
// its width.
TEST_P(FrameTest, AStrokedReferenceLendsItsStroke) {
    const Tool& tool = GetParam();
    ArtObject* track = trackPath({{0, 0}, {200, 0}}, lentColour(), 2.5);
    UserDrag driver(tool.title);
    driver.stroke({100, 0}, {{150, 1}});
    const auto made = pathsBesides({track});
    ASSERT_FALSE(made.empty());
    for (const ArtObject* p : made) {
        EXPECT_EQ(p->style().stroke.color, lentColour());
        EXPECT_DOUBLE_EQ(p->style().stroke.width, tool.width == 0.5 ? 0.5 : 2.5);
        EXPECT_TRUE(p->style().strokeVisible);
        EXPECT_FALSE(p->style().fillVisible);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, FrameTest, testing::ValuesIn(kTools), toolName);

// The tools that join a piece onto either end of a path.
class EndJoinTest : public DrawTest, public testing::WithParamInterface<Tool> {};

// Begun at the first end, the track is reversed so that the piece can grow it at its last end.
// When the point limit refuses the join, the track must come back in its own anchor order: a
// refusal changes nothing.
TEST_P(EndJoinTest, ARefusalAtTheFirstEndLeavesTheTrackInItsOwnOrder) {
    // 32000 anchors from (0, 0) along +x: no piece of two or more anchors can be added.
    std::vector<ArtboardPoint> points;
    for (int i = 0; i < 32000; ++i) points.emplace_back(0.01 * i, 0.0);
    ArtObject* track = doc->addPath(host::cornerAnchors(points));
    const auto before = track->segs();
    UserDrag driver(GetParam().title);
    testing::internal::CaptureStdout();  // the curve's and the turnout's diagnostics
    driver.stroke({0, 0}, {{-50, 0}});
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(app().alerts().size(), 1u);
    EXPECT_EQ(app().alerts()[0].text, "Joining paths would create too many points for one path object.");
    ASSERT_TRUE(host::isLiveArt(track));
    ASSERT_EQ(track->segs().size(), before.size());
    EXPECT_EQ(track->segs().front().p, ArtboardPoint(0, 0));
    EXPECT_TRUE(track->segs() == before) << "the track's anchors changed";
    EXPECT_FALSE(pathsBesides({track}).empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, EndJoinTest, testing::Values(kTools[0], kTools[1], kTools[2]), toolName);

}  // namespace
}  // namespace draw_test
