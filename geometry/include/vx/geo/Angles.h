// Direction helpers in degrees (counter-clockwise on screen): snapping a drag to a grid of
// directions, telling on which side of one direction another lies, and the host's constrain angle.
#pragma once

namespace vx::geo {

// The direction of the grid base + k * step nearest the angle: each grid direction holds the
// angles within window / 2 of it, and the first one found, scanning upward from base - 360,
// wins a tie. A step or window of 0 leaves the angle as it is. A negative step makes the same
// grid as its size; a step too fine to scan (below about 0.001 degrees) leaves the angle as it is.
double constrainTo(double angle, double base, double step, double window);

// True when the shortest turn from a to b is clockwise on screen; a half turn counts as
// clockwise only when b - a reduces to -180.
bool isClockwise(double a, double b);

// min(b, c) <= a <= max(b, c).
bool within(double a, double b, double c);

// the host's constrain angle in degrees, 0.0 when the host has none
double sysConstrainAngle();

}  // namespace vx::geo
