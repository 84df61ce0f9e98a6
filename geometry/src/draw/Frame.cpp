#include "Frame.h"

#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"
#include "vx/NumberText.h"
#include "vx/geo/Angles.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vx/geo/Join.h"
#include "vxGlobals.h"

namespace vx::geo {

void figureScales() {}

namespace frame {

bool isMouseUpPass() { return !vxg.dragging && !vxg.mouseDownPass; }

void dropUneditableReference() {
    if (vxg.mouseDownPass && !isEditablePath(vxg.refPath)) vxg.refPath = nullptr;
}

TrackScales trackScales() {
    TrackScales s;
    s.h = (vxg.planScale / 12.0) * (vxg.trackCenters * 0.5);
    s.u = (vxg.turnoutNumber * 0.125) * s.h;  // from h before the flip, so u keeps its sign
    if (vxg.flipSide) s.h = -s.h;
    return s;
}

double curveRadiusPoints() { return vxg.curveRadius * vxg.planScale * 6.0; }

double stubHalfLength() { return vxg.trackCenters * 0.5 * vxg.planScale / 12.0 * 72.0 * 0.6; }

Angle alongReference() {
    return Angle(constrainTo(vxg.dragAngle.asDegrees(), vxg.workAngle.asDegrees(), 180.0, 180.0),
                 Angle::DegreesUnits);
}

Angle pieceDirection() {
    Angle direction(vxg.workAngle);
    switch (vxg.refPathPlace) {
        case 2: direction += Angle::Pi(); break;  // the tangent at the first end points into the path
        case 3: direction = alongReference(); break;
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
    const auto layer = doc ? doc->currentLayer() : nullptr;
    return layer ? layer->group() : nullptr;
}

Art newPieceArt() {
    if (vxg.refPath) {
        const Art ref(vxg.refPath);
        return Art(hdi::core::PathArtType, hdi::core::AbovePaintOrder, &ref);
    }
    return Art(hdi::core::PathArtType, hdi::core::AboveAllPaintOrder, nullptr);
}

void setOpenAnchors(Art& art, const std::vector<ArtboardSegPoint>& anchors) {
    art.path()->setClosed(false);
    art.path()->setSegPoints(0, anchors);
}

void place(Art& art, const Angle& direction, bool rotateContents, bool moveContents) {
    art.rotate(direction, kOrigin, rotateContents);
    art.move(vxg.dragStartPoint, kOrigin, moveContents);
}

void deselectAll() {
    if (hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument()) doc->deselectAllArt();
}

hdi::core::PathStyle trackStyle(double width, bool lendWidth) {
    hdi::core::PathStyle style;
    style.fillVisible = false;
    style.strokeVisible = true;
    style.stroke.width = width;
    style.stroke.dash = hdi::core::DashStyle();
    style.stroke.color = hdi::core::ArtColor(1.0);
    if (vxg.refPath) {
        const Art ref(vxg.refPath);
        if (ref.hasStroke()) {
            const hdi::core::PathStyle lent = ref.path()->style();
            style.stroke.color = lent.stroke.color;
            if (lendWidth) style.stroke.width = lent.stroke.width;
        }
    }
    return style;
}

void appendToReference(ArtObject* piece) {
    const bool atFirstEnd = vxg.refPathPlace == 2;
    if (atFirstEnd) reverseAIPath(vxg.refPath);
    // A refused join must leave the path as the user drew it, in its own anchor order.
    if (!tryAppendPath(vxg.refPath, piece, true, false) && atFirstEnd) reverseAIPath(vxg.refPath);
    Art(vxg.refPath).setSelected(true);
}

void joinAtEitherEnd(ArtObject* piece) {
    if (!isMouseUpPass() || !vxg.refPath) return;
    if (vxg.refPathPlace != 2 && vxg.refPathPlace != 4) return;
    appendToReference(piece);
}

std::string turnoutText() {
    std::string text = "No. ";
    text += formatNumber(vxg.turnoutNumber, -1);
    return text;
}

std::string measureText(const ArtboardPoint& from, const ArtboardPoint& to) {
    const double inches = (from | to) / 72.0 * (1.0 / vxg.planScale) * 12.0;
    const double degrees = (from ^ to).asDegrees();
    std::string text = formatNumber(inches, -1);
    text += "\"\n";
    text += formatNumber(degrees, -1);
    text += kDegreeSign;
    return text;
}

}  // namespace frame
}  // namespace vx::geo
