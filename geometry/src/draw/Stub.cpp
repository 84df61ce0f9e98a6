// The Stub tool: a short tick square across a track at the mouse-down point.
#include "Frame.h"
#include "vx/geo/Draw.h"
#include "vxGlobals.h"

namespace vx::geo {

using namespace frame;

namespace {
constexpr double kStubWidth = 0.5;
}  // namespace

void drawStub() {
    // A stub marks a track, so without one under the mouse-down point there is nothing to mark.
    if (!vxg.refPath) return;
    dropUneditableReference();
    if (vxg.refPathPlace == 0) return;

    const Angle direction(vxg.workAngle);
    vxg.annoText.clear();

    Art tick = newPieceArt();
    const double half = stubHalfLength();
    setOpenAnchors(tick, {cornerAnchor(ArtboardPoint(0.0, -half)), cornerAnchor(ArtboardPoint(0.0, half))});
    vxg.newPath = tick.aiArtHandle();
    place(tick, direction);
    tick.path()->setStyle(trackStyle(kStubWidth, false));
}

}  // namespace vx::geo
