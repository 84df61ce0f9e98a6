/*
 * Reads and edits a path's anchors through its owner's node, which node() fetches on each call and
 * drops when the node is not a path. Counts come back as int16, capped at INT16_MAX. A missing or
 * non-path node answers zero, false, empty or null, and does nothing. Writes go through the node's
 * document.
 */
#include "hdi/core/PathArt.h"

#include <algorithm>

#include "hdi/core/Art.h"
#include "host/Document.h"

namespace hdi::core {

namespace {

// Caps a size at INT16_MAX so a long path never wraps to a negative count; for example, 40000
// anchors report 32767.
std::int16_t toShort(std::size_t n) { return static_cast<std::int16_t>(std::min<std::size_t>(n, INT16_MAX)); }
}  // namespace

ArtObject* PathArt::node() const {
    ArtObject* n = owner_->aiArtHandle();
    return n && n->isPath() ? n : nullptr;
}

std::int16_t PathArt::segPointCount() const {
    ArtObject* n = node();
    return n ? toShort(n->anchorCount()) : 0;
}

std::int16_t PathArt::segCount() const {
    ArtObject* n = node();
    if (!n || n->anchorCount() == 0) return 0;
    // A closed path has one segment per anchor, the last joining back to the first. An open path
    // has one fewer, so 4 anchors give 4 or 3.
    return toShort(n->closed() ? n->anchorCount() : n->anchorCount() - 1);
}

bool PathArt::endPoints(ArtboardPoint& first, ArtboardPoint& last) const {
    ArtObject* n = node();
    if (!n || n->anchorCount() == 0) return false;
    first = n->anchor(0).p;
    last = n->anchor(n->anchorCount() - 1).p;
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
    const std::size_t size = n ? n->anchorCount() : 0;
    if (size == 0) return nullptr;
    // A single anchor gives a degenerate curve whose four points all lie on that anchor.
    if (size == 1) {
        const ArtboardPoint p = n->anchor(0).p;
        return std::make_unique<Bezier>(p, p, p, p);
    }
    const std::size_t count = n->closed() ? size : size - 1;
    // The index is clamped into range: a negative index picks segment 0, and one past the end
    // picks the last. With 3 open anchors, count is 2, so i = 5 gives at = 1.
    const std::size_t at = i < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(i), count - 1);
    // The modulo wraps the closing segment of a closed path back to anchor 0. With 4 closed
    // anchors, at = 3 pairs anchor 3 with anchor 0, running from a's out handle to b's in handle.
    const ArtboardSegPoint a = n->anchor(at), b = n->anchor((at + 1) % size);
    return std::make_unique<Bezier>(a.p, a.out, b.in, b.p);
}

std::vector<ArtboardSegPoint> PathArt::segPoints(std::int16_t first, std::int16_t count) const {
    ArtObject* n = node();
    // A negative first or a count of zero or less returns empty before the node is asked. Bounds
    // past the end are left to anchors().
    if (!n || first < 0 || count <= 0) return {};
    return n->anchors(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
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

// The seg variants forward to the segPoint ones, so both address the same anchors.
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
