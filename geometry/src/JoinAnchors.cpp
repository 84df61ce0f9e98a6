/*
 * Implements the joiners' shared checks: the type test before counting, the alert when a total
 * goes over the limit, and the guarded in-place write of a joined tail.
 */
#include "JoinAnchors.h"

#include <cstdint>

#include "hdi/core/Alerts.h"
#include "hdi/core/Art.h"

namespace vx::geo {

int anchorCount(ArtObject* art) {
    const hdi::core::Art a(art);
    return a.artType() == hdi::core::PathArtType ? a.path()->segPointCount() : 0;
}

bool refuseTooManyPoints(int total) {
    // A total of exactly kMaxJoinedAnchors is still allowed.
    if (total <= kMaxJoinedAnchors) return false;
    hdi::core::alerts::error("Joining paths would create too many points for one path object.");
    return true;
}

bool writeTail(ArtObject* path, int keep, const std::vector<hdi::core::ArtboardSegPoint>& tail) {
    hdi::core::Art art(path);
    hdi::core::PathArt* p = art.path();
    const int count = p->segPointCount();
    const auto total = static_cast<std::size_t>(keep) + tail.size();
    // For example, count 10, keep 3 and a tail of 5 give a total of 8, which is refused because
    // anchors would remain after the tail.
    if (keep < 0 || keep > count || total < static_cast<std::size_t>(count) ||
        total > static_cast<std::size_t>(kMaxJoinedAnchors))
        return false;
    return p->setSegPoints(static_cast<std::int16_t>(keep), tail);
}

}  // namespace vx::geo
