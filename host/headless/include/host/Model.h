// The headless host's document model: documents hold layers (topmost first), each layer one top
// group, groups hold groups and paths in paint order (first child topmost). Removed art stays
// allocated as a tombstone until its document closes, so a stale handle is detectable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Style.h"
#include "hdi/core/Types.h"

struct ArtObject;

namespace host {

class Document;
class Journal;
class HitIndex;
struct LayerNode;

// An axis-aligned box in document points.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool intersects(double x, double y, double margin) const {
        return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
    }
};

// Where the document's hit index keeps a node: its place in the paint order among its siblings
// and, for a path, the cell that files it by its box, with the other paths of that cell.
struct HitPlace {
    std::uint64_t siblingKey = 0;  // grows from the topmost sibling down
    std::uint64_t cell = 0;        // column and row
    ArtObject* cellNext = nullptr;
    ArtObject* cellPrev = nullptr;
    std::int32_t level = -1;  // the grid of the cell; -1 while not filed
    bool pending = false;     // to be filed afresh before the next hit test
};

}  // namespace host

// A node of the art tree: a group or a path. The fields a hit test reads for every node come
// first, so that passing over a node costs one cache line.
struct alignas(64) ArtObject {
private:
    mutable host::Box bounds_;
    mutable bool boundsValid_ = false;

public:
    hdi::core::ArtType type = hdi::core::UnknownArtType;
    bool hidden = false;
    bool alive = true;  // false once removed from the document
    bool locked = false;
    bool selected = false;

    // Tree links; the first child is the topmost.
    ArtObject* next = nullptr;  // the sibling below
    ArtObject* firstChild = nullptr;
    ArtObject* prev = nullptr;  // the sibling above
    ArtObject* lastChild = nullptr;
    ArtObject* parent = nullptr;

    host::Document* doc = nullptr;
    host::LayerNode* layer = nullptr;  // set on a layer's top group only

private:
    // Path data. Only the document (which journals each change) and its journal (which takes
    // changes back) write it, and only through the setters below, so the cached bounds follow
    // every change.
    friend class host::Document;
    friend class host::Journal;
    friend class host::HitIndex;
    // The anchors; while segsReversed_ holds, in the reverse of their order, each with its handles
    // swapped. A reversal waits until someone needs the anchors as they are, so a path reversed
    // and then read through anchor() and anchors() alone (a join reads it so before removing it), or
    // reversed back, is never rewritten.
    mutable std::vector<hdi::core::ArtboardSegPoint> segs_;
    mutable bool segsReversed_ = false;
    bool closed_ = false;
    hdi::core::PathStyle style_;
    host::HitPlace hitPlace_;

public:
    // Bookkeeping of the document.
    std::uint64_t createdEpoch = 0;   // the interaction epoch the node was made in
    std::uint64_t snapshotEpoch = 0;  // the epoch whose journal already holds this node's state
    std::size_t selectionIndex = 0;   // place in the document's selection list while selected

    const std::vector<hdi::core::ArtboardSegPoint>& segs() const {
        if (segsReversed_) putSegsInOrder();
        return segs_;
    }
    std::size_t anchorCount() const { return segs_.size(); }
    // Anchor i (below anchorCount()), and copies of up to count anchors from first (none when
    // first lies past the end), without putting a reversed path's anchors in order.
    hdi::core::ArtboardSegPoint anchor(std::size_t i) const;
    std::vector<hdi::core::ArtboardSegPoint> anchors(std::size_t first, std::size_t count) const;
    bool closed() const { return closed_; }
    const hdi::core::PathStyle& style() const { return style_; }

    // Bounds of the anchors and handles (which contain the curve), kept while valid.
    const host::Box& bounds() const {
        if (!boundsValid_) computeBounds();
        return bounds_;
    }

    bool isPath() const { return type == hdi::core::PathArtType; }
    bool isGroup() const { return type == hdi::core::GroupArtType; }
    // Locked or hidden itself, or inside a locked or hidden group or layer.
    bool effectivelyLocked() const;
    bool effectivelyHidden() const;

private:
    // The anchor edits keep the cached bounds in step; the document that makes them tells its
    // hit index.
    void setSegs(std::vector<hdi::core::ArtboardSegPoint> segs) {
        segs_ = std::move(segs);
        segsReversed_ = false;
        boundsValid_ = false;
    }
    // Changes the anchors in place: edit(segs_).
    template <typename Edit>
    void editSegs(Edit&& edit) {
        if (segsReversed_) putSegsInOrder();
        std::forward<Edit>(edit)(segs_);
        boundsValid_ = false;
    }
    // Replaces the anchors [first, first + removed) by the run [from, to), moving only what
    // follows the range. The cached bounds are carried over where that gives what computing them
    // afresh would, and dropped otherwise.
    void spliceSegs(std::size_t first, std::size_t removed, const hdi::core::ArtboardSegPoint* from,
                    const hdi::core::ArtboardSegPoint* to);
    // Reverses the anchor order; in- and out-handles trade roles. The anchors are rewritten only
    // when next needed in order.
    void reverseSegs();
    // Carries out a waiting reversal, in one pass over the anchors.
    void putSegsInOrder() const;
    // Gives back the memory of a removed path's anchors, once nothing can bring it back: the
    // tombstone keeps only what tells a stale handle apart.
    void releaseSegs();
    // The cached bounds, none while they are to be computed afresh; an undo puts back what an
    // edit found.
    std::optional<host::Box> cachedBounds() const {
        return boundsValid_ ? std::optional<host::Box>(bounds_) : std::nullopt;
    }
    void restoreCachedBounds(const std::optional<host::Box>& bounds);
    void setClosed(bool closed) { closed_ = closed; }
    void setStyle(hdi::core::PathStyle style) { style_ = std::move(style); }
    void computeBounds() const;
};

namespace host {

struct LayerNode {
    std::string title;
    bool visible = true;
    bool locked = false;
    Document* doc = nullptr;
    ArtObject* group = nullptr;  // the layer's top group
};

// Whether a raw handle names art of an open document that has not been removed. Safe for any
// pointer: nothing is read through a handle the model does not know.
bool isLiveArt(const ArtObject* art);

// A path never holds a number that is not finite (no file could carry it), so every change
// checks what it would write, and only that: the anchors and handles of [from, to), or every
// number of a style (stroke width, dash lengths and offset, miter limit, colours, resolution).
bool finiteAnchors(const hdi::core::ArtboardSegPoint* from, const hdi::core::ArtboardSegPoint* to);
inline bool finiteAnchors(const std::vector<hdi::core::ArtboardSegPoint>& anchors) {
    return finiteAnchors(anchors.data(), anchors.data() + anchors.size());
}
bool finiteStyle(const hdi::core::PathStyle& style);

}  // namespace host
