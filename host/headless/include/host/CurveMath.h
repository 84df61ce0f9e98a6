// The curve math of the headless host: the segments of a path's anchors, the derivative of a
// cubic segment, the point of a segment nearest to another point, and the inside of an outline.
#pragma once

#include <cstddef>
#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Bezier.h"

namespace host {

// Segment i of a path's anchors: from anchor i to the next one, or to the first one when i is
// the last anchor (the closing segment of a closed path).
hdi::core::Bezier segmentOf(const std::vector<hdi::core::ArtboardSegPoint>& anchors, std::size_t i);

// The derivative B'(t) of a cubic segment, its velocity at parameter t.
hdi::core::ArtboardPoint derivative(const hdi::core::Bezier& bez, double t);

struct Nearest {
    double t = 0.0;
    double distance = 0.0;
    hdi::core::ArtboardPoint point;
};

// The point of the segment nearest to p: a coarse scan of the curve, then Newton steps.
Nearest nearestOnBezier(const hdi::core::Bezier& bez, const hdi::core::ArtboardPoint& p);

// Whether p lies inside the closed outline of the anchors (non-zero winding, or even-odd).
bool insideOutline(const std::vector<hdi::core::ArtboardSegPoint>& anchors, const hdi::core::ArtboardPoint& p,
                   bool evenOdd);

}  // namespace host
