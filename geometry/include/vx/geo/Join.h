// Joining a newly drawn piece onto the last end of its reference path.
#pragma once

#include <cstdint>

#include "hdi/core/ArtboardSegPoint.h"

struct ArtObject;

namespace vx::geo {

// Appends the piece's anchors to the end of the target and removes the piece; with merge the
// target's last and the piece's first anchor become one, whose handles average chooses.
void appendPath(ArtObject* target, ArtObject* piece, bool merge, bool average);
// appendPath, telling whether the join was made. False when it was refused (past the point
// limit, or no end to join at), and then both paths are as they were.
bool tryAppendPath(ArtObject* target, ArtObject* piece, bool merge, bool average);
// The merged anchor of a (the target's last) and b (the piece's first).
hdi::core::ArtboardSegPoint averageSegPoints(hdi::core::ArtboardSegPoint* a, hdi::core::ArtboardSegPoint* b,
                                             bool average);
// Joins two paths by one of four routes (whichPointsClose's index + 1).
void concat_path(ArtObject* a, ArtObject* b, std::int16_t route, bool merge, bool average);

}  // namespace vx::geo
