/*
 * Holds a document's layers and the tree of art in each. Every node is carved from fixed-size
 * chunks that live as long as the document, so a node pointer stays valid after disposal; a
 * disposed node is only unlinked and marked not alive. Structural edits (createArt, dispose,
 * reorder) and state edits (anchors, style, lock, hiding, selection) check owns() first, and while
 * an interaction is open they record into the journal so undoInteraction can roll them back. The
 * epoch counter limits each node to one snapshot per round. Anchor and liveness changes are
 * reported to the hit index, which the hit tests consult before falling back to a walk of the
 * tree.
 */
#include "host/Document.h"

#include <algorithm>
#include <unordered_map>

#include "HitIndex.h"
#include "HitTest.h"
#include "Journal.h"
#include "NodeRegistry.h"

namespace host {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

namespace {
// The style of new art in a new document, and of the art the driver puts in: a black stroke of
// one point, no fill.
hdi::core::PathStyle blackStroke() {
    hdi::core::PathStyle style;
    style.strokeVisible = true;
    style.stroke.color = hdi::core::ArtColor(1.0);
    style.stroke.width = 1.0;
    return style;
}
}  // namespace

// Each point becomes an anchor whose in and out handles sit on the point itself and which is
// flagged as a corner.
std::vector<ArtboardSegPoint> cornerAnchors(const std::vector<ArtboardPoint>& points) {
    std::vector<ArtboardSegPoint> anchors;
    anchors.reserve(points.size());
    for (const auto& p : points) anchors.emplace_back(p, p, p, true);
    return anchors;
}

Document::Document(std::string name)
    : currentStyle(blackStroke()),
      name_(std::move(name)),
      journal_(std::make_unique<Journal>()),
      index_(std::make_unique<HitIndex>()) {
    // Every document starts with one layer, which addLayer also makes current.
    addLayer("Layer 1");
}

// Nodes are never freed one by one, so disposed nodes are unregistered here along with live ones.
// Every chunk but the last is full; only usedInLastChunk_ nodes of the last have been handed out.
Document::~Document() {
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        const std::size_t used = c + 1 == chunks_.size() ? usedInLastChunk_ : kChunkNodes;
        for (std::size_t i = 0; i < used; ++i) unregisterNode(&chunks_[c][i]);
    }
}

// The layer's top group has no parent, which is why dispose and reorder refuse it. Its
// back-pointer to the layer is set before the layer is returned.
std::unique_ptr<LayerNode> Document::makeLayer(const std::string& title) {
    auto layer = std::make_unique<LayerNode>();
    layer->title = title;
    layer->doc = this;
    layer->group = newNode(hdi::core::GroupArtType);
    layer->group->layer = layer.get();
    return layer;
}

LayerNode* Document::addLayer(const std::string& title) {
    // Index 0 is the topmost layer (layerBelow returns index i + 1), so a new layer goes on top
    // and becomes current.
    currentLayer_ = layers_.insert(layers_.begin(), makeLayer(title))->get();
    return currentLayer_;
}

// Unlike addLayer, this leaves the current layer as it is.
LayerNode* Document::addLayerAtBottom(const std::string& title) {
    layers_.push_back(makeLayer(title));
    return layers_.back().get();
}

// Returns null for the bottom layer and for a layer not in this document.
LayerNode* Document::layerBelow(const LayerNode* layer) const {
    for (std::size_t i = 0; i + 1 < layers_.size(); ++i) {
        if (layers_[i].get() == layer) return layers_[i + 1].get();
    }
    return nullptr;
}

// Takes the next free slot of the last chunk, or starts a new chunk when it is full. Because
// chunks_.back() is used unchecked, usedInLastChunk_ must equal kChunkNodes before any chunk
// exists.
ArtObject* Document::newNode(hdi::core::ArtType type) {
    if (usedInLastChunk_ == kChunkNodes) {
        chunks_.push_back(std::make_unique<ArtObject[]>(kChunkNodes));
        usedInLastChunk_ = 0;
    }
    ArtObject* node = &chunks_.back()[usedInLastChunk_++];
    node->type = type;
    node->doc = this;
    // A node made during an interaction is stamped with the current epoch, so journals() never
    // snapshots it in this round; its creation is journaled instead. Outside an interaction the
    // stamp is 0.
    node->createdEpoch = interactionOpen_ ? epoch_ : 0;
    registerNode(node);
    return node;
}

// Refuses null, disposed nodes and nodes of another document alike.
bool Document::owns(const ArtObject* art) const { return isLiveArt(art) && art->doc == this; }

// --- Driving

ArtObject* Document::addPath(const std::vector<ArtboardSegPoint>& anchors, bool closed, ArtObject* group) {
    // Refused before anything is made, so that no path without its anchors is left behind.
    if (anchors.size() > kMaxAnchors || !finiteAnchors(anchors)) return nullptr;
    // With a group, the path goes inside it on top; otherwise it goes above everything in the
    // current layer.
    ArtObject* path = createOnTop(hdi::core::PathArtType, group);
    if (!path) return nullptr;
    // New paths take the fixed black stroke, not currentStyle.
    setStyle(path, blackStroke());
    // If the anchors are refused after the path exists, it is disposed again, so a failed call
    // leaves no path behind.
    if (!setAnchors(path, anchors)) {
        dispose(path);
        return nullptr;
    }
    setClosed(path, closed);
    return path;
}

ArtObject* Document::addGroup(ArtObject* group) { return createOnTop(hdi::core::GroupArtType, group); }

ArtObject* Document::createOnTop(hdi::core::ArtType type, ArtObject* group) {
    return group ? createArt(type, hdi::core::InsideOnTopPaintOrder, group)
                 : createArt(type, hdi::core::AboveAllPaintOrder, nullptr);
}

namespace {
// Depth first, with each group's children in list order. The first child is the topmost, so paths
// come out topmost first.
void collectPaths(const ArtObject* group, std::vector<ArtObject*>& out) {
    for (ArtObject* c = group->firstChild; c; c = c->next) {
        if (c->isPath()) out.push_back(c);
        else if (c->isGroup()) collectPaths(c, out);
    }
}
}  // namespace

// Layers in order from the top, so the whole result runs from the topmost path to the bottommost.
std::vector<ArtObject*> Document::paths() const {
    std::vector<ArtObject*> out;
    for (const auto& layer : layers_) collectPaths(layer->group, out);
    return out;
}

// --- Structure

ArtObject* Document::containerFor(hdi::core::PaintOrder order, ArtObject* prep, ArtObject*& before) const {
    using namespace hdi::core;
    // Child lists run from the topmost (firstChild) to the bottommost (lastChild); a null before
    // means the new node goes at the bottom. Without a current layer, AboveAll and BelowAll yield
    // no container.
    ArtObject* top = currentLayer_ ? currentLayer_->group : nullptr;
    switch (order) {
        case AboveAllPaintOrder: before = top ? top->firstChild : nullptr; return top;
        case BelowAllPaintOrder: before = nullptr; return top;
        default: break;
    }
    // The relative orders need a live prep of this document. A layer's top group has no parent, so
    // Above or Below it yields null.
    if (!owns(prep)) return nullptr;
    switch (order) {
        // Above prep means placed just before it in the list.
        case AbovePaintOrder: before = prep; return prep->parent;
        case BelowPaintOrder: before = prep->next; return prep->parent;
        // Inside orders need prep to be a group; for a path they yield no container.
        case InsideOnTopPaintOrder: before = prep->firstChild; return prep->isGroup() ? prep : nullptr;
        case InsideOnBottomPaintOrder: before = nullptr; return prep->isGroup() ? prep : nullptr;
        default: return nullptr;
    }
}

// Splices node in front of before, or at the end of the list when before is null, fixing both
// neighbours or the parent's first and last pointers. Example: children A,B with before = B gives
// A,node,B.
void Document::link(ArtObject* node, ArtObject* parent, ArtObject* before) {
    node->parent = parent;
    node->next = before;
    // Its new prev is before's old prev, or the old last child when it goes at the end.
    node->prev = before ? before->prev : parent->lastChild;
    (node->prev ? node->prev->next : parent->firstChild) = node;
    (before ? before->prev : parent->lastChild) = node;
    index_->linked(node);
}

// A node without a parent (a layer's top group, or one already unlinked) is left alone. The node
// is unlinked but stays alive.
void Document::unlink(ArtObject* node) {
    ArtObject* parent = node->parent;
    if (!parent) return;
    (node->prev ? node->prev->next : parent->firstChild) = node->next;
    (node->next ? node->next->prev : parent->lastChild) = node->prev;
    node->parent = node->prev = node->next = nullptr;
}

void Document::anchorsChanged(ArtObject* path) { index_->touched(path); }

// Frees the segment storage of the whole subtree. The nodes themselves stay in their chunks.
void Document::releaseAnchors(ArtObject* node) {
    node->releaseSegs();
    for (ArtObject* c = node->firstChild; c; c = c->next) releaseAnchors(c);
}

// Every path of the subtree is reported to the hit index, so removed paths stop being found and
// restored ones come back.
void Document::setAliveTree(ArtObject* node, bool alive) {
    node->alive = alive;
    if (node->isPath()) index_->touched(node);
    for (ArtObject* c = node->firstChild; c; c = c->next) setAliveTree(c, alive);
}

// Only paths and groups can be made. A locked container, or one inside locked art, refuses new
// art.
ArtObject* Document::createArt(hdi::core::ArtType type, hdi::core::PaintOrder order, ArtObject* prep) {
    if (type != hdi::core::PathArtType && type != hdi::core::GroupArtType) return nullptr;
    ArtObject* before = nullptr;
    ArtObject* parent = containerFor(order, prep, before);
    if (!parent || parent->effectivelyLocked()) return nullptr;
    ArtObject* node = newNode(type);
    link(node, parent, before);
    if (interactionOpen_) journal_->created(node);
    return node;
}

// Puts the node at the bottom of the group. It skips the lock check and the journal that createArt
// applies.
ArtObject* Document::createAtBottomWhileReading(hdi::core::ArtType type, ArtObject* group) {
    if (!owns(group) || !group->isGroup()) return nullptr;
    ArtObject* node = newNode(type);
    link(node, group, nullptr);
    return node;
}

namespace {
void deselectTree(Document& doc, ArtObject* node) {
    if (node->selected) doc.setSelected(node, false);
    for (ArtObject* c = node->firstChild; c; c = c->next) deselectTree(doc, c);
}
}  // namespace

// Selection is cleared first, and journaled through setSelected during an interaction. The journal
// then records the parent and next sibling so the node can be put back where it was.
bool Document::dispose(ArtObject* art) {
    if (!owns(art) || !art->parent) return false;  // a layer's top group goes only with its layer
    deselectTree(*this, art);
    if (interactionOpen_) journal_->removed(art, art->parent, art->next);
    unlink(art);
    setAliveTree(art, false);
    // Outside an interaction nothing can bring it back; inside, the journal lets go of its
    // anchors when the interaction is done with it.
    if (!interactionOpen_) releaseAnchors(art);
    return true;
}

// A node cannot be placed relative to itself, and a layer's top group has no parent to move
// within.
bool Document::reorder(ArtObject* art, hdi::core::PaintOrder order, ArtObject* prep) {
    if (!owns(art) || !art->parent || art == prep) return false;
    ArtObject* before = nullptr;
    ArtObject* parent = containerFor(order, prep, before);
    if (!parent || parent->effectivelyLocked()) return false;
    // Walks up from the target container, refusing to move a group into itself or into anything it
    // contains.
    for (const ArtObject* p = parent; p; p = p->parent) {
        if (p == art) return false;  // not into itself
    }
    // When the slot is directly after art's own place, before would name art itself. Using
    // art->next keeps it where it is. Example: children A,B, reorder(B, Below, A) gives before =
    // B, so before becomes null and B stays at the bottom.
    if (before == art) before = art->next;
    if (interactionOpen_) journal_->moved(art, art->parent, art->next);
    unlink(art);
    link(art, parent, before);
    return true;
}

// --- Node state

bool Document::journals(const ArtObject* node) const {
    // A node is journaled only inside an interaction, and only if it was neither created nor
    // already snapshotted this round. After a snapshot, later edits in the round need no further
    // record.
    return interactionOpen_ && node->createdEpoch != epoch_ && node->snapshotEpoch != epoch_;
}

void Document::snapshot(ArtObject* node) {
    if (!journals(node)) return;
    journal_->state(node);
    // Marks the node so later edits in this round skip the snapshot.
    node->snapshotEpoch = epoch_;
}

// Replaces removed anchors from first with the range from..to. first may equal the count to
// append.
bool Document::spliceAnchors(ArtObject* path, std::size_t first, std::size_t removed, const ArtboardSegPoint* from,
                             const ArtboardSegPoint* to) {
    if (!owns(path) || !path->isPath()) return false;
    const std::size_t size = path->anchorCount();
    if (first > size) return false;
    // The removal is clamped to the anchors that exist. Example: 5 anchors, first 3, removed 10
    // removes 2.
    removed = std::min(removed, size - first);
    const auto inserted = static_cast<std::size_t>(to - from);
    // The limit is checked on the size the path would have afterwards, before anything changes.
    if (size - removed + inserted > kMaxAnchors || !finiteAnchors(from, to)) return false;
    // An empty splice succeeds without a journal entry or an index update.
    if (removed == 0 && inserted == 0) return true;
    // A splice does not set snapshotEpoch, so each splice is journaled on its own unless the path
    // was snapshotted earlier in the round.
    if (journals(path)) journal_->splice(path, first, removed, inserted);
    path->spliceSegs(first, removed, from, to);
    anchorsChanged(path);
    return true;
}

bool Document::writeAnchors(ArtObject* path, std::size_t first, const std::vector<ArtboardSegPoint>& run) {
    // Overwrites run.size() anchors from first, and extends the path where the run goes past the
    // end. Example: 3 anchors, first 2, a run of 3 removes 1 and inserts 3, giving 5.
    return spliceAnchors(path, first, run.size(), run.data(), run.data() + run.size());
}

bool Document::eraseAnchors(ArtObject* path, std::size_t first, std::size_t count) {
    // Past the end, count is clamped, so erasing more than exists stops at the last anchor.
    return spliceAnchors(path, first, count, nullptr, nullptr);
}

bool Document::resizeAnchors(ArtObject* path, std::size_t count) {
    if (!owns(path) || !path->isPath()) return false;
    const std::vector<ArtboardSegPoint>& segs = path->segs();
    // Shrinking erases the tail.
    if (count <= segs.size()) return spliceAnchors(path, count, segs.size() - count, nullptr, nullptr);
    // The limit is checked before the filler is built, so a huge count allocates nothing.
    if (count > kMaxAnchors) return false;
    // Growing repeats the last anchor, or a default anchor when the path is empty.
    const std::vector<ArtboardSegPoint> filler(count - segs.size(), segs.empty() ? ArtboardSegPoint() : segs.back());
    return spliceAnchors(path, segs.size(), 0, filler.data(), filler.data() + filler.size());
}

bool Document::reverseAnchors(ArtObject* path) {
    if (!owns(path) || !path->isPath()) return false;
    if (journals(path)) journal_->reversal(path);
    path->reverseSegs();
    anchorsChanged(path);
    return true;
}

bool Document::setAnchors(ArtObject* path, std::vector<ArtboardSegPoint> anchors) {
    if (!owns(path) || !path->isPath() || anchors.size() > kMaxAnchors || !finiteAnchors(anchors)) return false;
    // The whole state is snapshotted before replacing, since the old anchors cannot be rebuilt
    // from a splice record.
    snapshot(path);
    path->setSegs(std::move(anchors));
    anchorsChanged(path);
    return true;
}

void Document::setClosed(ArtObject* path, bool closed) {
    // An unchanged value returns early, so it costs no snapshot.
    if (!owns(path) || !path->isPath() || path->closed() == closed) return;
    snapshot(path);
    path->setClosed(closed);
}

bool Document::setStyle(ArtObject* path, const hdi::core::PathStyle& style) {
    if (!owns(path) || !path->isPath() || !finiteStyle(style)) return false;
    snapshot(path);
    path->setStyle(style);
    return true;
}

void Document::setLocked(ArtObject* art, bool locked) {
    if (!owns(art)) return;
    snapshot(art);
    art->locked = locked;
}

void Document::setHidden(ArtObject* art, bool hidden) {
    if (!owns(art)) return;
    snapshot(art);
    art->hidden = hidden;
    // Hiding deselects the art and everything in it. Showing it again selects nothing.
    if (hidden) deselectTree(*this, art);
}

namespace {
// Visits the paths a transform reaches, in one fixed order.
template <typename Visit>
void forEachTransformed(ArtObject* art, bool withContents, Visit& visit) {
    // A path is visited even when withContents is false. Groups below the first level are always
    // entered. Both passes of transform depend on this order being the same.
    if (art->isPath()) return visit(art);
    if (!withContents) return;
    for (ArtObject* c = art->firstChild; c; c = c->next) forEachTransformed(c, true, visit);
}
}  // namespace

bool Document::transform(ArtObject* art, const std::function<ArtboardPoint(const ArtboardPoint&)>& map,
                         bool withContents) {
    if (!owns(art)) return false;
    // Every point is mapped before any is written, so that a map that sends one of them beyond the
    // largest number leaves all the art as it was. The buffer is the document's own: a drag places
    // its pieces by transforms on every event, and none of them should have to allocate.
    std::vector<ArtboardSegPoint>& mapped = mappedAnchors_;
    mapped.clear();
    // The first pass gathers the mapped anchors of every reached path, in visiting order, into one
    // flat buffer.
    auto mapPath = [&](ArtObject* path) {
        for (const ArtboardSegPoint& a : path->segs()) mapped.emplace_back(map(a.p), map(a.in), map(a.out), a.corner);
    };
    forEachTransformed(art, withContents, mapPath);
    const bool finite = finiteAnchors(mapped);
    if (finite) {
        // The second pass visits the same paths in the same order, so each takes its own count of
        // anchors from where the last one stopped.
        const ArtboardSegPoint* next = mapped.data();
        auto writePath = [&](ArtObject* path) {
            snapshot(path);
            path->editSegs([&](std::vector<ArtboardSegPoint>& anchors) {
                std::copy(next, next + anchors.size(), anchors.begin());
                next += anchors.size();
            });
            anchorsChanged(path);
        };
        forEachTransformed(art, withContents, writePath);
    }
    // What a transform of a large group took is not kept beyond the size of one path.
    if (mapped.capacity() > kMaxAnchors) std::vector<ArtboardSegPoint>().swap(mapped);
    return finite;
}

// --- Selection

void Document::selectRaw(ArtObject* art, bool selected) {
    // Repeated calls with the same value change nothing.
    if (art->selected == selected) return;
    art->selected = selected;
    if (selected) {
        // Each selected node remembers its slot in selection_ so removal needs no search.
        art->selectionIndex = selection_.size();
        selection_.push_back(art);
    } else {
        // Removal moves the last entry into the freed slot, so the order of what remains can
        // change. Example: [A,B,C], deselect A gives [C,B]. When art is itself last, it is simply
        // popped.
        ArtObject* last = selection_.back();
        selection_[art->selectionIndex] = last;
        last->selectionIndex = art->selectionIndex;
        selection_.pop_back();
    }
}

void Document::setSelected(ArtObject* art, bool selected) {
    if (!owns(art) || art->selected == selected) return;
    // Hidden art, or art inside hidden art, cannot be selected.
    if (selected && art->effectivelyHidden()) return;
    // The prior state is recorded so undo can restore it.
    if (interactionOpen_) journal_->selection(art, art->selected);
    selectRaw(art, selected);
}

void Document::deselectAll() {
    while (!selection_.empty()) setSelected(selection_.back(), false);
}

// --- Interactions

void Document::beginInteraction() {
    // Starts a round with an empty journal. The epoch bump makes nodes snapshotted in earlier
    // rounds recordable again.
    journal_->clear();
    interactionOpen_ = true;
    ++epoch_;
}

void Document::undoInteraction() {
    // The interaction stays open after an undo, so editing can continue in it.
    journal_->undo(*this);
    ++epoch_;  // nodes must be recorded afresh for the next round of changes
}

void Document::endInteraction() {
    journal_->clear();
    // With the interaction closed, later edits are no longer journaled and disposal frees anchors
    // at once.
    interactionOpen_ = false;
    ++epoch_;
}

std::size_t Document::journalSize() const { return journal_->size(); }

// --- Hit tests

namespace {

template <typename Walk>
HitResult firstHit(const ArtboardPoint& point, std::uint32_t request, double tolerance, Walk&& walk) {
    // With no hit, the result carries only the point.
    HitResult result;
    result.point = point;
    walk([&](const ArtObject* path) {
        HitResult r;
        // Returning true makes the walk stop at the first path that is hit.
        if (!hitPath(path, point, request, tolerance, r)) return false;
        result = r;
        return true;
    });
    return result;
}

template <typename Walk>
std::vector<ArtObject*> allHits(const ArtboardPoint& point, std::uint32_t request, double tolerance, Walk&& walk) {
    std::vector<ArtObject*> found;
    walk([&](const ArtObject* path) {
        HitResult r;
        if (hitPath(path, point, request, tolerance, r)) found.push_back(r.art);
        // Always returning false lets the walk go on, collecting every path hit from the top down.
        return false;
    });
    return found;
}

// Walks the paths whose box comes within tol of p, topmost first; visit returns true to stop.
// Hidden art and everything in it is passed over.
template <typename Visit>
bool walk(const ArtObject* group, const ArtboardPoint& p, double tol, Visit& visit) {
    for (const ArtObject* c = group->firstChild; c; c = c->next) {
        // Only the child's own flag is checked here; hidden ancestors were already passed over
        // higher up.
        if (c->hidden) continue;
        if (c->isPath()) {
            // The box test is only a quick filter; hitPath decides the actual hit.
            if (c->bounds().intersects(p.x, p.y, tol) && visit(c)) return true;
        } else if (walk(c, p, tol, visit)) {
            return true;
        }
    }
    return false;
}

// Walks only the given art when there is one, else every visible layer of the document.
template <typename Visit>
void walkDocument(const Document& doc, const ArtObject* only, const ArtboardPoint& p, double tol, Visit&& visit) {
    if (only) {
        // effectivelyHidden also covers hidden ancestors, which this walk would not otherwise see.
        if (only->effectivelyHidden()) return;
        if (only->isPath()) {
            if (only->bounds().intersects(p.x, p.y, tol)) visit(only);
        } else {
            walk(only, p, tol, visit);
        }
        return;
    }
    for (const auto& layer : doc.layers()) {
        // Hidden layers are skipped; a true from walk means the visitor asked to stop.
        if (layer->visible && walk(layer->group, p, tol, visit)) return;
    }
}

// Visits what walkDocument visits, in the same order, but only the paths the index finds near the
// point.
template <typename Visit>
void walkNear(const Document& doc, HitIndex& index, const ArtObject* only, const ArtboardPoint& p, double tol,
              Visit&& visit) {
    const std::vector<const ArtObject*>* near = nullptr;
    // The index is asked only for the whole document or a visible group. A null answer means it
    // cannot serve the query, so the full walk is used.
    if (!only || (only->isGroup() && !only->effectivelyHidden())) near = index.near(doc, p, tol, only);
    if (!near) return walkDocument(doc, only, p, tol, visit);
    for (const ArtObject* path : *near) {
        if (visit(path)) return;
    }
}

}  // namespace

// Art of another document, or removed, is never hit.
HitResult Document::hitTest(const ArtboardPoint& point, std::uint32_t request, double tolerance,
                            const ArtObject* only) const {
    // Art this document does not own gets an empty walk, and so a result with only the point.
    if (only && !owns(only)) return firstHit(point, request, tolerance, [](auto&&) {});
    return firstHit(point, request, tolerance,
                    [&](auto&& visit) { walkNear(*this, *index_, only, point, tolerance, visit); });
}

std::vector<ArtObject*> Document::artAtPoint(const ArtboardPoint& point, std::uint32_t request,
                                             double tolerance) const {
    // Hits run topmost first; locked art is not skipped.
    return allHits(point, request, tolerance,
                   [&](auto&& visit) { walkNear(*this, *index_, nullptr, point, tolerance, visit); });
}

HitResult Document::walkHitTest(const ArtboardPoint& point, std::uint32_t request, double tolerance,
                                const ArtObject* only) const {
    // Same as hitTest but always walks the tree, ignoring the hit index.
    if (only && !owns(only)) return firstHit(point, request, tolerance, [](auto&&) {});
    return firstHit(point, request, tolerance,
                    [&](auto&& visit) { walkDocument(*this, only, point, tolerance, visit); });
}

std::vector<ArtObject*> Document::walkArtAtPoint(const ArtboardPoint& point, std::uint32_t request,
                                                 double tolerance) const {
    return allHits(point, request, tolerance,
                   [&](auto&& visit) { walkDocument(*this, nullptr, point, tolerance, visit); });
}

// --- Copies

namespace {

struct CopiedArt {
    const ArtObject* from;
    ArtObject* to;
};

// The contents of the group, bottom first so that each piece goes on top of the ones before, as
// the document file reader puts them; locks and hiding only once the contents are in.
bool copyContents(Document& doc, const ArtObject* from, ArtObject* to, std::vector<CopiedArt>& copied) {
    // Goes from the bottommost child upward, because addGroup and addPath put each new piece on
    // top. Stopping at the first failure makes the whole copy fail.
    for (const ArtObject* c = from->lastChild; c; c = c->prev) {
        ArtObject* art = nullptr;
        if (c->isGroup()) {
            art = doc.addGroup(to);
            if (art && !copyContents(doc, c, art, copied)) return false;
        } else if (c->isPath()) {
            art = doc.addPath(c->segs(), c->closed(), to);
            // addPath always gives the black stroke, so the source's style is set afterwards.
            if (art) doc.setStyle(art, c->style());
        }
        if (!art) return false;
        // Each source and copy pair is kept for mapping the selection and applying hidden and
        // locked states later.
        copied.push_back({c, art});
    }
    return true;
}

}  // namespace

std::unique_ptr<Document> Document::copy() const {
    auto doc = std::make_unique<Document>(name_);
    std::vector<CopiedArt> copied;
    LayerNode* current = nullptr;
    // Layers go from the bottom up. The bottom layer reuses the new document's own first layer,
    // and each later addLayer inserts on top, so the order ends up as in the source.
    for (std::size_t i = layers_.size(); i-- > 0;) {
        const LayerNode& from = *layers_[i];
        LayerNode* layer = i + 1 == layers_.size() ? doc->layers_.front().get() : doc->addLayer(from.title);
        layer->title = from.title;
        // On failure the partly built copy is destroyed and null is returned.
        if (!copyContents(*doc, from.group, layer->group, copied)) return nullptr;
        // Layer top groups are mapped too, so their own hidden and locked flags are copied.
        copied.push_back({from.group, layer->group});
        if (&from == currentLayer_) current = layer;
    }
    // The selection in its order, then what selection must not see: hidden and locked art.
    if (!selection_.empty()) {
        std::unordered_map<const ArtObject*, ArtObject*> copyOf;
        for (const CopiedArt& c : copied) copyOf.emplace(c.from, c.to);
        // Selecting happens before hiding and locking, since setSelected refuses hidden art.
        for (const ArtObject* art : selection_)
            if (const auto it = copyOf.find(art); it != copyOf.end()) doc->setSelected(it->second, true);
    }
    for (const CopiedArt& c : copied) {
        // Applied last because createArt refuses art inside locked containers.
        doc->setHidden(c.to, c.from->hidden);
        doc->setLocked(c.to, c.from->locked);
    }
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // After all art is in, for the same reason as the per-node locks.
        doc->layers_[i]->locked = layers_[i]->locked;
        doc->layers_[i]->visible = layers_[i]->visible;
    }
    // addLayer made each new layer current in turn, so the source's current layer is restored
    // here.
    doc->currentLayer_ = current;
    doc->dictionary_ = dictionary_->deepCopy();
    doc->currentStyle = currentStyle;
    doc->zoom = zoom;
    doc->viewOrigin = viewOrigin;
    return doc;
}

}  // namespace host
