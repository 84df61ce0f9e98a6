/*
 * Defines the shared red constant, with components 1, 0 and 0.
 */
#include "hdi/core/Color.h"

namespace hdi::core {

const Color Color::red(1.0, 0.0, 0.0);

}  // namespace hdi::core
