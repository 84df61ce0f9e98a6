// The hit test of one path at a point; the document walks its art and asks this of each path
// whose box comes near the point.
#pragma once

#include <cstdint>

#include "host/Document.h"

namespace host {

// Hit-tests one path for the requested parts in the order anchors, handles of a selected path,
// segments, fill; fills r and answers true on a hit. The caller has already passed over paths
// whose box misses the point.
bool hitPath(const ArtObject* path, const hdi::core::ArtboardPoint& p, std::uint32_t request, double tol, HitResult& r);

}  // namespace host
