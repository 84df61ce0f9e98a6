// The base of every geometry test that needs the host: a fresh headless host and document, and a
// fresh drag-state record, for each test.
#pragma once

#include <ostream>

#include "HostFixture.h"
#include "hdi/core/ArtboardSegPoint.h"

namespace hdi::core {
// So failing comparisons print anchors readably.
inline void PrintTo(const ArtboardSegPoint& s, std::ostream* os) {
    *os << "{(" << s.p.x << ", " << s.p.y << ") in (" << s.in.x << ", " << s.in.y << ") out (" << s.out.x << ", "
        << s.out.y << ")" << (s.corner ? " corner" : " smooth") << "}";
}
}  // namespace hdi::core

namespace geometry_support {

class GeometryTest : public testing_support::HostTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace geometry_support
