// The record of one interaction's changes, taken back in reverse order.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Style.h"

struct ArtObject;

namespace host {

class Document;

class Journal {
public:
    void created(ArtObject* node);
    void removed(ArtObject* node, ArtObject* parent, ArtObject* before);
    void moved(ArtObject* node, ArtObject* parent, ArtObject* before);
    void state(ArtObject* node);
    void selection(ArtObject* node, bool wasSelected);

    // Takes every recorded change back, newest first, and forgets them.
    void undo(Document& doc);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    enum class Kind { Created, Removed, Moved, State, Selection };
    struct NodeState {
        std::vector<hdi::core::ArtboardSegPoint> segs;
        hdi::core::PathStyle style;
        bool closed, locked, hidden;
    };
    struct Entry {
        Kind kind;
        ArtObject* node;
        ArtObject* parent;  // old place for Removed and Moved
        ArtObject* before;
        bool wasSelected;
        std::unique_ptr<NodeState> state;  // old state for State entries
    };
    std::vector<Entry> entries_;
};

}  // namespace host
