// Quick drawing of plain art.
#pragma once

#include <memory>

#include "hdi/core/ArtboardPoint.h"

namespace hdi::core {
class Art;
}

namespace hdi::core::draw {

// A new open path of two corner anchors, above all art (or above prep), in the host's current
// style. Deleting the returned handle leaves the line in the document. An empty handle, and
// nothing made, when the host refuses the line (a coordinate that is not finite).
std::unique_ptr<Art> line(const ArtboardPoint& from, const ArtboardPoint& to, const Art* prep = nullptr);

}  // namespace hdi::core::draw
