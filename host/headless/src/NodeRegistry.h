// The addresses of every art node of the open documents, tombstones included, so that a raw
// handle can be checked before anything is read through it. A document registers each node it
// makes and drops all of them when it closes.
#pragma once

struct ArtObject;

namespace host {

void registerNode(const ArtObject* node);
void unregisterNode(const ArtObject* node);
bool isRegisteredNode(const ArtObject* node);

}  // namespace host
