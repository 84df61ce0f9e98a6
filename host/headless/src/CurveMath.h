// Distance from a point to a cubic segment, and the inside test of a closed path.
#pragma once

#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Bezier.h"

namespace host {

struct Nearest {
    double t = 0.0;
    double distance = 0.0;
    hdi::core::ArtboardPoint point;
};

// The point of the segment nearest to p: a coarse scan of the curve, then Newton steps.
Nearest nearestOnBezier(const hdi::core::Bezier& bez, const hdi::core::ArtboardPoint& p);

// Segment i of a path's anchors (the closing segment when i is the last anchor of a closed path).
hdi::core::Bezier segmentOf(const std::vector<hdi::core::ArtboardSegPoint>& anchors, std::size_t i);

// Whether p lies inside the closed outline of the anchors (non-zero winding, or even-odd).
bool insideOutline(const std::vector<hdi::core::ArtboardSegPoint>& anchors, const hdi::core::ArtboardPoint& p,
                   bool evenOdd);

}  // namespace host
