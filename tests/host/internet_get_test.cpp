// Web requests against a loopback HTTPS server: what goes out, which answers reach which callback,
// and the bounds a request keeps (https only, verified certificates, no redirects, time, size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "WebFixture.h"

using namespace std::chrono_literals;
using testing_support::patience;
using testing_support::testCertificates;
using testing_support::TlsTestServer;

namespace {

class InternetGETTest : public testing_support::WebTest {};

TlsTestServer::Responder answering(std::string bytes) {
    return [bytes](const std::string&) { return TlsTestServer::Reply{bytes}; };
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Checks the exact request text and that the answer waits for the main thread to pump the queue
// before any callback runs.
TEST_F(InternetGETTest, SendsOnlyTheRequestLineAndHostAndAnswersOnTheMainThreadWhenPumped) {
    TlsTestServer server(testCertificates().updates, answering(TlsTestServer::response(200, "OK", "16.1")));
    route(server);
    auto& a = start();
    // Waits until the server has the request, so the queue checks below do not race the
    // connection.
    ASSERT_TRUE(server.waitFor([&] { return server.requests().size() == 1; }));
    // waitWithoutPumping lets the worker post its outcome but runs nothing from the queue, so a
    // pending count of one with zero calls shows that the outcome is only waiting there.
    ASSERT_TRUE(waitWithoutPumping([&] { return queue().pending() == 1; }));
    EXPECT_EQ(a.calls(), 0);  // nothing runs before the driver pumps

    // Pumping lets the queued outcome reach a's callback; by then the server already holds the
    // whole request, so it can be compared as a single string.
    ASSERT_TRUE(settle(a));
    // Host is all HTTP/1.1 requires; nothing else goes out: no Accept, Accept-Encoding,
    // User-Agent or other header, and no body.
    EXPECT_EQ(server.requests()[0],
              "GET /check/currentversion.php?p=RWTL HTTP/1.1\r\nHost: updates.railwright.example\r\n\r\n");
    EXPECT_EQ(a.successes, 1);
    EXPECT_EQ(a.failures, 0);
    EXPECT_EQ(a.content, "16.1");
    EXPECT_EQ(a.status, 200);
    // The callback ran on the test's own thread, the one that pumped, and not on the request's
    // worker.
    EXPECT_EQ(a.thread, std::this_thread::get_id());
    // A second pump finds nothing queued, so one answer gave exactly one callback.
    EXPECT_EQ(queue().pump(), 0u);  // exactly one callback, once
    EXPECT_EQ(a.calls(), 1);
}

// One raw reply that the server sends as written, and what the request must make of it: content is
// compared only on success, errorPart only on failure.
struct AnswerCase {
    const char* name;
    std::string reply;
    bool success;
    int status;             // seen in either callback
    std::string content;    // success: the whole body
    std::string errorPart;  // failure: part of the error text
};

// A complete answer succeeds whatever its status; only redirects and bodies over the size limit
// fail.
TEST_F(InternetGETTest, EveryCompleteAnswerReachesTheSuccessCallbackExceptRedirectsAndOversizedOnes) {
    const std::string html = "<html><head><title>Oops</title></head><body>Not here</body></html>";
    // limit is 64 * 1024 = 65536 bytes, the largest body still accepted; over is 65537 bytes, one
    // past it, which the error reports as longer than 65536 bytes.
    const std::string limit(64 * 1024, '7');
    const std::string over = limit + "7";
    // A 404 or 503 still counts as a success because the answer arrived whole. The "unannounced"
    // reply is written by hand with only Connection: close, so its size can be judged only while
    // the body is read.
    const std::vector<AnswerCase> cases = {
        {"a version", TlsTestServer::response(200, "OK", "16.1"), true, 200, "16.1", ""},
        {"text after the number", TlsTestServer::response(200, "OK", "16.2 beta\n"), true, 200, "16.2 beta\n", ""},
        {"an empty body", TlsTestServer::response(200, "OK", ""), true, 200, "", ""},
        {"an HTML page", TlsTestServer::response(200, "OK", html, "Content-Type: text/html\r\n"), true, 200, html, ""},
        {"a 503 with a body", TlsTestServer::response(503, "Service Unavailable", "busy"), true, 503, "busy", ""},
        {"a 404 without body", TlsTestServer::response(404, "Not Found", ""), true, 404, "", ""},
        {"exactly 64 KiB", TlsTestServer::response(200, "OK", limit), true, 200, limit, ""},
        {"one byte over, announced", TlsTestServer::response(200, "OK", over), false, 200, "",
         "longer than 65536 bytes"},
        {"one byte over, unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + over, false, 200, "",
         "longer than 65536 bytes"},
        {"a redirect",
         TlsTestServer::response(302, "Found", "", "Location: https://updates.railwright.example/new\r\n"), false, 302,
         "", "redirect (HTTP 302)"},
        {"a permanent redirect with a body",
         TlsTestServer::response(301, "Moved Permanently", "moved", "Location: /elsewhere\r\n"), false, 301, "",
         "redirect (HTTP 301)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server and request for each case, so no connection or count carries over from
        // the one before.
        TlsTestServer server(testCertificates().updates, answering(c.reply));
        route(server);
        auto& a = start();
        ASSERT_TRUE(settle(a));
        EXPECT_EQ(a.successes, c.success ? 1 : 0);
        EXPECT_EQ(a.failures, c.success ? 0 : 1);
        // The status is compared in both branches: a redirect fails, yet a.status still reports
        // 302 or 301.
        EXPECT_EQ(a.status, c.status);
        if (c.success) {
            EXPECT_EQ(a.content, c.content);
        } else {
            EXPECT_NE(a.error.find(c.errorPart), std::string::npos) << a.error;
        }
        // Exactly one request per server shows that neither the absolute nor the relative Location
        // was fetched.
        EXPECT_EQ(server.requests().size(), 1u);  // a redirect is not followed
    }
}

// identity is the certificate the server presents; trustAuthority says whether the client is given
// the test authority's certificate to trust.
struct CertificateCase {
    const char* name;
    const testing_support::Credential* identity;
    bool trustAuthority;
    std::string errorPart;
};

TEST_F(InternetGETTest, ACertificateThatDoesNotVerifyFailsBeforeAnythingIsSent) {
    const auto& certs = testCertificates();
    // Each case breaks one thing: the certificate signs itself, names another host, or comes from
    // an authority the client was not given.
    const std::vector<CertificateCase> cases = {
        {"self-signed", &certs.selfSigned, true, "certificate"},
        {"issued for another name", &certs.otherName, true, "updates.railwright.example"},
        {"issued by an authority nobody trusts", &certs.updates, false, "certificate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the third case the client is not given the authority, so the updates certificate,
        // which the other tests accept, has nothing to verify against.
        net().setTrustedCertificate(c.trustAuthority ? certs.authorityPem : "");
        TlsTestServer server(*c.identity, answering(TlsTestServer::response(200, "OK", "16.1")));
        route(server);
        auto& a = start();
        ASSERT_TRUE(settle(a));
        EXPECT_EQ(a.failures, 1);
        // Status 0 because no HTTP answer was ever read.
        EXPECT_EQ(a.status, 0);
        EXPECT_NE(a.error.find(c.errorPart), std::string::npos) << a.error;
        // An empty request list shows that verification ended the exchange before the request line
        // went out.
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST_F(InternetGETTest, AStalledServerFailsAtTheTimeLimits) {
    {
        SCOPED_TRACE("no TLS handshake: the connection limit");
        // Within the test's wait only the connection limit can end the request.
        net().setTimeouts(150ms, 2 * patience);
        // StallHandshake makes the server take the connection but never finish TLS.
        TlsTestServer server(testCertificates().updates, nullptr, TlsTestServer::Mode::StallHandshake);
        route(server);
        auto& a = start();
        ASSERT_TRUE(settle(a));
        EXPECT_EQ(a.failures, 1);
        // Lowercased so that "time" matches however the error capitalises it, for example "Timed
        // out".
        EXPECT_NE(lower(a.error).find("time"), std::string::npos) << a.error;
        // A busy server may take the connection only after the client has given up on it.
        EXPECT_TRUE(server.waitFor([&] { return server.closedByClient() == 1; }));
        // One connection in all: the failed request was not retried.
        EXPECT_EQ(server.connections(), 1);
    }
    {
        SCOPED_TRACE("no answer: the limit of the whole request");
        // The limit also covers the connection and the request, which a busy machine may slow past
        // any fixed time; so it grows until the server had the request when the limit ran out.
        bool stalledAfterTheRequest = false;
        // The limits are tried in turn: 300 ms, 1 s, 3 s, 10 s, then 30 s. The loop stops at the
        // first limit that ran out after the server already had the request, which shows the total
        // limit ended the wait for the answer and not the connection.
        for (const std::chrono::milliseconds limit : {300ms, 1000ms, 3000ms, 10000ms, 30000ms}) {
            SCOPED_TRACE(std::to_string(limit.count()) + " ms");
            // The connection limit is set past the test's wait, so only the limit of the whole
            // request can end it.
            net().setTimeouts(2 * patience, limit);
            TlsTestServer server(testCertificates().updates, [](const std::string&) {
                return TlsTestServer::Reply{"", true};
            });
            route(server);
            auto& a = start();
            ASSERT_TRUE(settle(a));
            EXPECT_EQ(a.failures, 1);
            EXPECT_NE(lower(a.error).find("timed out"), std::string::npos) << a.error;
            // Waits until the server has seen the connection end, so requests() holds its final
            // count when it is read.
            ASSERT_TRUE(server.waitFor([&] { return server.connectionsEnded() == 1; }));
            if (server.requests().size() == 1) {
                stalledAfterTheRequest = true;
                break;
            }
        }
        // Fails only if even the 30 s limit ran out before the request reached the server.
        EXPECT_TRUE(stalledAfterTheRequest);
    }
}

TEST_F(InternetGETTest, ARefusedConnectionFails) {
    // The route leads to a port where the connection is refused.
    testing_support::RefusingPort refusing;
    ASSERT_TRUE(net().setRoute(testing_support::updateHost, "127.0.0.1", refusing.port()));
    auto& a = start();
    ASSERT_TRUE(settle(a));
    EXPECT_EQ(a.failures, 1);
    EXPECT_EQ(a.status, 0);
    EXPECT_NE(a.error.find("connect"), std::string::npos) << a.error;
    // A refused connection must not be reported as offline; that text is kept for names without a
    // route.
    EXPECT_EQ(a.error.find("Internet appears to be offline."), std::string::npos);
}

TEST_F(InternetGETTest, ANameWithoutRouteIsOfflineAtOnceAndNothingIsContacted) {
    TlsTestServer server(testCertificates().updates, answering(TlsTestServer::response(200, "OK", "16.1")));
    route(server);
    // The first name has no route at all; the second is a numeric address, which is refused too
    // even though the server listens there.
    const std::vector<std::string> addresses = {
        "https://unrouted.railwright.example/check/currentversion.php?p=RWTL",
        // Even the server's own loopback address is out of reach without a route.
        "https://127.0.0.1:" + std::to_string(server.port()) + "/check/currentversion.php?p=RWTL",
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        auto& a = start(address);
        // Zero calls right after start: even a failure known at once is delivered through the
        // queue, not from inside start.
        EXPECT_EQ(a.calls(), 0);  // the answer, too, comes through the queue
        ASSERT_TRUE(settle(a));
        EXPECT_EQ(a.failures, 1);
        EXPECT_EQ(a.error, "The Internet appears to be offline.");
        EXPECT_EQ(a.status, 0);
    }
    // Neither address led to any connection.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(InternetGETTest, OnlySecureWebAddressesAreFetched) {
    TlsTestServer server(testCertificates().updates, answering(TlsTestServer::response(200, "OK", "16.1")));
    route(server);
    // The scheme and the form of the address are checked before anything connects, so each case
    // fails without a connection.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://updates.railwright.example/check/currentversion.php?p=RWTL", "Only secure (https)"},
        {"ftp://updates.railwright.example/currentversion", "Only secure (https)"},
        {"not an address", "Not a web address"},
    };
    for (const auto& [address, errorPart] : cases) {
        SCOPED_TRACE(address);
        auto& a = start(address);
        ASSERT_TRUE(settle(a));
        EXPECT_EQ(a.failures, 1);
        EXPECT_NE(a.error.find(errorPart), std::string::npos) << a.error;
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(InternetGETTest, RoutesLeadOnlyFromExampleNamesToLoopbackAddresses) {
    // Refused routes: names outside .example, the bare name "example", an address that is not
    // loopback, a host name where a number is needed, and port 0.
    EXPECT_FALSE(net().setRoute("updates.railwright.com", "127.0.0.1", 4433));
    EXPECT_FALSE(net().setRoute("example", "127.0.0.1", 4433));
    EXPECT_FALSE(net().setRoute("updates.railwright.example", "192.0.2.7", 4433));
    EXPECT_FALSE(net().setRoute("updates.railwright.example", "localhost", 4433));  // numeric only
    EXPECT_FALSE(net().setRoute("updates.railwright.example", "127.0.0.1", 0));
    // A refused setRoute leaves no route behind.
    EXPECT_FALSE(net().route("updates.railwright.example"));

    EXPECT_TRUE(net().setRoute("Updates.Railwright.EXAMPLE", "127.0.0.2", 4433));
    EXPECT_TRUE(net().setRoute("v6.railwright.example", "::1", 4434));
    ASSERT_TRUE(net().route("updates.railwright.example"));
    EXPECT_EQ(net().route("updates.railwright.example")->address, "127.0.0.2");
    EXPECT_EQ(net().route("UPDATES.railwright.example")->port, 4433);
    net().removeRoute("updates.railwright.example");
    EXPECT_FALSE(net().route("updates.railwright.example"));

    // Resetting the app clears the routes and puts the timeouts and the trusted certificate back
    // to their defaults.
    app().reset();
    EXPECT_FALSE(net().route("v6.railwright.example"));
    EXPECT_EQ(net().connectTimeout(), host::Network::defaultConnectTimeout);
    EXPECT_EQ(net().totalTimeout(), host::Network::defaultTotalTimeout);
    EXPECT_EQ(net().trustedCertificate(), "");
}

TEST_F(InternetGETTest, ARouteToTheIPv6LoopbackIsFollowed) {
    // The server listens on 127.0.0.1 only, so the request reaches [::1] and is refused there:
    // proof that the route, not the name, decided where to connect.
    TlsTestServer server(testCertificates().updates, answering(TlsTestServer::response(200, "OK", "16.1")));
    // The route keeps the server's port but points at ::1, where nothing listens.
    ASSERT_TRUE(net().setRoute(testing_support::updateHost, "::1", server.port()));
    auto& a = start();
    ASSERT_TRUE(settle(a));
    EXPECT_EQ(a.failures, 1);
    EXPECT_NE(a.error.find("connect"), std::string::npos) << a.error;
    // No connection reached the IPv4 listener, so the name was never resolved on its own.
    EXPECT_EQ(server.connections(), 0);
}

}  // namespace
