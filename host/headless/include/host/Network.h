// The headless host's network: which names a web request may reach and whom it trusts. Every name
// the system contacts lies under the reserved ".example" domain, and the only way to reach one is a
// route to a loopback address set here by the driver; a request for any other name is offline.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace host {

class Network {
public:
    struct Route {
        std::string address;  // a loopback address: 127.x.x.x or ::1
        std::uint16_t port = 0;
    };

    static constexpr std::chrono::milliseconds defaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds defaultTotalTimeout{30'000};
    // An answer longer than this fails.
    static constexpr std::size_t bodyLimit = 64 * 1024;

    // Requests for hostName (any port) connect to address:port instead. Refused, changing nothing,
    // unless the name lies under ".example" and the address is a loopback one. Names are matched
    // without regard to case.
    bool setRoute(const std::string& hostName, const std::string& address, std::uint16_t port);
    void removeRoute(const std::string& hostName);
    std::optional<Route> route(const std::string& hostName) const;

    // A certificate authority (PEM text) that requests trust; empty for none.
    void setTrustedCertificate(std::string pem) { trustedPem_ = std::move(pem); }
    const std::string& trustedCertificate() const { return trustedPem_; }

    // The connection (TCP and TLS handshake) and the whole request are bounded; tests shorten both.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    std::chrono::milliseconds connectTimeout() const { return connect_; }
    std::chrono::milliseconds totalTimeout() const { return total_; }

    // No routes, no extra trust, the default timeouts.
    void reset();

    // Web requests whose worker thread has not ended, so a test or the player can see that the
    // workers waited for their callbacks and that none outlives its request. Any thread counts
    // itself in and out; reset() leaves the count alone.
    int workersRunning() const { return workers_.load(); }
    void workerStarted() { ++workers_; }
    void workerEnded() { --workers_; }

private:
    std::map<std::string, Route> routes_;
    std::string trustedPem_;
    std::chrono::milliseconds connect_ = defaultConnectTimeout;
    std::chrono::milliseconds total_ = defaultTotalTimeout;
    std::atomic<int> workers_{0};
};

// Whether an address is numeric loopback (127.0.0.0/8 or ::1).
bool isLoopbackAddress(const std::string& address);

}  // namespace host
