// Joining two open paths end to end when their ends meet and their directions agree.
#pragma once

struct ArtObject;

namespace vx::conc {

// Joins b onto a by the route their nearest ends give; true when joined, and then b is removed
// and set to null while a holds both.
bool concat_path(ArtObject*& a, ArtObject*& b, double maxDistance, double maxVariance, double alignTolerance);

}  // namespace vx::conc
