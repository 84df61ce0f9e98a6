/*
 * Checks that the constrain angle is read from the host preferences on every call rather than
 * cached. It starts at 0, follows a float and then an integer stored under the empty prefix, and
 * ignores the same key stored under another prefix.
 */
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "hdi/core/AiPreferences.h"
#include "hdi/core/Illustrator.h"
#include "vx/geo/Angles.h"

namespace {

class SysConstrainAngle : public testing_support::HostTest {};

TEST_F(SysConstrainAngle, ReadsTheHostsConstrainAngleAnewEachTime) {
    EXPECT_EQ(vx::geo::sysConstrainAngle(), 0.0);
    auto* prefs = hdi::core::Illustrator::instance()->preferences();
    prefs->setFloatPref("", "constrain/angle", 30.0);
    EXPECT_EQ(vx::geo::sysConstrainAngle(), 30.0);
    // An integer under the same key replaces the float and comes back as a double.
    prefs->setIntPref("", "constrain/angle", 15);
    EXPECT_EQ(vx::geo::sysConstrainAngle(), 15.0);
    prefs->setFloatPref("other", "constrain/angle", 45.0);  // another prefix is another key
    EXPECT_EQ(vx::geo::sysConstrainAngle(), 15.0);
}

}  // namespace
