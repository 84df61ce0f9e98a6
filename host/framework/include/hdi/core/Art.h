// A handle on the host's art: a cheap value over a host art node. An empty or stale handle
// answers 0, false or empty and ignores changes.
#pragma once

#include <memory>

#include "hdi/core/Angle.h"
#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/PathArt.h"
#include "hdi/core/Types.h"

namespace hdi::core {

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
    // Stroke widths are never scaled. A transform that would carry a point of the art beyond the
    // largest number is refused whole: the art stays where it was, as its anchors show.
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
