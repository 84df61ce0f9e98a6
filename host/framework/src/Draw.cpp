#include "hdi/core/Draw.h"

#include "hdi/core/Art.h"
#include "host/Application.h"
#include "host/Document.h"

namespace hdi::core::draw {

std::unique_ptr<Art> line(const ArtboardPoint& from, const ArtboardPoint& to, const Art* prep) {
    ArtObject* prepNode = prep ? prep->aiArtHandle() : nullptr;
    host::Document* doc = host::Application::instance().documentFor(prepNode);
    if (!doc) return std::make_unique<Art>();
    ArtObject* node = prepNode ? doc->createArt(PathArtType, AbovePaintOrder, prepNode)
                               : doc->createArt(PathArtType, AboveAllPaintOrder, nullptr);
    if (!node) return std::make_unique<Art>();
    doc->setStyle(node, doc->currentStyle);
    // A line the host will not give its anchors is no line: nothing of it stays.
    if (!doc->setAnchors(node, host::cornerAnchors({from, to}))) {
        doc->dispose(node);
        return std::make_unique<Art>();
    }
    return std::make_unique<Art>(node);
}

}  // namespace hdi::core::draw
