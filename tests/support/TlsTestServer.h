// The loopback HTTPS server under the names the tests know it by.
#pragma once

#include "TestCertificates.h"
#include "loopback/TlsServer.h"

namespace testing_support {

using TlsTestServer = loopback::TlsServer;
using loopback::RefusingPort;

}  // namespace testing_support
