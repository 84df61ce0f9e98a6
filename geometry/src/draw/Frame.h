// The frame every track drawing shares: which pass is running, the reference path and what it
// lends, the scales, building a piece at the origin and placing it at the drag start, and the
// annotation texts. Internal to the drawing functions.
#pragma once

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
inline constexpr double kTrackWidth = 0.75;  // stroke of every piece but the stub
inline constexpr const char* kDegreeSign = "\xC2\xB0";  // U+00B0 in UTF-8

// The mouse-up pass: the only one that joins a piece onto its reference path.
bool isMouseUpPass();
// On the mouse-down pass, forgets a reference path that may not be edited (locked, hidden, not
// a path); every later pass of the drag then sees none.
void dropUneditableReference();

// Turnout and crossover scales: h, half the track-centre spacing at drawing size (negated for
// flipSide, which mirrors only the across-track coordinates), and the length unit u.
struct TrackScales {
    double h = 0.0;
    double u = 0.0;
};
TrackScales trackScales();
// The curve radius in points.
double curveRadiusPoints();
// Half the length of the stub tick in points.
double stubHalfLength();

// The reference path's direction at the hit, or its reverse, whichever lies nearer the drag.
Angle alongReference();
// The direction of a crossover or curve: outward at the path's first end, along the reference
// where the drag began elsewhere on it, else workAngle as the drag road left it.
Angle pieceDirection();

ArtboardSegPoint cornerAnchor(const ArtboardPoint& p);
ArtboardSegPoint smoothAnchor(const ArtboardPoint& p, const ArtboardPoint& in, const ArtboardPoint& out);

// The top group of the current layer, or null without a document.
std::unique_ptr<Art> currentLayerGroup();
// A new path directly above the reference path, else above all art.
Art newPieceArt();
// Makes the path open and gives it exactly these anchors.
void setOpenAnchors(Art& art, const std::vector<ArtboardSegPoint>& anchors);
// Turns the art about the origin by the direction, then carries the origin onto dragStartPoint.
void place(Art& art, const Angle& direction, bool rotateContents = true, bool moveContents = true);

// Deselects all art of the current document.
void deselectAll();

// No fill, a solid gray 1.0 stroke of the width; a stroked reference path lends its colour, and
// its width too when lendWidth is set.
hdi::core::PathStyle trackStyle(double width, bool lendWidth);

// Appends the piece to the end of the reference path where the drag began (merging the touching
// anchors), then selects the reference path whether or not the join was accepted. At the first
// end the path is reversed first, so both ends grow it at its last anchor, and a refused join
// turns it back.
void appendToReference(ArtObject* piece);
// The mouse-up join of the crossover and the curve: at either end of the reference path the
// piece is appended; elsewhere nothing is joined.
void joinAtEitherEnd(ArtObject* piece);

// "No. " and the turnout number.
std::string turnoutText();
// The length in layout inches with an inch mark, a line feed, and the direction in degrees.
std::string measureText(const ArtboardPoint& from, const ArtboardPoint& to);

}  // namespace vx::geo::frame
