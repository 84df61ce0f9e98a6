// The path joiner's small path and anchor helpers: disposal with its list bookkeeping, reversal,
// anchor access, handle alignment, segment tests and directions.
#pragma once

#include <cstdint>

#include "hdi/core/Angle.h"
#include "hdi/core/Art.h"
#include "hdi/core/ArtboardSegPoint.h"

struct ArtObject;

namespace vx::conc {

// Removes the art, clears its entries in vPaths and vUPaths and sets the variable to null.
void safelyDisposeArt(ArtObject*& art);
void reverseAIPath(ArtObject* art);
// A copy of anchor i (the last for an index past the end); a corner at (0, 0) for no anchors.
hdi::core::ArtboardSegPoint getPathSegPt(ArtObject* art, std::int16_t i);
hdi::core::ArtboardPoint averagePoints(hdi::core::ArtboardPoint a, hdi::core::ArtboardPoint b);
// Brings an anchor's two handles onto one line through it when they bend by no more than twice
// the tolerance (degrees): mode 2 turns the handles, modes 1 and 3 only make the anchor smooth.
void alignSegPtHandles(hdi::core::ArtboardSegPoint& anchor, double tolerance, int mode);
// Both handles lie exactly on the anchor.
bool isSimpleSegPt(const hdi::core::ArtboardSegPoint& anchor);
// The tangent of segment i at t, in degrees.
double figureBezAngle(hdi::core::PathArt* path, std::int16_t i, double t);
// The direction in which the path's last segment ends.
hdi::core::Angle getExitAngle(hdi::core::PathArt* path);
// Whether segment 0 (first non-zero) or the last segment (first zero) is straight.
bool isStraightBez(ArtObject* art, std::int16_t first);
// Moves the path's last end to the point as a plain corner.
void extendPath(ArtObject* art, hdi::core::ArtboardPoint point);

}  // namespace vx::conc
