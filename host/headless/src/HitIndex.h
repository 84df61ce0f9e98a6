// A document's hit index: its paths filed by their boxes in grids of cells of several sizes, and a
// key for each node's place among its siblings, so that a hit test looks only at the paths near
// the point and puts them in paint order without walking the art tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hdi/core/ArtboardPoint.h"
#include "host/Model.h"

namespace host {

class Document;

class HitIndex {
public:
    HitIndex();
    ~HitIndex();
    HitIndex(const HitIndex&) = delete;
    HitIndex& operator=(const HitIndex&) = delete;

    // The node has just been linked among its siblings: made, moved, or put back by an undo.
    void linked(ArtObject* node);
    // The path's anchors changed, or it was removed or put back: it is filed afresh before the
    // next hit test.
    void touched(ArtObject* path);

    // The paths that the plain walk of the document hands to the per-path test at p with
    // tolerance tol (not hidden, box within tol of p), topmost first; with a group `inside`, only
    // those inside it, whose own visibility the caller has checked. Null when the index cannot
    // answer (a point or tolerance that is not a finite number): the caller walks.
    const std::vector<const ArtObject*>* near(const Document& doc, const hdi::core::ArtboardPoint& p, double tol,
                                              const ArtObject* inside);

private:
    class Level;
    struct Candidate {
        const ArtObject* path;
        std::uint32_t begin, end;  // its paint-order keys in keys_, outermost first
    };

    void flush();
    void file(ArtObject* path);
    void unfile(ArtObject* path);
    void considerCell(const Document& doc, const ArtObject* head, const hdi::core::ArtboardPoint& p, double tol,
                      const ArtObject* inside);
    void respread(ArtObject* node);
    void consider(const Document& doc, const ArtObject* path, const hdi::core::ArtboardPoint& p, double tol,
                  const ArtObject* inside);

    // levels_[i] files the paths that span at most two cells of side 2^(kMinLevel + i) each way.
    std::vector<Level> levels_;
    // The paths whose box is not finite, looked at for every point.
    ArtObject* unbounded_ = nullptr;
    std::vector<ArtObject*> pending_;
    // Buffers of one query, kept to spare the allocations.
    std::vector<Candidate> found_;
    std::vector<std::uint64_t> keys_;
    std::vector<const ArtObject*> ordered_;
};

}  // namespace host
