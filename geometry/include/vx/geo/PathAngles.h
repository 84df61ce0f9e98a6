// Direction helpers on paths that the tool family offers beside the drawing: arc handle length,
// a path's entry and exit directions, tangents of segments, the turn between two of them, and
// which ends of two paths lie closest.
#pragma once

#include <cstdint>

#include "hdi/core/Angle.h"
#include "hdi/core/Art.h"

namespace vx::geo {

// Handle length with which one cubic segment follows a circular arc of that radius and sweep.
double ControlHandleLength(double radius, double degrees);
// The directions in which a path begins (its first segment at t = 0) and ends (its last
// segment, the closing one for a closed path, at t = 1); both 0 for an empty art.
void figureInOutAngles(const hdi::core::Art& art, hdi::core::Angle& in, hdi::core::Angle& out);
// The tool family's form, which keeps neither direction; for an empty art it returns
// vxg.dragAngle to 0.
void figureInOutAngles(hdi::core::Art art);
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
