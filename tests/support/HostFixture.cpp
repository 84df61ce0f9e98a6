/*
 * SetUp picks the system clock and points the preferences at the test's temporary folder before
 * resetting the host, so the reset starts from those settings, then opens one document named
 * "Test". TearDown resets again. near passes when both coordinate differences are at most tol,
 * inclusive.
 */
#include "HostFixture.h"

#include <cmath>

namespace testing_support {

void HostTest::SetUp() {
    app().useSystemClock();
    app().setPreferencesRoot(tmp.path());
    app().reset();
    doc = &app().newDocument("Test");
}

void HostTest::TearDown() { app().reset(); }

ArtObject* HostTest::line(std::initializer_list<hdi::core::ArtboardPoint> points, bool closed) {
    return doc->addPath(host::cornerAnchors(points), closed);
}

::testing::AssertionResult near(const hdi::core::ArtboardPoint& actual, const hdi::core::ArtboardPoint& expected,
                                double tol) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tol << " of ("
                                         << expected.x << ", " << expected.y << ")";
}

}  // namespace testing_support
