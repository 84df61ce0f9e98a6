/*
 * Helpers for the drawing tests, built on the document fixture's `doc`. `DrawTest` adds stroked
 * reference paths, lists the paths a tool added beside the known ones, and reads the selection.
 * Free functions compare anchors within a tolerance, and check the stroke style a drawn piece
 * carries when nothing lends it one.
 */
#include "DrawFixture.h"

#include <algorithm>

#include "host/Svg.h"

namespace drag_support {

using hdi::core::ArtboardPoint;

ArtObject* DrawTest::trackPath(std::initializer_list<ArtboardPoint> points, const hdi::core::ArtColor& colour,
                               double width) {
    // Reads the new path's style back and changes only the stroke colour and width, so every other
    // style field keeps the value `line` gave it.
    ArtObject* path = line(points);
    hdi::core::PathStyle style = path->style();
    style.stroke.color = colour;
    style.stroke.width = width;
    doc->setStyle(path, style);
    return path;
}

std::vector<ArtObject*> DrawTest::pathsBesides(std::initializer_list<ArtObject*> known) const {
    std::vector<ArtObject*> out;
    // Keeps the order of `doc->paths()`. Each path is searched for linearly in `known`, so a known
    // path listed twice changes nothing.
    for (ArtObject* p : doc->paths()) {
        if (std::find(known.begin(), known.end(), p) == known.end()) out.push_back(p);
    }
    return out;
}

bool DrawTest::isSelected(const ArtObject* art) const {
    const auto& sel = doc->selection();
    return std::find(sel.begin(), sel.end(), art) != sel.end();
}

void DrawTest::writeSvg(const std::string& name) const {
    const auto file = std::filesystem::path(RW_TEST_OUTPUT_DIR) / (name + ".svg");
    // `ASSERT_TRUE` returns from this void helper on failure and prints the target path; the
    // calling test goes on running.
    ASSERT_TRUE(host::writeSvg(*doc, file)) << file;
}

hdi::core::ArtColor lentColour() { return hdi::core::ArtColor::rgb(0.2, 0.4, 0.8); }

::testing::AssertionResult anchorNear(const hdi::core::ArtboardSegPoint& actual, const ArtboardPoint& p,
                                      const ArtboardPoint& in, const ArtboardPoint& out, double tol) {
    const char* names[] = {"point", "in-handle", "out-handle"};
    const ArtboardPoint* got[] = {&actual.p, &actual.in, &actual.out};
    const ArtboardPoint* want[] = {&p, &in, &out};
    // Checks the point, then the in-handle, then the out-handle, and reports only the first that
    // is off, tagged with its name.
    for (int i = 0; i < 3; ++i) {
        auto r = testing_support::near(*got[i], *want[i], tol);
        if (!r) return r << " (" << names[i] << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cornerNear(const hdi::core::ArtboardSegPoint& actual, const ArtboardPoint& p, double tol) {
    if (!actual.corner) return ::testing::AssertionFailure() << "a smooth anchor where a corner was expected";
    // A corner has both handles on its anchor, so `p` is expected for all three.
    return anchorNear(actual, p, p, p, tol);
}

void expectTrackStyle(const ArtObject* path, double width) {
    ASSERT_NE(path, nullptr);
    const hdi::core::PathStyle& st = path->style();
    EXPECT_FALSE(st.fillVisible);
    EXPECT_TRUE(st.strokeVisible);
    // The same one-argument `ArtColor(1.0)` that `trackPath` uses by default, so a reference path
    // drawn with defaults lends nothing that this check could tell apart.
    EXPECT_EQ(st.stroke.color, hdi::core::ArtColor(1.0));
    EXPECT_DOUBLE_EQ(st.stroke.width, width);
    EXPECT_TRUE(st.stroke.dash.values.empty());
    EXPECT_EQ(st.stroke.cap, hdi::core::ButtCap);
    EXPECT_EQ(st.stroke.join, hdi::core::MiterJoin);
    EXPECT_EQ(st.stroke.miterLimit, 0.0);
    EXPECT_FALSE(st.evenOdd);
    EXPECT_EQ(st.resolution, 800.0);
}

}  // namespace drag_support
