// The Crossover tool: one S-shaped piece from the track at the drag start to the parallel track.
#include "draw/Frame.h"
#include "vx/geo/Draw.h"
#include "vxGlobals.h"

namespace vx::geo {

using namespace frame;

namespace {

// Anchors and handles in points per unit of u (along the track) and of h (across it). The
// middle anchor is the curve's centre of symmetry; the end lies 143.8945 h across, a hair short
// of the full track-centre spacing, and both end tangents run along the track.
struct Coefficients {
    double u, h;
};
constexpr Coefficients kStartOut{317.7256, 0.0};
constexpr Coefficients kMiddle{1097.5449, 71.9473};
constexpr Coefficients kMiddleIn{755.0244, 28.9082};
constexpr Coefficients kMiddleOut{1440.0654, 114.9863};
constexpr Coefficients kEnd{2195.0898, 143.8945};
constexpr Coefficients kEndIn{1877.3643, 143.8945};

}  // namespace

void drawCrossover() {
    vxg.refPath = usableReference(vxg.refPath, vxg.mouseDownPass);
    const TrackScales s = trackScales(vxg.planScale, vxg.trackCenters, vxg.turnoutNumber, vxg.flipSide);
    const auto at = [&s](const Coefficients& c) { return ArtboardPoint(c.u * s.u, c.h * s.h); };
    const Angle direction = pieceDirection(vxg.workAngle, vxg.refPathPlace, vxg.dragAngle);

    Art piece = newPieceArt(vxg.refPath);
    setOpenAnchors(
        piece, {smoothAnchor(kOrigin, kOrigin, at(kStartOut)), smoothAnchor(at(kMiddle), at(kMiddleIn), at(kMiddleOut)),
                smoothAnchor(at(kEnd), at(kEndIn), at(kEnd))});
    piece.path()->setStyle(trackStyle(kTrackWidth, true, vxg.refPath));

    deselectAll();
    ArtObject* handle = piece.aiArtHandle();
    vxg.newPath = handle;
    place(piece, direction, vxg.dragStartPoint);
    piece.setSelected(true);

    if (isMouseUpPass(vxg.dragging, vxg.mouseDownPass)) joinAtEitherEnd(vxg.refPath, vxg.refPathPlace, handle);
    vxg.annoText = turnoutText(vxg.turnoutNumber);
}

}  // namespace vx::geo
