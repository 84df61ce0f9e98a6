/*
 * Art wraps a raw host art handle and checks that the handle is live before each use, so a handle
 * to disposed art acts as no art. Copies share the same node. Creation, selection, disposal,
 * transforms and reordering go through the document that owns the node; without one, methods do
 * nothing or answer false, empty or unknown. Children are reached through firstChild or an
 * Iterator that follows each node's next link.
 */
#include "hdi/core/Art.h"

#include "host/Application.h"
#include "host/Document.h"

namespace hdi::core {

namespace {
// The owning document of a live node, or null for a null or dead node.
host::Document* docOf(ArtObject* node) { return host::isLiveArt(node) ? node->doc : nullptr; }
}  // namespace

Art::Art() = default;

Art::Art(ArtObject* handle) : node_(handle) {}

Art::Art(ArtType type, PaintOrder order, const Art* prep) {
    ArtObject* prepNode = prep ? prep->aiArtHandle() : nullptr;
    // The document comes from the prep node; when the host gives none, the Art stays empty.
    host::Document* doc = host::Application::instance().documentFor(prepNode);
    if (doc) node_ = doc->createArt(type, order, prepNode);
}

Art::Art(const Art& other) : node_(other.node_) {}

Art& Art::operator=(const Art& other) {
    node_ = other.node_;
    return *this;
}

Art::~Art() = default;

ArtObject* Art::aiArtHandle() const { return host::isLiveArt(node_) ? node_ : nullptr; }

ArtType Art::artType() const {
    ArtObject* n = aiArtHandle();
    return n ? n->type : UnknownArtType;
}

bool Art::isEmpty() const {
    ArtObject* n = aiArtHandle();
    if (!n) return true;
    // A path is empty without anchors, any other art without children.
    return n->isPath() ? n->anchorCount() == 0 : n->firstChild == nullptr;
}

bool Art::locked() const {
    ArtObject* n = aiArtHandle();
    return n && n->effectivelyLocked();
}

bool Art::hidden() const {
    ArtObject* n = aiArtHandle();
    return n && n->effectivelyHidden();
}

bool Art::selected() const {
    ArtObject* n = aiArtHandle();
    return n && n->selected;
}

void Art::setSelected(bool selected) {
    if (host::Document* doc = docOf(node_)) doc->setSelected(node_, selected);
}

bool Art::hasStroke() const {
    ArtObject* n = aiArtHandle();
    return n && n->isPath() && n->style().strokeVisible;
}

bool Art::dispose() {
    host::Document* doc = docOf(node_);
    // Only a successful disposal clears the handle; on failure the Art still refers to the node.
    if (!doc || !doc->dispose(node_)) return false;
    node_ = nullptr;
    return true;
}

std::unique_ptr<Art> Art::firstChild() const {
    ArtObject* n = aiArtHandle();
    if (!n || !n->firstChild) return nullptr;
    return std::make_unique<Art>(n->firstChild);
}

Art::Iterator Art::begin() const {
    ArtObject* n = aiArtHandle();
    return Iterator(n ? n->firstChild : nullptr);
}

Art::Iterator& Art::Iterator::operator++() {
    if (current_) current_ = current_->next;
    return *this;
}

std::unique_ptr<Art> Art::Iterator::art() const { return current_ ? std::make_unique<Art>(current_) : nullptr; }

void Art::rotate(const Angle& angle, const ArtboardPoint& pin, bool transformContents) {
    host::Document* doc = docOf(node_);
    // A zero rotation is skipped entirely.
    if (!doc || angle.asRadians() == 0.0) return;
    doc->transform(
        node_, [&](const ArtboardPoint& p) { return p.rotate(pin, angle); }, transformContents);
}

void Art::move(const ArtboardPoint& a, const ArtboardPoint& b, bool transformContents) {
    host::Document* doc = docOf(node_);
    if (!doc) return;
    // The offset is a minus b: with a at (10, 0) and b at (0, 0), each point is offset by (10, 0).
    const double dx = a.x - b.x, dy = a.y - b.y;
    doc->transform(
        node_, [&](const ArtboardPoint& p) { return p.offset(dx, dy); }, transformContents);
}

void Art::scale(double sx, double sy, const ArtboardPoint& pin, bool transformContents) {
    host::Document* doc = docOf(node_);
    // A scale of 1 on both axes is skipped.
    if (!doc || (sx == 1.0 && sy == 1.0)) return;
    doc->transform(
        node_,
        [&](const ArtboardPoint& p) { return ArtboardPoint(pin.x + (p.x - pin.x) * sx, pin.y + (p.y - pin.y) * sy); },
        transformContents);
}

bool Art::reorder(PaintOrder order, const Art* prep) {
    host::Document* doc = docOf(node_);
    // A prep that is not live counts as none.
    return doc && doc->reorder(node_, order, prep ? prep->aiArtHandle() : nullptr);
}

}  // namespace hdi::core
