// The Line tool: measurement, tangent line and the two-point line.
#include <memory>

#include "Frame.h"
#include "hdi/core/Document.h"
#include "hdi/core/Draw.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Illustrator.h"
#include "hdi/core/Tool.h"
#include "vx/conc/Concat.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vxGlobals.h"

namespace vx::geo {

using namespace frame;

namespace {

// Half the length of the tangent line, in points (ten inches).
constexpr double kTangentHalfLength = 720.0;
// The option-click test looks closer than the mouse-down test, in view pixels.
constexpr double kTangentTolerance = 2.0;
// The line joins its reference path only where their ends meet and their directions agree.
constexpr double kJoinDistance = 0.5;
constexpr double kJoinVariance = 90.0;
constexpr double kJoinAlignTolerance = 1.0;

// Hit-tests the path under the cursor and, when there is one, makes it the reference path and
// draws a line through the hit point along its tangent; otherwise nothing changes.
void drawTangentLine() {
    hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument();
    if (!doc) return;
    const ArtboardPoint location = hdi::core::Plugin::instance()->currentTool()->cursorLoc();
    const auto under = doc->artAtPoint(location, hdi::core::SegPointOrSegmentHitRequest);
    if (under.empty() || under.front()->artType() != hdi::core::PathArtType) return;

    const hdi::core::HitData hit(under.front().get(), location, hdi::core::SegPointOrSegmentHitRequest,
                                 kTangentTolerance, true);
    if (!hit.hit()) return;
    const auto hitArt = hit.art();
    if (!hitArt || hitArt->artType() != hdi::core::PathArtType) return;

    vxg.startHitData = hit;
    vxg.dragEndPoint = vxg.cursorPoint = vxg.hitPoint = vxg.dragStartPoint = hit.point();
    getHitInfo();

    const ArtboardPoint ahead = kOrigin.move(kTangentHalfLength, vxg.workAngle);
    const ArtboardPoint behind = ahead.rotate(kOrigin, Angle::Pi());
    const auto tangent = hdi::core::draw::line(ahead, behind, nullptr);
    tangent->move(vxg.hitPoint, kOrigin, false);
}

void drawTwoPointLine() {
    // A reference path is normally dropped on the mouse-down pass only; the option branch can
    // install one on a later pass, and a locked path must not be stacked on or joined then either.
    if (!isEditablePath(vxg.refPath)) vxg.refPath = nullptr;

    const double length = vxg.dragStartPoint | vxg.cursorPoint;
    if (length == 0.0 && isMouseUpPass()) {
        // A click without a drag: a line of no length is no track, and joining it would only
        // put a second anchor on the path's end. The click leaves the document as it found it.
        vxg.newPath = nullptr;
        vxg.annoText = measureText(vxg.dragStartPoint, vxg.cursorPoint);
        return;
    }

    Art line;
    if (vxg.refPath) {
        const Art ref(vxg.refPath);
        line = Art(hdi::core::PathArtType, hdi::core::AbovePaintOrder, &ref);
        // Written back, so later passes choose again between the same two senses.
        vxg.workAngle = alongReference();
    } else {
        const auto layerGroup = currentLayerGroup();
        line = Art(hdi::core::PathArtType, hdi::core::InsideOnTopPaintOrder, layerGroup.get());
    }

    setOpenAnchors(line, {cornerAnchor(kOrigin), cornerAnchor(ArtboardPoint(length, 0.0))});
    place(line, vxg.workAngle);
    line.path()->setStyle(trackStyle(kTrackWidth, true));

    deselectAll();
    ArtObject* handle = line.aiArtHandle();
    vxg.newPath = handle;

    if (isMouseUpPass()) {
        if (vxg.refPath) {
            vx::conc::concat_path(handle, vxg.refPath, kJoinDistance, kJoinVariance, kJoinAlignTolerance);
        }
        Art(handle).setSelected(true);
    }
    vxg.annoText = measureText(vxg.dragStartPoint, vxg.cursorPoint);
}

}  // namespace

void drawStraightLine() {
    if (vxg.commandDown) {
        Measure();
        return;
    }
    if (hdi::core::modifierKeysPressed() == hdi::core::OptionModifierKey) {
        drawTangentLine();
        return;
    }
    drawTwoPointLine();
}

void Measure() {
    // The line stays in the document until the drag road undoes the pass.
    hdi::core::draw::line(vxg.dragStartPoint, vxg.dragEndPoint, nullptr);
    vxg.annoText = measureText(vxg.dragStartPoint, vxg.cursorPoint);
}

}  // namespace vx::geo
