// Handles on the host's art: any art (Art) and the path view of a path (PathArt). A handle is
// a cheap value over a host art node; an empty or stale handle answers 0, false or empty and
// ignores changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Bezier.h"
#include "hdi/core/Style.h"
#include "hdi/core/Types.h"

namespace hdi::core {

class Art;

class PathArt {
public:
    std::int16_t segPointCount() const;
    // Segments: the anchor count for a closed path, one less for an open one.
    std::int16_t segCount() const;
    // Anchor 0 and the last anchor; false for a path without anchors.
    bool endPoints(ArtboardPoint& first, ArtboardPoint& last) const;
    bool closed() const;
    void setClosed(bool closed);

    // Segment i (an index past the end gives the last one); a one-anchor path gives a segment
    // of zero length at its anchor; null for a path without anchors.
    std::unique_ptr<Bezier> bezier(std::int16_t i) const;

    // Copies of up to count anchors from first.
    std::vector<ArtboardSegPoint> segPoints(std::int16_t first, std::int16_t count) const;
    // Writes the anchors from first on, growing the path as needed; false (and no change) when
    // first lies past the end or the path would pass the host's anchor limit.
    bool setSegPoints(std::int16_t first, const std::vector<ArtboardSegPoint>& points);
    // Truncates, or grows with copies of the last anchor.
    bool setSegPointCount(std::int16_t count);
    bool deleteSegPoints(std::int16_t first, std::int16_t count);
    // The same anchors seen as segments (each an anchor with its two handles).
    std::vector<ArtboardSegPoint> segs(std::int16_t first, std::int16_t count) const;
    bool setSegs(std::int16_t first, const std::vector<ArtboardSegPoint>& segs);
    bool setSegCount(std::int16_t count);
    // Reverses the anchor order; in- and out-handles trade roles, the shape stays.
    bool reverseSegs();

    PathStyle style() const;
    void setStyle(const PathStyle& style);

private:
    friend class Art;
    explicit PathArt(const Art* owner) : owner_(owner) {}
    ArtObject* node() const;
    const Art* owner_;
};

class Art {
public:
    // Iterates the children of a group, topmost first.
    class Iterator {
    public:
        bool atEnd() const { return current_ == nullptr; }
        Iterator& operator++();
        std::unique_ptr<Art> art() const;

    private:
        friend class Art;
        explicit Iterator(ArtObject* first) : current_(first) {}
        ArtObject* current_;
    };

    // An empty handle.
    Art();
    // A handle on existing art; no new art.
    explicit Art(ArtObject* handle);
    // New art of the given type placed by the paint order relative to prep (which may be null
    // for AboveAllPaintOrder and BelowAllPaintOrder). An empty handle when the host refuses.
    Art(ArtType type, PaintOrder order, const Art* prep = nullptr);
    Art(const Art& other);
    Art& operator=(const Art& other);
    ~Art();

    // Two handles on the same art, or two empty handles.
    bool operator==(const Art& other) const { return aiArtHandle() == other.aiArtHandle(); }
    bool operator!=(const Art& other) const { return !(*this == other); }

    // The host handle, or null for an empty or stale handle.
    ArtObject* aiArtHandle() const;
    ArtType artType() const;
    // True for an empty or stale handle and for art without content (a path without anchors,
    // a group without children).
    bool isEmpty() const;
    PathArt* path() { return &path_; }
    const PathArt* path() const { return &path_; }

    // Locked or hidden itself, or through a group or layer that holds it.
    bool locked() const;
    bool hidden() const;
    bool selected() const;
    void setSelected(bool selected);
    void select() { setSelected(true); }
    bool hasStroke() const;

    // Removes the art (with its contents) from the document; the handle becomes empty.
    bool dispose();

    std::unique_ptr<Art> firstChild() const;
    Iterator begin() const;

    // Transforms: flag true transforms a group with its contents; paths are the same either way.
    // Stroke widths are never scaled.
    void rotate(const Angle& angle, const ArtboardPoint& pin, bool transformContents);
    // Translates by a minus b.
    void move(const ArtboardPoint& a, const ArtboardPoint& b, bool transformContents);
    // Scales about pin; (-1, 1) mirrors across the vertical line through pin.
    void scale(double sx, double sy, const ArtboardPoint& pin, bool transformContents);
    bool reorder(PaintOrder order, const Art* prep);

private:
    ArtObject* node_ = nullptr;
    PathArt path_{this};
};

}  // namespace hdi::core
