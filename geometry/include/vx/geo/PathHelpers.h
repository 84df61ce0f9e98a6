// The small path helpers the drawing and joining share: the editable-path test, the disposal that
// keeps vxg's handles valid, reversal, the exit direction, one-anchor access and the midpoint.
#pragma once

#include <cstdint>

#include "hdi/core/Angle.h"
#include "hdi/core/Art.h"
#include "hdi/core/ArtboardSegPoint.h"

namespace vx::geo {

// True for an existing, non-empty path that is neither locked nor hidden.
bool isEditablePath(ArtObject* art);
// Forgets the art in every handle of vxg, then removes it from the document.
void safelyDisposeArt(ArtObject* art);
// Reverse the anchor order of vxg.refPath, or of the given path; the shape stays.
void reverseRefPath();
void reverseAIPath(ArtObject* art);
// The direction with which the path leaves its last segment.
hdi::core::Angle getExitAngle(hdi::core::PathArt* path);
// A copy of anchor index, or of the last anchor when index is past the end.
hdi::core::ArtboardSegPoint getPathSegPt(ArtObject* art, std::int16_t index);
hdi::core::ArtboardPoint averagePoints(hdi::core::ArtboardPoint a, hdi::core::ArtboardPoint b);

}  // namespace vx::geo
