// Batch joins over the document's open paths, the closing of a path whose ends meet, and the
// handle-alignment check on the first selected path.
#pragma once

struct ArtObject;

namespace vx::conc {

// Joins the selected open paths with each other, then closes those whose ends meet.
void concatSelectedPaths(double maxDistance, double maxVariance, double alignTolerance);
// Lets each selected open path absorb unselected ones, then closes it when its ends meet.
void assimSelectedPaths(double maxDistance, double maxVariance, double alignTolerance);
// Closes an open path whose two ends lie within endTolerance and turn by no more than maxVariance.
void closeClosePath(ArtObject* art, double endTolerance, double maxVariance, double alignTolerance);
// Aligns the handles of the second anchor of the first selected open path by vxg.alignTolerance.
void testme();

}  // namespace vx::conc
