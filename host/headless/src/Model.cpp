#include "host/Model.h"

#include <algorithm>
#include <cmath>

#include "NodeRegistry.h"

namespace {

using hdi::core::ArtboardSegPoint;

// Widens the box by the anchors and handles of [from, to) in order, as computeBounds does.
void foldInto(host::Box& b, const ArtboardSegPoint* from, const ArtboardSegPoint* to) {
    for (const ArtboardSegPoint* s = from; s != to; ++s) {
        for (const auto* q : {&s->p, &s->in, &s->out}) {
            b.left = std::min(b.left, q->x);
            b.right = std::max(b.right, q->x);
            b.top = std::min(b.top, q->y);
            b.bottom = std::max(b.bottom, q->y);
        }
    }
}

// computeBounds starts from anchor 0's point and passes over any later coordinate that is not a
// number. So while no side of the box is NaN, it is the least and greatest of the numbers among
// all the anchors and handles, whatever their order (but for the sign of a zero side, which no
// comparison sees).
bool orderFree(const host::Box& b) {
    return !std::isnan(b.left) && !std::isnan(b.top) && !std::isnan(b.right) && !std::isnan(b.bottom);
}

// Whether the anchors and handles of [from, to) lie strictly inside the box, so that none of them
// makes one of its sides.
bool strictlyInside(const host::Box& b, const ArtboardSegPoint* from, const ArtboardSegPoint* to) {
    for (const ArtboardSegPoint* s = from; s != to; ++s) {
        for (const auto* q : {&s->p, &s->in, &s->out}) {
            if (!(q->x > b.left && q->x < b.right && q->y > b.top && q->y < b.bottom)) return false;
        }
    }
    return true;
}

bool isNumber(const hdi::core::ArtboardPoint& p) { return !std::isnan(p.x) && !std::isnan(p.y); }

// An anchor as the reversed path has it: the handle it was reached by is now the one it leaves by.
ArtboardSegPoint flipped(const ArtboardSegPoint& s) { return {s.p, s.out, s.in, s.corner}; }

}  // namespace

ArtboardSegPoint ArtObject::anchor(std::size_t i) const {
    return segsReversed_ ? flipped(segs_[segs_.size() - 1 - i]) : segs_[i];
}

std::vector<ArtboardSegPoint> ArtObject::anchors(std::size_t first, std::size_t count) const {
    if (first >= segs_.size()) return {};
    const std::size_t end = first + std::min(count, segs_.size() - first);
    if (!segsReversed_) {
        return {segs_.begin() + static_cast<std::ptrdiff_t>(first), segs_.begin() + static_cast<std::ptrdiff_t>(end)};
    }
    // Read back to front: the copy is the reversal, and the path itself stays as it is.
    std::vector<ArtboardSegPoint> run;
    run.reserve(end - first);
    for (std::size_t i = segs_.size() - first; i-- > segs_.size() - end;) run.push_back(flipped(segs_[i]));
    return run;
}

void ArtObject::putSegsInOrder() const {
    std::size_t i = 0, j = segs_.size();
    for (; j - i >= 2; ++i) {
        --j;
        const ArtboardSegPoint front = segs_[i];
        segs_[i] = flipped(segs_[j]);
        segs_[j] = flipped(front);
    }
    if (j - i == 1) segs_[i] = flipped(segs_[i]);
    segsReversed_ = false;
}

void ArtObject::computeBounds() const {
    segs();  // the box is taken in the anchors' own order
    host::Box b;
    if (!segs_.empty()) {
        b = {segs_[0].p.x, segs_[0].p.y, segs_[0].p.x, segs_[0].p.y};
        foldInto(b, segs_.data(), segs_.data() + segs_.size());
    }
    bounds_ = b;
    boundsValid_ = true;
}

void ArtObject::spliceSegs(std::size_t first, std::size_t removed, const ArtboardSegPoint* from,
                           const ArtboardSegPoint* to) {
    if (segsReversed_) putSegsInOrder();
    const auto inserted = static_cast<std::size_t>(to - from);
    const ArtboardSegPoint* const going = segs_.data() + first;
    // Appending only continues computeBounds' own walk. Otherwise anchor 0, where that walk
    // starts, must stay, and the anchors that go must make no side of the box (a side that is not
    // a number has nothing strictly inside it).
    const bool appendOnly = removed == 0 && first == segs_.size() && first > 0;
    const bool keepBounds =
        boundsValid_ && (appendOnly || (first > 0 && strictlyInside(bounds_, going, going + removed)));
    const auto at = segs_.begin() + static_cast<std::ptrdiff_t>(first);
    const std::size_t overwritten = std::min(removed, inserted);
    std::copy(from, from + overwritten, at);
    if (inserted > removed) {
        segs_.insert(at + static_cast<std::ptrdiff_t>(overwritten), from + overwritten, to);
    } else {
        segs_.erase(at + static_cast<std::ptrdiff_t>(inserted), at + static_cast<std::ptrdiff_t>(removed));
    }
    if (keepBounds) foldInto(bounds_, from, to);
    else boundsValid_ = false;
}

void ArtObject::reverseSegs() {
    // The same anchors and handles in another order: an order-free box stays, as long as the new
    // anchor 0 is a number too.
    boundsValid_ = boundsValid_ && orderFree(bounds_) && !segs_.empty() && isNumber(anchor(segs_.size() - 1).p);
    segsReversed_ = !segsReversed_;
}

void ArtObject::releaseSegs() {
    std::vector<ArtboardSegPoint>().swap(segs_);
    segsReversed_ = false;
    boundsValid_ = false;
}

void ArtObject::restoreCachedBounds(const std::optional<host::Box>& bounds) {
    boundsValid_ = bounds.has_value();
    if (bounds) bounds_ = *bounds;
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

bool finiteAnchors(const ArtboardSegPoint* from, const ArtboardSegPoint* to) {
    // v - v is 0 for a finite v and not a number otherwise, and a sum that meets one such stays
    // so: one test at the end keeps the loop free of branches. The x and y sums are alike, so an
    // optimizer takes each point's two coordinates in one vector step.
    double xs = 0.0, ys = 0.0;
    for (const ArtboardSegPoint* s = from; s != to; ++s) {
        xs += (s->p.x - s->p.x) + (s->in.x - s->in.x) + (s->out.x - s->out.x);
        ys += (s->p.y - s->p.y) + (s->in.y - s->in.y) + (s->out.y - s->out.y);
    }
    return xs + ys == 0.0;
}

namespace {
double colorZero(const hdi::core::ArtColor& c) {
    return (c.gray() - c.gray()) + (c.red() - c.red()) + (c.green() - c.green()) + (c.blue() - c.blue());
}
}  // namespace

bool finiteStyle(const hdi::core::PathStyle& style) {
    // The same sum as finiteAnchors: every piece a drag draws sets its style on every event.
    const hdi::core::StrokeStyle& s = style.stroke;
    double zero = (s.width - s.width) + (s.dash.offset - s.dash.offset) + (s.miterLimit - s.miterLimit) +
                  (style.resolution - style.resolution) + colorZero(s.color) + colorZero(style.fill.color);
    for (const double length : s.dash.values) zero += length - length;
    return zero == 0.0;
}

}  // namespace host
