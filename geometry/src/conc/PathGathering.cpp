/*
 * Collects the open paths that a join may change from the current document into two lists:
 * selected paths go into vPaths and the rest into vUPaths. getAllPaths walks the document's
 * visible, unlocked layers, and getLayerPaths descends recursively through their visible, unlocked
 * groups. Both lists are cleared and rebuilt on every call, then reversed.
 */
#include "vx/conc/PathGathering.h"

#include <algorithm>
#include <memory>

#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"

namespace vx::conc {

// These hold raw handles. ConcHelpers' safelyDisposeArt sets entries to null, so readers must skip
// null entries.
std::vector<ArtObject*> vPaths;
std::vector<ArtObject*> vUPaths;
std::vector<ArtObject*> vMatches;

void getAllPaths() {
    vPaths.clear();
    vUPaths.clear();
    hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument();
    if (!doc) return;
    const std::unique_ptr<hdi::core::Layer> first = doc->firstLayer();
    if (!first) return;
    for (auto it = first->begin(); !it.atEnd(); ++it) {
        const std::unique_ptr<hdi::core::Layer> layer = it.layer();
        // A hidden or locked layer is skipped whole, with everything in it.
        if (!layer->visible() || layer->locked()) continue;
        const std::unique_ptr<hdi::core::Art> group = layer->group();
        // A layer whose group is missing, empty, hidden or locked adds nothing.
        if (!group || group->isEmpty() || group->hidden() || group->locked()) continue;
        getLayerPaths(*group);
    }
    // Both lists end up in the reverse of the order in which the walk met the paths.
    std::reverse(vPaths.begin(), vPaths.end());
    std::reverse(vUPaths.begin(), vUPaths.end());
}

void getLayerPaths(const hdi::core::Art& group) {
    for (auto it = group.begin(); !it.atEnd(); ++it) {
        const std::unique_ptr<hdi::core::Art> child = it.art();
        switch (child->artType()) {
            case hdi::core::GroupArtType:
                // A locked or hidden group hides its whole subtree from the joiner.
                if (!child->locked() && !child->hidden()) getLayerPaths(*child);
                break;
            case hdi::core::PathArtType: {
                // A path the user locked or hid is not the joiner's to change or remove.
                if (child->locked() || child->hidden()) break;
                const hdi::core::PathArt* path = child->path();
                // Closed paths and paths with no segment enter neither list.
                if (path->closed() || path->segCount() < 1) break;
                (child->selected() ? vPaths : vUPaths).push_back(child->aiArtHandle());
                break;
            }
            default: break;
        }
    }
}

}  // namespace vx::conc
