// What both path joiners share: reading a path's anchor count safely, the one-path anchor limit
// with its alert, and rewriting a path's anchors in place.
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
// Makes the path hold exactly head followed by tail; it keeps its style, closed flag and stacking
// place. The two parts are written where they belong rather than joined into one list first, which
// would copy the whole path once more. False, with the path unchanged, past the limit.
bool rewriteAnchors(ArtObject* path, const std::vector<hdi::core::ArtboardSegPoint>& head,
                    const std::vector<hdi::core::ArtboardSegPoint>& tail);

}  // namespace vx::geo
