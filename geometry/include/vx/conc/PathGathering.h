// The path joiner's lists of the document's open paths and their gathering from its layers.
#pragma once

#include <vector>

#include "hdi/core/Art.h"

struct ArtObject;

namespace vx::conc {

// The open paths gathered by getAllPaths, selected and unselected; a path removed by a join
// leaves a null entry. vMatches is kept for the module's interface and stays empty.
extern std::vector<ArtObject*> vPaths;
extern std::vector<ArtObject*> vUPaths;
extern std::vector<ArtObject*> vMatches;

// Gathers the open paths of visible, unlocked layers and groups into vPaths and vUPaths.
void getAllPaths();
void getLayerPaths(const hdi::core::Art& group);

}  // namespace vx::conc
