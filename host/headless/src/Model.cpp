#include "host/Model.h"

#include <algorithm>

#include "NodeRegistry.h"

void ArtObject::computeBounds() const {
    host::Box b;
    if (!segs_.empty()) {
        b = {segs_[0].p.x, segs_[0].p.y, segs_[0].p.x, segs_[0].p.y};
        for (const auto& s : segs_) {
            for (const auto* q : {&s.p, &s.in, &s.out}) {
                b.left = std::min(b.left, q->x);
                b.right = std::max(b.right, q->x);
                b.top = std::min(b.top, q->y);
                b.bottom = std::max(b.bottom, q->y);
            }
        }
    }
    bounds_ = b;
    boundsValid_ = true;
}

bool ArtObject::effectivelyLocked() const {
    for (const ArtObject* n = this; n; n = n->parent) {
        if (n->locked || (n->layer && n->layer->locked)) return true;
    }
    return false;
}

bool ArtObject::effectivelyHidden() const {
    for (const ArtObject* n = this; n; n = n->parent) {
        if (n->hidden || (n->layer && !n->layer->visible)) return true;
    }
    return false;
}

namespace host {

bool isLiveArt(const ArtObject* art) { return art && isRegisteredNode(art) && art->alive; }

}  // namespace host
