/*
 * Drives the plug-in's tools through the host as a user's mouse and key events, and reads back
 * what they leave in the document. UserDrag chooses its tool only when another one (or none) is
 * current, and remembers the last modifier keys so that a release can default to them. It fails
 * the test whenever the host sends no event. DrawTest starts the plug-in with a radius-24
 * preference file. The free helpers compare anchors within a tolerance and check the default track
 * style.
 */
#include "DrawFixture.h"

#include <algorithm>

#include "SvgSupport.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/Plugins.h"

namespace draw_test {

using hdi::core::ArtboardPoint;

void UserDrag::mouseDown(const ArtboardPoint& at, std::uint32_t keys) {
    host::Plugins& p = host::plugins();
    const host::HostTool* current = p.currentTool();
    // The tool is chosen only when none or another is current; an unknown title fails the test
    // here.
    if (!current || current->title != tool_) {
        ASSERT_TRUE(p.selectTool(tool_)) << tool_;
    }
    // Kept so that a mouseUp without keys releases with the keys of the latest event.
    lastKeys_ = keys;
    ASSERT_TRUE(p.mouseDown(at, keys)) << "the host sent no mouse-down";
}

void UserDrag::drag(const ArtboardPoint& to, std::uint32_t keys) {
    lastKeys_ = keys;
    ASSERT_TRUE(host::plugins().drag(to, keys)) << "the host sent no drag event";
}

void UserDrag::mouseUp(const ArtboardPoint& at, std::optional<std::uint32_t> keys) {
    // For example, a drag with Shift followed by mouseUp(at) releases with Shift still held.
    ASSERT_TRUE(host::plugins().mouseUp(at, keys.value_or(lastKeys_))) << "the host sent no mouse-up";
}

void UserDrag::stroke(const ArtboardPoint& from, std::initializer_list<ArtboardPoint> through, std::uint32_t keys) {
    // The press carries no modifiers; the keys apply from the first drag event on.
    mouseDown(from);
    // With an empty list there is no drag event, and the release happens at the starting point.
    ArtboardPoint last = from;
    for (const ArtboardPoint& p : through) {
        drag(p, keys);
        last = p;
    }
    mouseUp(last, keys);
}

void UserDrag::press(hdi::core::VirtualKey key, int times) {
    for (int i = 0; i < times; ++i) host::plugins().keyPress(key);
}

void DrawTest::SetUp() {
    LoadedPluginTest::SetUp();
    // This replaces the base fixture's preference file and must be written before start() so the
    // plug-in starts with it.
    putPrefsFile(R"({"Prefs":{"autoVCheck":false,"radius":24}})");
    start();
}

ArtObject* DrawTest::trackPath(std::initializer_list<ArtboardPoint> points, const hdi::core::ArtColor& colour,
                               double width) {
    ArtObject* path = line(points);
    hdi::core::PathStyle style = path->style();
    style.stroke.color = colour;
    style.stroke.width = width;
    // The edited style is a copy, so it takes effect only once handed back to the document.
    doc->setStyle(path, style);
    return path;
}

std::vector<ArtObject*> DrawTest::pathsBesides(std::initializer_list<ArtObject*> known) const {
    std::vector<ArtObject*> out;
    for (ArtObject* p : doc->paths()) {
        // Keeps the document's topmost-first order and skips only the paths given.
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
    ASSERT_TRUE(testing_support::wroteSvg(*doc, file));
}

hdi::core::ArtColor lentColour() { return hdi::core::ArtColor::rgb(0.2, 0.4, 0.8); }

::testing::AssertionResult anchorNear(const hdi::core::ArtboardSegPoint& actual, const ArtboardPoint& p,
                                      const ArtboardPoint& in, const ArtboardPoint& out, double tol) {
    const char* names[] = {"point", "in-handle", "out-handle"};
    const ArtboardPoint* got[] = {&actual.p, &actual.in, &actual.out};
    const ArtboardPoint* want[] = {&p, &in, &out};
    for (int i = 0; i < 3; ++i) {
        auto r = testing_support::near(*got[i], *want[i], tol);
        // Stops at the first component out of tolerance and names it, so later components go
        // unchecked.
        if (!r) return r << " (" << names[i] << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cornerNear(const hdi::core::ArtboardSegPoint& actual, const ArtboardPoint& p, double tol) {
    // A corner needs the flag set and both handles lying on the point itself.
    if (!actual.corner) return ::testing::AssertionFailure() << "a smooth anchor where a corner was expected";
    return anchorNear(actual, p, p, p, tol);
}

void expectTrackStyle(const ArtObject* path, double width) {
    ASSERT_NE(path, nullptr);
    const hdi::core::PathStyle& st = path->style();
    EXPECT_FALSE(st.fillVisible);
    EXPECT_TRUE(st.strokeVisible);
    EXPECT_EQ(st.stroke.color, hdi::core::ArtColor(1.0));
    EXPECT_DOUBLE_EQ(st.stroke.width, width);
    EXPECT_TRUE(st.stroke.dash.values.empty());
    EXPECT_EQ(st.stroke.cap, hdi::core::ButtCap);
    EXPECT_EQ(st.stroke.join, hdi::core::MiterJoin);
    EXPECT_EQ(st.stroke.miterLimit, 0.0);
    EXPECT_FALSE(st.evenOdd);
    EXPECT_EQ(st.resolution, 800.0);
}

}  // namespace draw_test
