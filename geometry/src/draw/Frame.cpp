/*
 * Shared helpers behind every track-drawing tool: pass tests, reference filtering, scale
 * conversions, direction choice, anchor building, creating, placing and styling a piece, joining
 * at a path end, and annotation text. A tool typically filters its reference with usableReference,
 * builds the piece at kOrigin with newPieceArt and setOpenAnchors, turns and carries it with
 * place, styles it with trackStyle, and joins it only on the mouse-up pass. The helpers keep no
 * state of their own; document-level calls work on the host's current document and quietly do
 * nothing without one.
 */
#include "draw/Frame.h"

#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"
#include "vx/NumberText.h"
#include "vx/geo/Angles.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vx/geo/Join.h"
#include "vx/geo/PathHelpers.h"

namespace vx::geo {

void figureScales() {}

namespace frame {

bool isMouseUpPass(bool dragging, bool mouseDownPass) { return !dragging && !mouseDownPass; }

ArtObject* usableReference(ArtObject* reference, bool mouseDownPass) {
    return mouseDownPass && !isEditablePath(reference) ? nullptr : reference;
}

TrackScales trackScales(double planScale, double trackCenters, double turnoutNumber, bool flipSide) {
    TrackScales s;
    // Example: planScale 12 and trackCenters 2 give h = 1 * 1 = 1, and turnoutNumber 8 then gives
    // u = 1 * 1 = 1.
    s.h = (planScale / 12.0) * (trackCenters * 0.5);
    s.u = (turnoutNumber * 0.125) * s.h;  // from h before the flip, so u keeps its sign
    if (flipSide) s.h = -s.h;
    return s;
}

// Example: curveRadius 24 at planScale 1 gives 144 points.
double curveRadiusPoints(double curveRadius, double planScale) { return curveRadius * planScale * 6.0; }

double stubHalfLength(double trackCenters, double planScale) {
    // The same half-spacing as h, times 72 and 0.6: trackCenters 2 at planScale 12 gives 43.2
    // points.
    return trackCenters * 0.5 * planScale / 12.0 * 72.0 * 0.6;
}

Angle alongReference(const Angle& dragAngle, const Angle& tangent) {
    // A 180-degree step and window snap the drag to the tangent or its reverse. Example: tangent
    // 30, drag 150; the grid point -150 holds 150 - 360 = -210 within 90 degrees, so the result is
    // -150.
    return Angle(constrainTo(dragAngle.asDegrees(), tangent.asDegrees(), 180.0, 180.0), Angle::DegreesUnits);
}

Angle pieceDirection(const Angle& workAngle, std::int16_t place, const Angle& dragAngle) {
    Angle direction(workAngle);
    switch (place) {
        case kAtFirstEnd: direction += Angle::Pi(); break;  // the tangent there points into the path
        case kElsewhereOnPath: direction = alongReference(dragAngle, workAngle); break;
        default: break;
    }
    return direction;
}

ArtboardSegPoint cornerAnchor(const ArtboardPoint& p) { return ArtboardSegPoint(p, p, p, true); }

ArtboardSegPoint smoothAnchor(const ArtboardPoint& p, const ArtboardPoint& in, const ArtboardPoint& out) {
    return ArtboardSegPoint(p, in, out, false);
}

std::unique_ptr<Art> currentLayerGroup() {
    hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument();
    // No document means no layer, and no layer means no group.
    const auto layer = doc ? doc->currentLayer() : nullptr;
    return layer ? layer->group() : nullptr;
}

Art newPieceArt(ArtObject* reference) {
    if (reference) {
        const Art ref(reference);
        // AbovePaintOrder stacks the piece relative to ref, so it sits just over the path it
        // extends.
        return Art(hdi::core::PathArtType, hdi::core::AbovePaintOrder, &ref);
    }
    return Art(hdi::core::PathArtType, hdi::core::AboveAllPaintOrder, nullptr);
}

void setOpenAnchors(Art& art, const std::vector<ArtboardSegPoint>& anchors) {
    art.path()->setClosed(false);
    art.path()->setSegPoints(0, anchors);
}

void place(Art& art, const Angle& direction, const ArtboardPoint& start, bool rotateContents, bool moveContents) {
    // Rotation comes first because it turns about kOrigin, where the piece was built; after the
    // move, it would swing the piece off start.
    art.rotate(direction, kOrigin, rotateContents);
    art.move(start, kOrigin, moveContents);
}

void deselectAll() {
    if (hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument()) doc->deselectAllArt();
}

hdi::core::PathStyle trackStyle(double width, bool lendWidth, ArtObject* reference) {
    hdi::core::PathStyle style;
    style.fillVisible = false;
    style.strokeVisible = true;
    style.stroke.width = width;
    style.stroke.dash = hdi::core::DashStyle();
    style.stroke.color = hdi::core::ArtColor(1.0);
    if (reference) {
        const Art ref(reference);
        // An unstroked reference lends nothing, leaving the gray stroke and given width.
        if (ref.hasStroke()) {
            const hdi::core::PathStyle lent = ref.path()->style();
            style.stroke.color = lent.stroke.color;
            if (lendWidth) style.stroke.width = lent.stroke.width;
        }
    }
    return style;
}

bool isAtAnEnd(std::int16_t place) { return place == kAtFirstEnd || place == kAtLastEnd; }

void joinAtDragEnd(ArtObject* reference, std::int16_t place, ArtObject* piece) {
    const bool atFirstEnd = place == kAtFirstEnd;
    if (atFirstEnd) reverseAIPath(reference);
    // A refused join must leave the path as the user drew it, in its own anchor order.
    if (!tryAppendPath(reference, piece, true, false) && atFirstEnd) reverseAIPath(reference);
    Art(reference).setSelected(true);
}

void joinAtEitherEnd(ArtObject* reference, std::int16_t place, ArtObject* piece) {
    if (reference && isAtAnEnd(place)) joinAtDragEnd(reference, place, piece);
}

std::string turnoutText(double turnoutNumber) {
    std::string text = "No. ";
    text += formatNumber(turnoutNumber, -1);
    return text;
}

std::string measureText(const ArtboardPoint& from, const ArtboardPoint& to, double planScale) {
    // Points over 72 give inches on the plan, and 12 / planScale scales them to layout inches: 72
    // points at planScale 1 gives 12.
    const double inches = (from | to) / 72.0 * (1.0 / planScale) * 12.0;
    double degrees = (from ^ to).asDegrees();
    // A drag to the right, or none at all, points at -atan2(0, dx): a negative zero, which the
    // number text would write "-0". Its direction is simply 0.
    if (degrees == 0.0) degrees = 0.0;
    std::string text = formatNumber(inches, -1);
    text += "\"\n";
    text += formatNumber(degrees, -1);
    text += kDegreeSign;
    return text;
}

}  // namespace frame
}  // namespace vx::geo
