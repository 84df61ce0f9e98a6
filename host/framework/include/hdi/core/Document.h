// The current document, its layers, its view and its dictionary.
#pragma once

#include <memory>
#include <vector>

#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/Geometry.h"
#include "hdi/core/Types.h"

namespace host {
class Document;
struct LayerNode;
}  // namespace host

namespace hdi::core {

class Art;
namespace ai {
class Dictionary;
}

class Layer {
public:
    // Iterates from a layer downward through the layers below it.
    class Iterator {
    public:
        bool atEnd() const;
        Iterator& operator++();
        std::unique_ptr<Layer> layer() const;

    private:
        friend class Layer;
        explicit Iterator(host::LayerNode* current) : current_(current) {}
        host::LayerNode* current_;
    };

    // The layer's top group.
    std::unique_ptr<Art> group() const;
    bool visible() const;
    bool locked() const;
    Iterator begin() const { return Iterator(node_); }

private:
    friend class CurrentDocument;
    explicit Layer(host::LayerNode* node) : node_(node) {}
    host::LayerNode* node_;
};

// The window in which the user sees a document: its zoom and the document point at its top-left.
class DocumentView {
public:
    // The point in view pixels; (0, 0) once the document has closed.
    Point artworkPointToViewPoint(const ArtboardPoint& point) const;

private:
    friend class CurrentDocument;
    explicit DocumentView(host::Document* doc) : doc_(doc) {}
    host::Document* doc_;
};

class CurrentDocument {
public:
    // The view of the document, owned by the caller.
    std::unique_ptr<DocumentView> currentView() const;
    std::unique_ptr<Layer> currentLayer() const;
    // The topmost layer.
    std::unique_ptr<Layer> firstLayer() const;
    void deselectAllArt();
    // The art under a point, topmost first, as new handles. The tolerance is in view pixels.
    std::vector<std::unique_ptr<Art>> artAtPoint(const ArtboardPoint& point, HitRequest request,
                                                 double tolerance = 2.0) const;
    // A new wrapper, owned by the caller, of the document's own dictionary.
    std::unique_ptr<ai::Dictionary> dictionary() const;

private:
    friend class Illustrator;
    CurrentDocument() = default;
};

}  // namespace hdi::core
