// Joining two open paths end to end when two of their ends meet and their directions agree: the
// route, the turn across the joint, the merged anchor and the rewrite of the first path.
#pragma once

#include <cstdint>

#include "hdi/core/Angle.h"
#include "hdi/core/ArtboardSegPoint.h"

struct ArtObject;

namespace vx::conc {

// Joins b onto a by the route their nearest ends give; true when joined, and then b is removed
// and set to null while a holds both.
bool concat_path(ArtObject*& a, ArtObject*& b, double maxDistance, double maxVariance, double alignTolerance);
// Which ends meet: 1 first/first, 2 last/first, 3 first/last, 4 last/last (of a/b), or 0 when
// the nearest pair is farther apart than maxDistance or turns by more than maxVariance degrees,
// and always when either path is closed.
std::int16_t getConnectionRoute(ArtObject* a, ArtObject* b, double maxDistance, double maxVariance);
// The turn across the joint of a route, in whole degrees from 0 to 180.
double tangentVariance(ArtObject* a, ArtObject* b, std::int16_t route);
// The direction in which the path leaves its first end and arrives at its last; 0 for no path.
void figureInOutAngles(ArtObject* art, hdi::core::Angle& in, hdi::core::Angle& out);
// Appends b after a, whose last end meets b's first, merging the two end anchors; true when joined.
bool appendPath(ArtObject*& a, ArtObject*& b, double alignTolerance);
// The smooth anchor midway between s1 and s2 (s2's in-handle, s1's out-handle where they have any).
hdi::core::ArtboardSegPoint averageSegPoints(hdi::core::ArtboardSegPoint* s1, hdi::core::ArtboardSegPoint* s2);

}  // namespace vx::conc
