// Certificates made at run time for tests of web requests: a test certificate authority and server
// certificates under the reserved ".example" domain, one of them self-signed and trusted by nobody.
#pragma once

#include <string>

namespace testing_support {

struct Credential {
    std::string certPem;
    std::string keyPem;
};

struct TestCertificates {
    std::string authorityPem;  // the test authority, to be trusted through the host
    Credential updates;        // "updates.railwright.example", issued by the authority
    Credential otherName;      // "other.railwright.example", issued by the authority
    Credential selfSigned;     // "updates.railwright.example", self-signed
    Credential familyUpdates;  // "updates.ondrel.example", the family's update server, by the authority
};

inline const char* const familyUpdateHost = "updates.ondrel.example";

// Made once per test program; key generation is the slow part.
const TestCertificates& testCertificates();

}  // namespace testing_support
