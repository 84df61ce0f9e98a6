/*
 * Records each change of one interaction as an entry that holds only what taking it back needs:
 * the old place for a link change, a copy of the whole state, or just the replaced anchors and the
 * old bounds. Each recorder reads the node as it still is, so it must run before the change it
 * describes. Undo replays the entries newest first through the Document and empties the journal,
 * while clear drops them and frees the anchors of nodes that stay removed.
 */
#include "Journal.h"

#include "host/Document.h"

namespace host {

void Journal::created(ArtObject* node) { entries_.push_back({Kind::Created, node, nullptr, nullptr, false, {}, {}}); }

void Journal::removed(ArtObject* node, ArtObject* parent, ArtObject* before) {
    entries_.push_back({Kind::Removed, node, parent, before, false, {}, {}});
}

void Journal::moved(ArtObject* node, ArtObject* parent, ArtObject* before) {
    entries_.push_back({Kind::Moved, node, parent, before, false, {}, {}});
}

void Journal::state(ArtObject* node) {
    auto state =
        std::make_unique<NodeState>(NodeState{node->segs(), node->style(), node->closed(), node->locked, node->hidden});
    entries_.push_back({Kind::State, node, nullptr, nullptr, false, std::move(state), {}});
}

void Journal::splice(ArtObject* node, std::size_t first, std::size_t removed, std::size_t inserted) {
    // Example: on a path of 10 anchors, splice(node, 8, 2, 5) keeps anchors 8 and 9; the edit
    // leaves 13, and undo puts those two back in place of the 5 at index 8.
    const auto going = node->segs().begin() + static_cast<std::ptrdiff_t>(first);
    auto edit = std::make_unique<AnchorEdit>(
        AnchorEdit{first, inserted, {going, going + static_cast<std::ptrdiff_t>(removed)}, node->cachedBounds()});
    entries_.push_back({Kind::Splice, node, nullptr, nullptr, false, {}, std::move(edit)});
}

void Journal::reversal(ArtObject* node) {
    auto edit = std::make_unique<AnchorEdit>(AnchorEdit{0, 0, {}, node->cachedBounds()});
    entries_.push_back({Kind::Reversal, node, nullptr, nullptr, false, {}, std::move(edit)});
}

void Journal::selection(ArtObject* node, bool wasSelected) {
    entries_.push_back({Kind::Selection, node, nullptr, nullptr, wasSelected, {}, {}});
}

void Journal::clear() {
    for (const Entry& e : entries_) {
        // A removed node that is no longer alive has no entry left to link it back, so its anchors
        // are of no further use.
        if (e.kind == Kind::Removed && !e.node->alive) Document::releaseAnchors(e.node);
    }
    entries_.clear();
}

void Journal::undo(Document& doc) {
    // Changes are undone newest first, so every recorded neighbour is back in place by the time
    // a node is linked next to it again.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = *it;
        switch (e.kind) {
            case Kind::Created:
                doc.selectRaw(e.node, false);
                doc.unlink(e.node);
                doc.setAliveTree(e.node, false);
                // Nothing redoes an undone creation: the anchors are of no further use.
                Document::releaseAnchors(e.node);
                break;
            case Kind::Removed:
                doc.link(e.node, e.parent, e.before);
                doc.setAliveTree(e.node, true);
                break;
            case Kind::Moved:
                doc.unlink(e.node);
                doc.link(e.node, e.parent, e.before);
                break;
            case Kind::State:
                // The saved anchors are moved out, so an entry can be undone only once; the
                // journal is emptied at the end.
                e.node->setSegs(std::move(e.state->segs));
                doc.anchorsChanged(e.node);
                e.node->setStyle(std::move(e.state->style));
                e.node->setClosed(e.state->closed);
                e.node->locked = e.state->locked;
                e.node->hidden = e.state->hidden;
                break;
            case Kind::Splice: {
                const std::vector<hdi::core::ArtboardSegPoint>& old = e.edit->old;
                e.node->spliceSegs(e.edit->first, e.edit->inserted, old.data(), old.data() + old.size());
                e.node->restoreCachedBounds(e.edit->bounds);
                doc.anchorsChanged(e.node);
                break;
            }
            case Kind::Reversal:
                e.node->reverseSegs();
                e.node->restoreCachedBounds(e.edit->bounds);
                doc.anchorsChanged(e.node);
                break;
            case Kind::Selection: doc.selectRaw(e.node, e.wasSelected); break;
        }
    }
    // Emptied directly rather than through clear: every removed node has just been linked back, so
    // no anchors may be released.
    entries_.clear();
}

}  // namespace host
