// A headless host document: its layers and art, selection, hit tests, and the journal that lets
// a tool interaction's changes be taken back in time proportional to the changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Geometry.h"
#include "hdi/core/Style.h"
#include "hdi/core/Types.h"
#include "host/Dictionary.h"
#include "host/Model.h"

namespace host {

class Journal;
class HitIndex;
namespace documentformat {
class DocumentReader;
}

// What a hit test found.
struct HitResult {
    hdi::core::HitType type = hdi::core::NoHitType;
    ArtObject* art = nullptr;
    hdi::core::ArtboardPoint point;  // anchor, handle, nearest point on the segment, or the tested point
    std::int16_t segIndex = 0;
    double t = 0.0;
};

// Corner anchors with their handles on the anchor, one for each point.
std::vector<hdi::core::ArtboardSegPoint> cornerAnchors(const std::vector<hdi::core::ArtboardPoint>& points);

class Document {
public:
    // The host's limit on the anchors of one path (its anchor indices are 16-bit).
    static constexpr std::size_t kMaxAnchors = 32767;

    explicit Document(std::string name);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const std::string& name() const { return name_; }
    // A reader may learn the name only after the art it has read into the document.
    void setName(std::string name) { name_ = std::move(name); }

    // A document of its own with the same layers, art, dictionary, selection, view and style for
    // new art, as if read from this one's saved file; null when the host refuses a piece of it.
    // Not to be taken during a tool interaction.
    std::unique_ptr<Document> copy() const;

    // Layers, topmost first. A new document has one layer, "Layer 1".
    LayerNode* addLayer(const std::string& title);
    // A new layer below every other, for a reader that meets the layers topmost first; the current
    // layer stays.
    LayerNode* addLayerAtBottom(const std::string& title);
    const std::vector<std::unique_ptr<LayerNode>>& layers() const { return layers_; }
    LayerNode* layerBelow(const LayerNode* layer) const;
    LayerNode* currentLayer() const { return currentLayer_; }
    void setCurrentLayer(LayerNode* layer) { currentLayer_ = layer; }

    // The document's own dictionary, saved with it. Never null.
    const DictionaryPtr& dictionary() const { return dictionary_; }

    // The style that quick drawing gives new art.
    hdi::core::PathStyle currentStyle;
    // The view: view pixels per document point, and the document point at the view's top-left.
    double zoom = 1.0;
    hdi::core::ArtboardPoint viewOrigin;
    // A length in view pixels (a hit tolerance, say) as document points at the current zoom.
    double viewPixelsToPoints(double pixels) const { return zoom > 0.0 ? pixels / zoom : pixels; }
    hdi::core::Point artworkToView(const hdi::core::ArtboardPoint& p) const {
        return {(p.x - viewOrigin.x) * zoom, (p.y - viewOrigin.y) * zoom};
    }
    hdi::core::ArtboardPoint viewToArtwork(const hdi::core::Point& p) const {
        return {viewOrigin.x + viewPixelsToPoints(p.x), viewOrigin.y + viewPixelsToPoints(p.y)};
    }

    // --- Driving: put art in the document (on top of the given group, else of the current layer).
    // A path with the anchors, or null (and nothing made) when the host refuses it: more anchors
    // than kMaxAnchors, a coordinate that is not finite, or a locked container.
    ArtObject* addPath(const std::vector<hdi::core::ArtboardSegPoint>& anchors, bool closed = false,
                       ArtObject* group = nullptr);
    ArtObject* addGroup(ArtObject* group = nullptr);
    // Every path in the document (inside groups too), topmost first.
    std::vector<ArtObject*> paths() const;
    std::size_t pathCount() const { return paths().size(); }

    // --- Art operations. Each is journaled while an interaction is open.
    // New art placed by the paint order relative to prep; null when the host refuses (no such
    // place, or a locked container).
    ArtObject* createArt(hdi::core::ArtType type, hdi::core::PaintOrder order, ArtObject* prep);
    // Removes the art with its contents; it stays allocated as a tombstone.
    bool dispose(ArtObject* art);
    bool reorder(ArtObject* art, hdi::core::PaintOrder order, ArtObject* prep);
    // Replaces the anchors of a path; false (and no change) past the anchor limit or for a
    // coordinate that is not finite.
    bool setAnchors(ArtObject* path, std::vector<hdi::core::ArtboardSegPoint> anchors);
    // Changes the anchors of a path by edit(anchors), recorded for undo by a copy of the whole
    // path (once an interaction round); false (and no change) for art that is not a live path, and
    // for an edit whose anchors the host refuses as setAnchors does. The edit works on a copy, so
    // that a refused one leaves the path as it was.
    template <typename Edit>
    bool editAnchors(ArtObject* path, Edit&& edit) {
        if (!owns(path) || !path->isPath()) return false;
        std::vector<hdi::core::ArtboardSegPoint> anchors = path->segs();
        std::forward<Edit>(edit)(anchors);
        return setAnchors(path, std::move(anchors));
    }
    // Anchor edits recorded for undo by what they change alone (the anchors they overwrite or
    // remove, or the reversal), so that an edit at the end of a long path costs what it changes.
    // writeAnchors overwrites from first on and grows the path as needed (first may be the anchor
    // count: an append); eraseAnchors removes up to count anchors from first; resizeAnchors
    // truncates, or grows with copies of the last anchor; reverseAnchors reverses the order (in-
    // and out-handles trade roles). False, with no change, for art that is not a live path, a
    // first past the end, a path that would pass kMaxAnchors, or a run with a coordinate that is
    // not finite (only the run written is looked at: the path holds none).
    bool writeAnchors(ArtObject* path, std::size_t first, const std::vector<hdi::core::ArtboardSegPoint>& run);
    bool eraseAnchors(ArtObject* path, std::size_t first, std::size_t count);
    bool resizeAnchors(ArtObject* path, std::size_t count);
    bool reverseAnchors(ArtObject* path);
    void setClosed(ArtObject* path, bool closed);
    // False (and no change) for art that is not a live path or a style with a number that is not
    // finite.
    bool setStyle(ArtObject* path, const hdi::core::PathStyle& style);
    void setLocked(ArtObject* art, bool locked);
    void setHidden(ArtObject* art, bool hidden);
    // Applies a point map to every anchor and handle of the art (and of its contents when asked).
    // False, with no art changed, for art that is not live, or when the map sends a point of any
    // path it reaches to one that is not finite: a transform is made whole or not at all.
    bool transform(ArtObject* art, const std::function<hdi::core::ArtboardPoint(const hdi::core::ArtboardPoint&)>& map,
                   bool withContents);

    void setSelected(ArtObject* art, bool selected);
    void deselectAll();
    const std::vector<ArtObject*>& selection() const { return selection_; }

    // --- Hit tests (tolerance in points). Topmost art first, and within one art anchors, then
    // handles of selected paths, then segments, then fill. Hidden art is never hit.
    HitResult hitTest(const hdi::core::ArtboardPoint& point, std::uint32_t request, double tolerance,
                      const ArtObject* only = nullptr) const;
    // Every path hit at the point, topmost first.
    std::vector<ArtObject*> artAtPoint(const hdi::core::ArtboardPoint& point, std::uint32_t request,
                                       double tolerance) const;
    // The same two by the plain walk over every path, without the index that keeps the hit tests
    // fast; they answer alike. For the tests and benchmarks of the index.
    HitResult walkHitTest(const hdi::core::ArtboardPoint& point, std::uint32_t request, double tolerance,
                          const ArtObject* only = nullptr) const;
    std::vector<ArtObject*> walkArtAtPoint(const hdi::core::ArtboardPoint& point, std::uint32_t request,
                                           double tolerance) const;

    // --- Tool interactions. While one is open every change is journaled; undoInteraction takes
    // the document back to the state at its start and leaves it open.
    void beginInteraction();
    void undoInteraction();
    void endInteraction();
    bool inInteraction() const { return interactionOpen_; }
    std::size_t journalSize() const;

    // Whether a handle names art of this document that has not been removed.
    bool owns(const ArtObject* art) const;

private:
    friend class Journal;
    friend class documentformat::DocumentReader;

    ArtObject* newNode(hdi::core::ArtType type);
    // New art at the bottom of the group, for the document file's reader alone: it locks art only
    // once all its contents are read, so no container is locked yet and none is looked for, which
    // would cost a step for every group around the new art; and it fills a new document, in which
    // no interaction is open to journal the art.
    ArtObject* createAtBottomWhileReading(hdi::core::ArtType type, ArtObject* group);
    std::unique_ptr<LayerNode> makeLayer(const std::string& title);
    // New art on top of the group, else of the current layer.
    ArtObject* createOnTop(hdi::core::ArtType type, ArtObject* group);
    ArtObject* containerFor(hdi::core::PaintOrder order, ArtObject* prep, ArtObject*& before) const;
    void link(ArtObject* node, ArtObject* parent, ArtObject* before);
    void unlink(ArtObject* node);
    void setAliveTree(ArtObject* node, bool alive);
    // Tells the hit index that the path's anchors changed, by the document or its journal.
    void anchorsChanged(ArtObject* path);
    // Frees the anchors of removed art that nothing can bring back, the art's own and its children's.
    static void releaseAnchors(ArtObject* node);
    void snapshot(ArtObject* node);
    // Whether the open interaction's journal must still hear of a change to the node: not when
    // its undo removes the node, nor once it holds the node's whole state.
    bool journals(const ArtObject* node) const;
    bool spliceAnchors(ArtObject* path, std::size_t first, std::size_t removed, const hdi::core::ArtboardSegPoint* from,
                       const hdi::core::ArtboardSegPoint* to);
    void selectRaw(ArtObject* art, bool selected);

    std::string name_;
    DictionaryPtr dictionary_ = Dictionary::make();
    std::vector<std::unique_ptr<LayerNode>> layers_;
    LayerNode* currentLayer_ = nullptr;
    // Every node ever made, tombstones included, in chunks so that art made one after another
    // lies side by side in memory and a walk of the art tree streams through it.
    static constexpr std::size_t kChunkNodes = 512;
    std::vector<std::unique_ptr<ArtObject[]>> chunks_;
    std::size_t usedInLastChunk_ = kChunkNodes;
    std::vector<ArtObject*> selection_;
    std::unique_ptr<Journal> journal_;
    // The paths by their boxes and the paint order, kept in step by link, setAliveTree and every
    // change of anchors.
    std::unique_ptr<HitIndex> index_;
    bool interactionOpen_ = false;
    std::uint64_t epoch_ = 0;
    // Where transform maps the anchors before it writes any.
    std::vector<hdi::core::ArtboardSegPoint> mappedAnchors_;
};

}  // namespace host
