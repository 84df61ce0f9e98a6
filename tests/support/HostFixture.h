// A fresh headless host for each test: no documents but one new one, no alerts, the system's
// clock, and the host's preferences in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "TempDir.h"
#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/ArtboardSegPoint.h"
#include "host/Application.h"
#include "host/Document.h"

namespace hdi::core {
// So failing comparisons print points and anchors readably.
inline void PrintTo(const ArtboardPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const ArtboardSegPoint& s, std::ostream* os) {
    *os << "{(" << s.p.x << ", " << s.p.y << ") in (" << s.in.x << ", " << s.in.y << ") out (" << s.out.x << ", "
        << s.out.y << ")" << (s.corner ? " corner" : " smooth") << "}";
}
}  // namespace hdi::core

namespace testing_support {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static host::Application& app() { return host::Application::instance(); }
    // A path of corner anchors through the points, on top of the current layer.
    ArtObject* line(std::initializer_list<hdi::core::ArtboardPoint> points, bool closed = false);

    TempDir tmp;
    host::Document* doc = nullptr;
};

// Both coordinates within tol.
::testing::AssertionResult near(const hdi::core::ArtboardPoint& actual, const hdi::core::ArtboardPoint& expected,
                                double tol = 1e-4);

}  // namespace testing_support

#define EXPECT_POINT_NEAR(actual, expected) EXPECT_TRUE(::testing_support::near((actual), (expected)))
