#include "hdi/core/Draw.h"

#include <vector>

#include "hdi/core/Art.h"
#include "host/Application.h"
#include "host/Document.h"

namespace hdi::core::draw {

std::unique_ptr<Art> line(const ArtboardPoint& from, const ArtboardPoint& to, const Art* prep) {
    ArtObject* prepNode = prep ? prep->aiArtHandle() : nullptr;
    host::Document* doc = host::Application::instance().documentFor(prepNode);
    const std::vector<ArtboardSegPoint> anchors = host::cornerAnchors({from, to});
    // Refused before anything is made, so that an interaction has nothing of it to take back.
    if (!doc || !host::finiteAnchors(anchors) || !host::finiteStyle(doc->currentStyle)) return std::make_unique<Art>();
    ArtObject* node = prepNode ? doc->createArt(PathArtType, AbovePaintOrder, prepNode)
                               : doc->createArt(PathArtType, AboveAllPaintOrder, nullptr);
    if (!node) return std::make_unique<Art>();
    // A line the host will not give its style or its anchors is no line: nothing of it stays.
    if (!doc->setStyle(node, doc->currentStyle) || !doc->setAnchors(node, anchors)) {
        doc->dispose(node);
        return std::make_unique<Art>();
    }
    return std::make_unique<Art>(node);
}

}  // namespace hdi::core::draw
