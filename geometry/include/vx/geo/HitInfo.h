// What the mouse-down hit says about the path under it (the reference path, where on it the drag
// began, its direction there), and the small path and angle helpers the drawing and joining use.
#pragma once

#include <cstdint>

#include "hdi/core/Angle.h"
#include "hdi/core/Art.h"
#include "hdi/core/ArtboardSegPoint.h"

namespace vx::geo {

// Analyses vxg.startHitData into refPath, refPathPlace, hitTangentAngle and workAngle.
void getHitInfo();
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

// Handle length with which one cubic segment follows a circular arc of that radius and sweep.
double ControlHandleLength(double radius, double degrees);
// Works out the directions in which a path begins and ends, into figuredInAngle and
// figuredOutAngle; for an empty art both are 0 and so is vxg.dragAngle.
void figureInOutAngles(hdi::core::Art art);
extern hdi::core::Angle figuredInAngle;
extern hdi::core::Angle figuredOutAngle;
// vxg.workAngle from refPath at the segment and t of startHitData (0 without a reference path).
void figureTangentAngle();
// The tangent of a segment at t, in degrees.
double figureBezAngle(hdi::core::PathArt* path, std::int16_t segment, double t);
// Whole degrees (0 to 180) between the start tangent of a's segment and the reversed start
// tangent of b's segment.
double tangentVariance(hdi::core::PathArt* a, double segmentOfA, hdi::core::PathArt* b, double segmentOfB,
                       std::int16_t route);
// Which pair of ends lies closest: 0 first/first, 1 first/last, 2 last/first, 3 last/last
// (the earlier on a tie). The two numbers are not used.
std::int16_t whichPointsClose(double unusedP, double unusedQ, ArtObject* a, ArtObject* b);

}  // namespace vx::geo
