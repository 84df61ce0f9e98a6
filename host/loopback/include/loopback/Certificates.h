// Certificates made at run time for the loopback servers that play the project's web servers in
// tests and in the player: a certificate authority of their own, trusted only through the headless
// host, and server certificates under the reserved ".example" domain, one of them self-signed and
// trusted by nobody.
#pragma once

#include <string>

namespace loopback {

struct Credential {
    std::string certPem;
    std::string keyPem;
};

struct Certificates {
    std::string authorityPem;  // the authority, to be trusted through the host
    Credential updates;        // "updates.railwright.example", issued by the authority
    Credential otherName;      // "other.railwright.example", issued by the authority
    Credential selfSigned;     // "updates.railwright.example", self-signed
    Credential familyUpdates;  // "updates.ondrel.example", the family's update server, by the authority
};

inline const char* const familyUpdateHost = "updates.ondrel.example";

// Made once per program; key generation is the slow part.
const Certificates& certificates();

}  // namespace loopback
