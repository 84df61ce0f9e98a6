// The drawing functions called directly on a drag state set up by hand, for what no user's drag
// through the host can bring about: a reference path hidden between the hit analysis and the
// mouse-down drawing call, and the empty operation.
#include <gtest/gtest.h>

#include <string>

#include "GeometryFixture.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Types.h"
#include "host/Document.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vxGlobals.h"

namespace geometry_test {
namespace {

using hdi::core::ArtboardPoint;

struct Tool {
    const char* name;
    void (*draw)();
    double width;  // of the piece when nothing lends one
};

const Tool kTools[] = {
    {"Turnout", &vx::geo::drawTurnout, 0.75}, {"Crossover", &vx::geo::drawCrossover, 0.75},
    {"Curve", &vx::geo::drawCurve, 0.75},     {"Line", &vx::geo::drawStraightLine, 0.75},
    {"Stub", &vx::geo::drawStub, 0.5},
};

void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

class DirectDrawTest : public geometry_support::GeometryTest, public testing::WithParamInterface<Tool> {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        testing::internal::CaptureStdout();  // the curve's diagnostics
    }
    void TearDown() override {
        const std::string captured = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::cout << captured;
        GeometryTest::TearDown();
    }

    // The state a mouse-down at the point leaves before its drawing call.
    static void pressAt(const ArtboardPoint& at) {
        vxg.startHitData = hdi::core::HitData(nullptr, at, hdi::core::SegPointOrSegmentHitRequest, 6.0);
        vxg.dragEndPoint = vxg.cursorPoint = vxg.hitPoint = vxg.dragStartPoint = vxg.startHitData.point();
        vx::geo::getHitInfo();
        vxg.sliceCount = 1;
        vxg.dragging = false;
        vxg.mouseDownPass = true;
    }
};

// The drop is made on the mouse-down pass whatever made the path uneditable since the hit: the
// later passes see no reference path, so nothing is stacked on it, styled from it or joined to it.
TEST_P(DirectDrawTest, AReferenceHiddenAfterTheHitIsDropped) {
    const Tool& tool = GetParam();
    ArtObject* track = line({{0, 0}, {100, 0}});
    hdi::core::PathStyle lent = track->style();
    lent.strokeVisible = true;
    lent.stroke.color = hdi::core::ArtColor::rgb(0.2, 0.4, 0.8);
    lent.stroke.width = 2.0;
    doc->setStyle(track, lent);
    ArtObject* other = line({{0, 300}, {10, 300}});

    pressAt({100, 0});
    ASSERT_EQ(vxg.refPath, track);
    doc->setHidden(track, true);
    tool.draw();
    EXPECT_EQ(vxg.refPath, nullptr);
    EXPECT_EQ(vxg.refPathPlace, vx::geo::kAtLastEnd);

    // The final pass: no drag in between, as after a click.
    vxg.mouseDownPass = false;
    tool.draw();
    EXPECT_EQ(track->segs(), host::cornerAnchors({{0, 0}, {100, 0}}));
    for (ArtObject* p : doc->paths()) {
        if (p == track || p == other) continue;
        EXPECT_EQ(p->style().stroke.color, hdi::core::ArtColor(1.0)) << tool.name;
        EXPECT_DOUBLE_EQ(p->style().stroke.width, tool.width) << tool.name;
        EXPECT_NE(p->next, track) << "stacked directly above the reference path";
    }
    EXPECT_FALSE(track->selected);
}

INSTANTIATE_TEST_SUITE_P(Tools, DirectDrawTest, testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

using DirectOperationTest = geometry_support::GeometryTest;

TEST_F(DirectOperationTest, FigureScalesDoesNothing) {
    line({{0, 0}, {100, 0}});
    vxg.annoText = "as it was";
    vxg.planScale = 0.5;
    const auto before = doc->paths();
    vx::geo::figureScales();
    EXPECT_EQ(doc->paths(), before);
    EXPECT_EQ(vxg.annoText, "as it was");
    EXPECT_EQ(vxg.planScale, 0.5);
    EXPECT_EQ(vxg.newPath, nullptr);
}

}  // namespace
}  // namespace geometry_test
