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
    if (total <= kMaxJoinedAnchors) return false;
    hdi::core::alerts::error("Joining paths would create too many points for one path object.");
    return true;
}

bool rewriteAnchors(ArtObject* path, const std::vector<hdi::core::ArtboardSegPoint>& anchors) {
    if (anchors.size() > static_cast<std::size_t>(kMaxJoinedAnchors)) return false;
    hdi::core::Art art(path);
    hdi::core::PathArt* p = art.path();
    p->deleteSegPoints(0, p->segPointCount());
    p->setSegPointCount(static_cast<std::int16_t>(anchors.size()));
    return p->setSegPoints(0, anchors);
}

}  // namespace vx::geo
