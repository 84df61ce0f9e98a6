// The frame every track drawing shares: which pass is running, the reference path and what it
// lends, the scales, building a piece at the origin and placing it at the drag start, the join at
// an end, and the annotation texts. Internal to the drawing functions, which read the drag state
// and hand these helpers the values they need.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hdi/core/Angle.h"
#include "hdi/core/Art.h"
#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Style.h"

namespace vx::geo::frame {

using hdi::core::Angle;
using hdi::core::Art;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

inline constexpr ArtboardPoint kOrigin{0.0, 0.0};
inline constexpr double kTrackWidth = 0.75;             // stroke of every piece but the stub
inline constexpr const char* kDegreeSign = "\xC2\xB0";  // U+00B0 in UTF-8

// The mouse-up pass, neither dragging nor the mouse-down pass: the only one that joins a piece
// onto its reference path.
bool isMouseUpPass(bool dragging, bool mouseDownPass);
// The reference path a drawing may use: on the mouse-down pass one that may not be edited
// (locked, hidden, not a path) is dropped, and every later pass of the drag then sees none.
ArtObject* usableReference(ArtObject* reference, bool mouseDownPass);

// Turnout and crossover scales: h, half the track-centre spacing at drawing size (negated for
// flipSide, which mirrors only the across-track coordinates), and the length unit u.
struct TrackScales {
    double h = 0.0;
    double u = 0.0;
};
TrackScales trackScales(double planScale, double trackCenters, double turnoutNumber, bool flipSide);
// The curve radius in points.
double curveRadiusPoints(double curveRadius, double planScale);
// Half the length of the stub tick in points.
double stubHalfLength(double trackCenters, double planScale);

// The reference path's direction at the hit (tangent), or its reverse, whichever lies nearer
// the drag.
Angle alongReference(const Angle& dragAngle, const Angle& tangent);
// The direction of a crossover or curve: outward at the path's first end, along the reference
// where the drag began elsewhere on it, else workAngle as the drag road left it.
Angle pieceDirection(const Angle& workAngle, std::int16_t place, const Angle& dragAngle);

ArtboardSegPoint cornerAnchor(const ArtboardPoint& p);
ArtboardSegPoint smoothAnchor(const ArtboardPoint& p, const ArtboardPoint& in, const ArtboardPoint& out);

// The top group of the current layer, or null without a document.
std::unique_ptr<Art> currentLayerGroup();
// A new path directly above the reference path, else above all art.
Art newPieceArt(ArtObject* reference);
// Makes the path open and gives it exactly these anchors.
void setOpenAnchors(Art& art, const std::vector<ArtboardSegPoint>& anchors);
// Turns the art about the origin by the direction, then carries the origin onto start.
void place(Art& art, const Angle& direction, const ArtboardPoint& start, bool rotateContents = true,
           bool moveContents = true);

// Deselects all art of the current document.
void deselectAll();

// No fill, a solid gray 1.0 stroke of the width; a stroked reference path lends its colour, and
// its width too when lendWidth is set.
hdi::core::PathStyle trackStyle(double width, bool lendWidth, ArtObject* reference);

// Whether the drag began at an end of an open reference path, where a piece is joined on.
bool isAtAnEnd(std::int16_t place);
// Appends the piece to the end of the reference path where the drag began (merging the touching
// anchors), then selects the reference path whether or not the join was accepted. At the first
// end the path is reversed first, so both ends grow it at its last anchor, and a refused join
// turns it back.
void joinAtDragEnd(ArtObject* reference, std::int16_t place, ArtObject* piece);
// The mouse-up join of the crossover and the curve: at either end of the reference path the
// piece is joined on; elsewhere, or without a reference path, nothing is joined.
void joinAtEitherEnd(ArtObject* reference, std::int16_t place, ArtObject* piece);

// "No. " and the turnout number.
std::string turnoutText(double turnoutNumber);
// The length in layout inches with an inch mark, a line feed, and the direction in degrees.
std::string measureText(const ArtboardPoint& from, const ArtboardPoint& to, double planScale);

}  // namespace vx::geo::frame
