// The record of one interaction's changes, taken back in reverse order.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Style.h"
#include "host/Model.h"

namespace host {

class Document;

class Journal {
public:
    void created(ArtObject* node);
    void removed(ArtObject* node, ArtObject* parent, ArtObject* before);
    void moved(ArtObject* node, ArtObject* parent, ArtObject* before);
    // The node's whole state as it is, before an edit of any kind.
    void state(ArtObject* node);
    // Before the node's anchors [first, first + removed) are replaced by `inserted` others: only
    // those anchors are kept, so an edit at the end of a long path costs what it changes.
    void splice(ArtObject* node, std::size_t first, std::size_t removed, std::size_t inserted);
    // Before the node's anchor order is reversed, which a second reversal takes back.
    void reversal(ArtObject* node);
    void selection(ArtObject* node, bool wasSelected);

    // Takes every recorded change back, newest first, and forgets them.
    void undo(Document& doc);
    // Forgets every recorded change: what was removed meanwhile is gone for good.
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    enum class Kind { Created, Removed, Moved, State, Splice, Reversal, Selection };
    struct NodeState {
        std::vector<hdi::core::ArtboardSegPoint> segs;
        hdi::core::PathStyle style;
        bool closed, locked, hidden;
    };
    // What an anchor edit changed: the anchors that went from `first` on and how many came in
    // their place (none for a reversal), and the cached bounds before it.
    struct AnchorEdit {
        std::size_t first = 0, inserted = 0;
        std::vector<hdi::core::ArtboardSegPoint> old;
        std::optional<Box> bounds;
    };
    struct Entry {
        Kind kind;
        ArtObject* node;
        ArtObject* parent;  // old place for Removed and Moved
        ArtObject* before;
        bool wasSelected;
        std::unique_ptr<NodeState> state;  // old state for State entries
        std::unique_ptr<AnchorEdit> edit;  // for Splice and Reversal entries
    };
    std::vector<Entry> entries_;
};

}  // namespace host
