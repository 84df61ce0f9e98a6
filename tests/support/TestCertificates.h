// The loopback servers' certificates under the names the tests know them by.
#pragma once

#include "loopback/Certificates.h"

namespace testing_support {

using loopback::Credential;
using TestCertificates = loopback::Certificates;
using loopback::familyUpdateHost;

inline const TestCertificates& testCertificates() { return loopback::certificates(); }

}  // namespace testing_support
