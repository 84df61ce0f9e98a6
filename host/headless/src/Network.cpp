/*
 * Keeps per-host routes and HTTP timeouts: setRoute admits a name only if it ends in .example, its
 * address is loopback and its port is nonzero, and stores it lowercased so route and removeRoute
 * match any case; reset empties the routes and trusted PEM text and restores the default timeouts.
 */
#include "host/Network.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace host {

namespace {
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool underExampleDomain(const std::string& name) {
    static const std::string suffix = ".example";
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

bool isLoopbackAddress(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool Network::setRoute(const std::string& hostName, const std::string& address, std::uint16_t port) {
    const std::string name = lowercase(hostName);
    if (!underExampleDomain(name) || !isLoopbackAddress(address) || port == 0) return false;
    routes_[name] = Route{address, port};
    return true;
}

void Network::removeRoute(const std::string& hostName) { routes_.erase(lowercase(hostName)); }

std::optional<Network::Route> Network::route(const std::string& hostName) const {
    const auto it = routes_.find(lowercase(hostName));
    if (it == routes_.end()) return std::nullopt;
    return it->second;
}

void Network::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    // libcurl reads zero as "no limit"; a limit is never lifted.
    connect_ = std::max(connect, std::chrono::milliseconds(1));
    total_ = std::max(total, std::chrono::milliseconds(1));
}

void Network::reset() {
    routes_.clear();
    trustedPem_.clear();
    connect_ = defaultConnectTimeout;
    total_ = defaultTotalTimeout;
}

}  // namespace host
