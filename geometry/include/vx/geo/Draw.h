// The drawing functions of the five track tools and the Line tool's measurement. Each builds its
// piece from the settings and the drag state in vxg on every pass of a drag (mouse-down, drag,
// mouse-up) and joins it onto the path it began on at mouse-up.
#pragma once

namespace vx::geo {

// Line tool: a measurement while command is held, a tangent line through the path under the
// cursor while option alone is held, else a straight line from the drag start.
void drawStraightLine();
// A temporary measuring line from the drag start to the drag end, and its length and angle.
void Measure();
// Stub tool: a short tick across the track at the mouse-down point.
void drawStub();
// Kept for the tool family's interface; it does nothing.
void figureScales();

// Turnout tool: the straight leg and the diverging route.
void drawTurnout();
// Curve tool: sliceCount equal arcs, optionally led in by an easement.
void drawCurve();
// Crossover tool: an S-shaped piece onto the parallel track.
void drawCrossover();

}  // namespace vx::geo
