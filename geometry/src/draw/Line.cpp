// The Line tool: measurement, tangent line and the two-point line.
#include <cmath>
#include <memory>
#include <optional>

#include "draw/Frame.h"
#include "hdi/core/Document.h"
#include "hdi/core/Draw.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Illustrator.h"
#include "hdi/core/Plugin.h"
#include "hdi/core/Tool.h"
#include "vx/conc/ConcatPath.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vx/geo/PathHelpers.h"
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

// The hit on the path under the cursor, when the topmost art there is a path and the test of that
// art alone hits it.
std::optional<hdi::core::HitData> pathUnderCursor() {
    hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument();
    if (!doc) return std::nullopt;
    const ArtboardPoint location = hdi::core::Plugin::instance()->currentTool()->cursorLoc();
    const auto under = doc->artAtPoint(location, hdi::core::SegPointOrSegmentHitRequest);
    if (under.empty() || under.front()->artType() != hdi::core::PathArtType) return std::nullopt;

    hdi::core::HitData hit(under.front().get(), location, hdi::core::SegPointOrSegmentHitRequest, kTangentTolerance,
                           true);
    if (!hit.hit()) return std::nullopt;
    const auto hitArt = hit.art();
    if (!hitArt || hitArt->artType() != hdi::core::PathArtType) return std::nullopt;
    return hit;
}

// A line through the point along the direction, from kTangentHalfLength ahead of it to as far
// behind, in the host's current style.
void drawTangentLine(const ArtboardPoint& through, const Angle& direction) {
    const ArtboardPoint ahead = kOrigin.move(kTangentHalfLength, direction);
    const ArtboardPoint behind = ahead.rotate(kOrigin, Angle::Pi());
    const auto tangent = hdi::core::draw::line(ahead, behind, nullptr);
    tangent->move(through, kOrigin, false);
}

// A new open line of the given length from start along the direction: directly above the
// reference path, or on top inside the current layer's group without one. An empty handle, with
// nothing left in the document, when the host refuses the line: its end would lie beyond the
// largest number (or its length is such a number).
Art newLine(ArtObject* reference, const ArtboardPoint& start, double length, const Angle& direction) {
    Art line;
    if (reference) {
        const Art ref(reference);
        line = Art(hdi::core::PathArtType, hdi::core::AbovePaintOrder, &ref);
    } else {
        const auto layerGroup = currentLayerGroup();
        line = Art(hdi::core::PathArtType, hdi::core::InsideOnTopPaintOrder, layerGroup.get());
    }
    setOpenAnchors(line, {cornerAnchor(kOrigin), cornerAnchor(ArtboardPoint(length, 0.0))});
    place(line, direction, start);
    // The host leaves art it cannot give those anchors, or carry to the start, as it was: then
    // the line has no anchors, or its first is not on the start. No coordinate of the line lies
    // farther from 0 than the start's plus the length, so a line short of the largest number by
    // that much (every line but those at the far reaches) needs no look.
    ArtboardPoint first, last;
    if (!std::isfinite(std::fabs(start.x) + std::fabs(start.y) + length) &&
        (!line.path()->endPoints(first, last) || first != start)) {
        line.dispose();
        return Art();
    }
    line.path()->setStyle(trackStyle(kTrackWidth, true, reference));
    return line;
}

}  // namespace

void drawStraightLine() {
    if (vxg.commandDown) {
        Measure();
        return;
    }
    if (hdi::core::modifierKeysPressed() == hdi::core::OptionModifierKey) {
        // The path under the cursor becomes the reference path; with none, nothing changes.
        const std::optional<hdi::core::HitData> hit = pathUnderCursor();
        if (!hit) return;
        vxg.startHitData = *hit;
        vxg.dragEndPoint = vxg.cursorPoint = vxg.hitPoint = vxg.dragStartPoint = hit->point();
        getHitInfo();
        drawTangentLine(vxg.hitPoint, vxg.workAngle);
        return;
    }

    // A reference path is normally dropped on the mouse-down pass only; the option branch can
    // install one on a later pass, and a locked path must not be stacked on or joined then either.
    if (!isEditablePath(vxg.refPath)) vxg.refPath = nullptr;

    const bool mouseUp = isMouseUpPass(vxg.dragging, vxg.mouseDownPass);
    const double length = vxg.dragStartPoint | vxg.cursorPoint;
    vxg.annoText = measureText(vxg.dragStartPoint, vxg.cursorPoint, vxg.planScale);
    if (length == 0.0 && mouseUp) {
        // A click without a drag: a line of no length is no track, and joining it would only
        // put a second anchor on the path's end. The click leaves the document as it found it.
        vxg.newPath = nullptr;
        return;
    }

    // Written back, so later passes choose again between the same two senses.
    if (vxg.refPath) vxg.workAngle = alongReference(vxg.dragAngle, vxg.workAngle);
    Art line = newLine(vxg.refPath, vxg.dragStartPoint, length, vxg.workAngle);
    ArtObject* handle = line.aiArtHandle();
    vxg.newPath = handle;
    // A line the host refused draws nothing and joins nothing, as a click does.
    if (!handle) return;
    deselectAll();

    if (mouseUp) {
        if (vxg.refPath) {
            vx::conc::concat_path(handle, vxg.refPath, kJoinDistance, kJoinVariance, kJoinAlignTolerance);
        }
        Art(handle).setSelected(true);
    }
}

void Measure() {
    // The line stays in the document until the drag road undoes the pass.
    hdi::core::draw::line(vxg.dragStartPoint, vxg.dragEndPoint, nullptr);
    vxg.annoText = measureText(vxg.dragStartPoint, vxg.cursorPoint, vxg.planScale);
}

}  // namespace vx::geo
