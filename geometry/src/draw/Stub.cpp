// The Stub tool: a short tick square across a track at the mouse-down point.
#include "draw/Frame.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vxGlobals.h"

namespace vx::geo {

using namespace frame;

namespace {
constexpr double kStubWidth = 0.5;
}  // namespace

void drawStub() {
    // A stub marks a track, so without one under the mouse-down point there is nothing to mark.
    if (!vxg.refPath) return;
    vxg.refPath = usableReference(vxg.refPath, vxg.mouseDownPass);
    if (vxg.refPathPlace == kNoReferencePath) return;

    const Angle direction(vxg.workAngle);
    vxg.annoText.clear();

    Art tick = newPieceArt(vxg.refPath);
    const double half = stubHalfLength(vxg.trackCenters, vxg.planScale);
    setOpenAnchors(tick, {cornerAnchor(ArtboardPoint(0.0, -half)), cornerAnchor(ArtboardPoint(0.0, half))});
    vxg.newPath = tick.aiArtHandle();
    place(tick, direction, vxg.dragStartPoint);
    tick.path()->setStyle(trackStyle(kStubWidth, false, vxg.refPath));
}

}  // namespace vx::geo
