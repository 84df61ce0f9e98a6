// What both path joiners share: reading a path's anchor count safely, the one-path anchor limit
// with its alert, and writing the joined anchors onto the end of a path in place.
#pragma once

#include <vector>

#include "hdi/core/ArtboardSegPoint.h"

struct ArtObject;

namespace vx::geo {

// No join may make a path of more anchors than this.
inline constexpr int kMaxJoinedAnchors = 32000;

// Anchors of live path art; 0 for a null or removed handle and for art that is not a path.
int anchorCount(ArtObject* art);
// Shows the error alert and answers true when a join would give more than kMaxJoinedAnchors.
// The total is a plain int so that two 16-bit counts cannot wrap before the test.
bool refuseTooManyPoints(int total);
// Makes the path hold its first `keep` anchors followed by tail: tail is written from index keep on,
// over the anchors there, and the path grows to fit. The kept anchors stay where they are, so the
// join itself costs what it adds (only the path's storage may have to grow). The path keeps its
// style, closed flag and stacking place. False, with the path unchanged, when keep lies past its
// end, when anchors would remain after tail, or past the limit.
bool writeTail(ArtObject* path, int keep, const std::vector<hdi::core::ArtboardSegPoint>& tail);

}  // namespace vx::geo
