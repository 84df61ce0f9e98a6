#include "hdi/core/AiPreferences.h"
#include "hdi/core/Illustrator.h"
#include "vx/geo/Angles.h"

namespace vx::geo {

double sysConstrainAngle() {
    // Read afresh each time: the user may change the host's constrain angle between drags.
    double degrees = 0.0;
    const hdi::core::ai::Preferences* prefs = hdi::core::Illustrator::instance()->preferences();
    if (prefs && prefs->getFloatPref("", "constrain/angle", degrees)) return degrees;
    return 0.0;
}

}  // namespace vx::geo
