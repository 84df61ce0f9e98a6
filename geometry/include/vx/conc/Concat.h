// Joining two open paths end to end when their ends meet and their directions agree, with the
// batch joiners over the document's open paths and the closing of a path whose ends meet.
#pragma once

#include <cstdint>
#include <vector>

#include "hdi/core/Angle.h"
#include "hdi/core/Art.h"
#include "hdi/core/ArtboardSegPoint.h"

struct ArtObject;

namespace vx::conc {

// The open paths gathered by getAllPaths, selected and unselected; a path removed by a join
// leaves a null entry. vMatches is kept for the module's interface and stays empty.
extern std::vector<ArtObject*> vPaths;
extern std::vector<ArtObject*> vUPaths;
extern std::vector<ArtObject*> vMatches;

// --- The join of two paths.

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
// Brings an anchor's two handles onto one line through it when they bend by no more than twice
// the tolerance (degrees): mode 2 turns the handles, modes 1 and 3 only make the anchor smooth.
void alignSegPtHandles(hdi::core::ArtboardSegPoint& anchor, double tolerance, int mode);

// --- Batch joins over the document's open paths.

// Gathers the open paths of visible, unlocked layers and groups into vPaths and vUPaths.
void getAllPaths();
void getLayerPaths(const hdi::core::Art& group);
// Joins the selected open paths with each other, then closes those whose ends meet.
void concatSelectedPaths(double maxDistance, double maxVariance, double alignTolerance);
// Lets each selected open path absorb unselected ones, then closes it when its ends meet.
void assimSelectedPaths(double maxDistance, double maxVariance, double alignTolerance);
// Closes an open path whose two ends lie within endTolerance and turn by no more than maxVariance.
void closeClosePath(ArtObject* art, double endTolerance, double maxVariance, double alignTolerance);
// Aligns the handles of the second anchor of the first selected open path by vxg.alignTolerance.
void testme();

// --- Small path helpers.

// Removes the art, clears its entries in vPaths and vUPaths and sets the variable to null.
void safelyDisposeArt(ArtObject*& art);
void reverseAIPath(ArtObject* art);
// A copy of anchor i (the last for an index past the end); a corner at (0, 0) for no anchors.
hdi::core::ArtboardSegPoint getPathSegPt(ArtObject* art, std::int16_t i);
hdi::core::ArtboardPoint averagePoints(hdi::core::ArtboardPoint a, hdi::core::ArtboardPoint b);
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
