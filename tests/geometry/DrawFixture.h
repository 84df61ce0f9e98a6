// The fixture of the drawing tests: a drag driver, and small readers of what a drawing left in
// the document.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DragDriver.h"
#include "GeometryFixture.h"
#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Style.h"

namespace drag_support {

class DrawTest : public geometry_support::GeometryTest {
protected:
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

}  // namespace drag_support

#define EXPECT_ANCHOR(actual, p, in, out) EXPECT_TRUE(::drag_support::anchorNear((actual), (p), (in), (out)))
#define EXPECT_CORNER(actual, p) EXPECT_TRUE(::drag_support::cornerNear((actual), (p)))
