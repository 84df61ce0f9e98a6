#include "NodeRegistry.h"

#include <unordered_set>

namespace host {

namespace {
// Never destroyed: a document held in a static (the application's, say) closes during the
// program's exit, when a registry of static storage might already be gone.
std::unordered_set<const ArtObject*>& nodes() {
    static auto* registry = new std::unordered_set<const ArtObject*>();
    return *registry;
}
}  // namespace

void registerNode(const ArtObject* node) { nodes().insert(node); }

void unregisterNode(const ArtObject* node) { nodes().erase(node); }

bool isRegisteredNode(const ArtObject* node) { return nodes().count(node) != 0; }

}  // namespace host
