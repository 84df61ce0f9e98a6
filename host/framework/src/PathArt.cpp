#include "hdi/core/PathArt.h"

#include <algorithm>

#include "hdi/core/Art.h"
#include "host/CurveMath.h"
#include "host/Document.h"

namespace hdi::core {

namespace {
using Anchors = std::vector<ArtboardSegPoint>;

std::int16_t toShort(std::size_t n) { return static_cast<std::int16_t>(std::min<std::size_t>(n, INT16_MAX)); }
}  // namespace

ArtObject* PathArt::node() const {
    ArtObject* n = owner_->aiArtHandle();
    return n && n->isPath() ? n : nullptr;
}

std::int16_t PathArt::segPointCount() const {
    ArtObject* n = node();
    return n ? toShort(n->segs().size()) : 0;
}

std::int16_t PathArt::segCount() const {
    ArtObject* n = node();
    if (!n || n->segs().empty()) return 0;
    return toShort(n->closed() ? n->segs().size() : n->segs().size() - 1);
}

bool PathArt::endPoints(ArtboardPoint& first, ArtboardPoint& last) const {
    ArtObject* n = node();
    if (!n || n->segs().empty()) return false;
    first = n->segs().front().p;
    last = n->segs().back().p;
    return true;
}

bool PathArt::closed() const {
    ArtObject* n = node();
    return n && n->closed();
}

void PathArt::setClosed(bool closed) {
    if (ArtObject* n = node()) n->doc->setClosed(n, closed);
}

std::unique_ptr<Bezier> PathArt::bezier(std::int16_t i) const {
    ArtObject* n = node();
    if (!n || n->segs().empty()) return nullptr;
    const Anchors& s = n->segs();
    if (s.size() == 1) return std::make_unique<Bezier>(s[0].p, s[0].p, s[0].p, s[0].p);
    const std::size_t count = n->closed() ? s.size() : s.size() - 1;
    const std::size_t at = i < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(i), count - 1);
    return std::make_unique<Bezier>(host::segmentOf(s, at));
}

std::vector<ArtboardSegPoint> PathArt::segPoints(std::int16_t first, std::int16_t count) const {
    ArtObject* n = node();
    if (!n || first < 0 || count <= 0 || static_cast<std::size_t>(first) >= n->segs().size()) return {};
    const std::size_t end =
        std::min(n->segs().size(), static_cast<std::size_t>(first) + static_cast<std::size_t>(count));
    return Anchors(n->segs().begin() + first, n->segs().begin() + static_cast<std::ptrdiff_t>(end));
}

bool PathArt::setSegPoints(std::int16_t first, const std::vector<ArtboardSegPoint>& points) {
    ArtObject* n = node();
    return n && first >= 0 && n->doc->writeAnchors(n, static_cast<std::size_t>(first), points);
}

bool PathArt::setSegPointCount(std::int16_t count) {
    ArtObject* n = node();
    return n && count >= 0 && n->doc->resizeAnchors(n, static_cast<std::size_t>(count));
}

bool PathArt::deleteSegPoints(std::int16_t first, std::int16_t count) {
    ArtObject* n = node();
    return n && first >= 0 && count >= 0 &&
           n->doc->eraseAnchors(n, static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

std::vector<ArtboardSegPoint> PathArt::segs(std::int16_t first, std::int16_t count) const {
    return segPoints(first, count);
}

bool PathArt::setSegs(std::int16_t first, const std::vector<ArtboardSegPoint>& segs) {
    return setSegPoints(first, segs);
}

bool PathArt::setSegCount(std::int16_t count) { return setSegPointCount(count); }

bool PathArt::reverseSegs() {
    ArtObject* n = node();
    return n && n->doc->reverseAnchors(n);
}

PathStyle PathArt::style() const {
    ArtObject* n = node();
    return n ? n->style() : PathStyle();
}

void PathArt::setStyle(const PathStyle& style) {
    if (ArtObject* n = node()) n->doc->setStyle(n, style);
}

}  // namespace hdi::core
