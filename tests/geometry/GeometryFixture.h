// The base of every geometry test that needs the host: a fresh headless host and document, and a
// fresh drag-state record, for each test.
#pragma once

#include "HostFixture.h"

namespace geometry_support {

class GeometryTest : public testing_support::HostTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace geometry_support
