/*
 * Builds a color of the RGB kind holding the three channel values as given.
 */
#include "hdi/core/Style.h"

namespace hdi::core {

ArtColor ArtColor::rgb(double r, double g, double b) {
    ArtColor c;
    c.kind_ = RGBKind;
    c.r_ = r;
    c.g_ = g;
    c.b_ = b;
    return c;
}

}  // namespace hdi::core
