/*
 * Wraps the host's layers, document views and current document. Each CurrentDocument query asks
 * the host for the current document at call time, so results follow document switches. When no
 * document is open, each answers null, empty or a free-standing dictionary. Layers are walked with
 * an Iterator that asks a layer's document for the layer below it.
 */
#include "hdi/core/Document.h"

#include "hdi/core/Art.h"
#include "hdi/core/Dictionary.h"
#include "host/Application.h"
#include "host/Document.h"

namespace hdi::core {

namespace {
host::Document* current() { return host::Application::instance().currentDocument(); }
}  // namespace

// --- Layer

std::unique_ptr<Art> Layer::group() const {
    // A layer without a group art gives null.
    return node_ && node_->group ? std::make_unique<Art>(node_->group) : nullptr;
}

bool Layer::visible() const { return node_ && node_->visible; }

bool Layer::locked() const { return node_ && node_->locked; }

bool Layer::Iterator::atEnd() const { return current_ == nullptr; }

Layer::Iterator& Layer::Iterator::operator++() {
    if (current_) current_ = current_->doc->layerBelow(current_);
    return *this;
}

std::unique_ptr<Layer> Layer::Iterator::layer() const {
    return current_ ? std::unique_ptr<Layer>(new Layer(current_)) : nullptr;
}

// --- DocumentView

Point DocumentView::artworkPointToViewPoint(const ArtboardPoint& point) const {
    // The view converts only while its document is still open; otherwise it answers the default
    // point.
    for (const auto& open : host::Application::instance().documents())
        if (open.get() == doc_) return doc_->artworkToView(point);
    return {};
}

// --- CurrentDocument

std::unique_ptr<DocumentView> CurrentDocument::currentView() const {
    host::Document* doc = current();
    return doc ? std::unique_ptr<DocumentView>(new DocumentView(doc)) : nullptr;
}

std::unique_ptr<Layer> CurrentDocument::currentLayer() const {
    host::Document* doc = current();
    return doc && doc->currentLayer() ? std::unique_ptr<Layer>(new Layer(doc->currentLayer())) : nullptr;
}

std::unique_ptr<Layer> CurrentDocument::firstLayer() const {
    host::Document* doc = current();
    return doc && !doc->layers().empty() ? std::unique_ptr<Layer>(new Layer(doc->layers().front().get())) : nullptr;
}

void CurrentDocument::deselectAllArt() {
    if (host::Document* doc = current()) doc->deselectAll();
}

std::vector<std::unique_ptr<Art>> CurrentDocument::artAtPoint(const ArtboardPoint& point, HitRequest request,
                                                              double tolerance) const {
    std::vector<std::unique_ptr<Art>> found;
    host::Document* doc = current();
    if (!doc) return found;
    // The tolerance is given in view pixels and converted to document points for the hit test.
    for (ArtObject* art : doc->artAtPoint(point, request, doc->viewPixelsToPoints(tolerance)))
        found.push_back(std::make_unique<Art>(art));
    return found;
}

std::unique_ptr<ai::Dictionary> CurrentDocument::dictionary() const {
    host::Document* doc = current();
    // The wrapper of a dictionary stored nowhere stands in when no document is open.
    return doc ? std::unique_ptr<ai::Dictionary>(new ai::Dictionary(doc->dictionary()))
               : std::make_unique<ai::Dictionary>();
}

}  // namespace hdi::core
