#include "GeometryFixture.h"

#include "vxGlobals.h"

namespace geometry_support {

void GeometryTest::SetUp() {
    HostTest::SetUp();
    vxg = vxGlobals();
}

void GeometryTest::TearDown() {
    vxg = vxGlobals();  // its handles name art of a document about to close
    HostTest::TearDown();
}

}  // namespace geometry_support
