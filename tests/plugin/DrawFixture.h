// The fixture of the drawing tests: the plug-in loaded and running, a user's drag with one of its
// tools through the host and the plug-in's drag road, and small readers of what a drag left in the
// document.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "LoadedPluginFixture.h"
#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Dispatcher.h"
#include "hdi/core/Style.h"

namespace draw_test {

// The user drags with one of the plug-in's tools, chosen before the first mouse-down. Every event
// goes through the host: the recorded location, the host's undo before each drag event but the
// first and before mouse-up, and the plug-in's tool callbacks.
class UserDrag {
public:
    explicit UserDrag(std::string toolTitle) : tool_(std::move(toolTitle)) {}

    // keys are the modifier keys held at the event (ModifierKey bits).
    void mouseDown(const hdi::core::ArtboardPoint& at, std::uint32_t keys = 0);
    void drag(const hdi::core::ArtboardPoint& to, std::uint32_t keys = 0);
    // The keys held at the release: by default still those of the last event.
    void mouseUp(const hdi::core::ArtboardPoint& at, std::optional<std::uint32_t> keys = std::nullopt);
    // A whole interaction: mouse-down, one drag event at each point with the keys, mouse-up at the
    // last with the keys still held.
    void stroke(const hdi::core::ArtboardPoint& from, std::initializer_list<hdi::core::ArtboardPoint> through,
                std::uint32_t keys = 0);
    // A key pressed while the mouse is held, as often as asked.
    static void press(hdi::core::VirtualKey key, int times = 1);

private:
    std::string tool_;
    std::uint32_t lastKeys_ = 0;
};

class DrawTest : public plugin_test::LoadedPluginTest {
protected:
    // The plug-in running with the record's own settings as the user's plug-in defaults (scale
    // 1/4, track centres 2, turnout 6, radius 24, curvature 90).
    void SetUp() override;

    // A path of corner anchors on top of the layer, stroked with the colour and width given.
    ArtObject* trackPath(std::initializer_list<hdi::core::ArtboardPoint> points,
                         const hdi::core::ArtColor& colour = hdi::core::ArtColor(1.0), double width = 1.0);
    // The paths of the document that are not among the given ones, topmost first.
    std::vector<ArtObject*> pathsBesides(std::initializer_list<ArtObject*> known) const;
    bool isSelected(const ArtObject* art) const;
    // Writes the document as an SVG file into the build tree's test output.
    void writeSvg(const std::string& name) const;
};

// A stroke colour no piece draws with on its own, to see what a reference path lends.
hdi::core::ArtColor lentColour();

::testing::AssertionResult anchorNear(const hdi::core::ArtboardSegPoint& actual, const hdi::core::ArtboardPoint& p,
                                      const hdi::core::ArtboardPoint& in, const hdi::core::ArtboardPoint& out,
                                      double tol = 1e-4);
// An anchor without handles.
::testing::AssertionResult cornerNear(const hdi::core::ArtboardSegPoint& actual, const hdi::core::ArtboardPoint& p,
                                      double tol = 1e-4);

// The style every piece gets when nothing lends it anything.
void expectTrackStyle(const ArtObject* path, double width);

}  // namespace draw_test

#define EXPECT_ANCHOR(actual, p, in, out) EXPECT_TRUE(::draw_test::anchorNear((actual), (p), (in), (out)))
#define EXPECT_CORNER(actual, p) EXPECT_TRUE(::draw_test::cornerNear((actual), (p)))
