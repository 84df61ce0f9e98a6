// The current document, its layers and its dictionary.
#pragma once

#include <memory>
#include <vector>

#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/Types.h"

namespace host { struct LayerNode; }

namespace hdi::core {

class Art;
namespace ai { class Dictionary; }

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

class CurrentDocument {
public:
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
