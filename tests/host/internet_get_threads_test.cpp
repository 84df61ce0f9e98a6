// A web request's worker and the main thread: the worker waits while the callback runs, and a
// request destroyed in flight, with its outcome queued, or from inside its own callback is
// cancelled without its callback ever running on a deleted object.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "WebFixture.h"

using namespace std::chrono_literals;
using testing_support::patience;
using testing_support::testCertificates;
using testing_support::TlsTestServer;

namespace {

// Adds two responders to the shared web fixture.
class InternetGETThreadsTest : public testing_support::WebTest {
protected:
    static TlsTestServer::Responder version() {
        return [](const std::string&) { return TlsTestServer::Reply{TlsTestServer::response(200, "OK", "16.1")}; };
    }
    // Never answers, so the request can end only by a timeout or a cancel.
    static TlsTestServer::Responder stalling() {
        return [](const std::string&) { return TlsTestServer::Reply{"", true}; };
    }
};

TEST_F(InternetGETThreadsTest, TheWorkerWaitsUntilItsCallbackReturned) {
    TlsTestServer server(testCertificates().updates, version());
    route(server);
    auto& a = start();
    // -1 stays if the callback never runs.
    int workersDuringCallback = -1;
    a.during = [&] {
        // Time in which a worker that did not wait would end.
        std::this_thread::sleep_for(50ms);
        // Sampled after the sleep, from inside the callback: a worker that had not waited would
        // have ended by then.
        workersDuringCallback = net().workersRunning();
    };
    ASSERT_TRUE(settle(a));
    EXPECT_EQ(workersDuringCallback, 1);
    // Nothing is left to pump; the worker ends on its own once the callback has returned.
    EXPECT_TRUE(waitWithoutPumping([&] { return net().workersRunning() == 0; }));
    EXPECT_EQ(a.content, "16.1");
}

TEST_F(InternetGETThreadsTest, DestroyingARequestInFlightCancelsItAtOnceAndItsCallbackNeverRuns) {
    net().setTimeouts(2 * patience, 2 * patience);  // only the cancel can end the connection within the test
    TlsTestServer server(testCertificates().updates, stalling());
    route(server);
    auto& a = start();
    // The server has the request, so the worker is now blocked waiting for the answer.
    ASSERT_TRUE(server.waitFor([&] { return server.requests().size() == 1; }));
    EXPECT_EQ(net().workersRunning(), 1);

    // Destroying the request must cancel and join its worker before reset returns; the next line
    // checks this without any wait.
    a.request.reset();
    EXPECT_EQ(net().workersRunning(), 0);  // joined
    EXPECT_TRUE(server.waitFor([&] { return server.closedByClient() == 1; }));
    // Pumping for 100 ms runs no callback for the destroyed request.
    EXPECT_FALSE(queue().pumpUntil([&] { return a.calls() > 0; }, 100ms));
    EXPECT_EQ(a.calls(), 0);
}

TEST_F(InternetGETThreadsTest, AnOutcomeQueuedForADestroyedRequestIsDropped) {
    TlsTestServer server(testCertificates().updates, version());
    route(server);
    auto& a = start();
    ASSERT_TRUE(waitWithoutPumping([&] { return queue().pending() == 1; }));
    EXPECT_EQ(net().workersRunning(), 1);  // waiting for the main thread

    a.request.reset();  // must not wait for a pump that would never come
    EXPECT_EQ(net().workersRunning(), 0);
    // The pump still takes the queued entry off (count 1) but runs nothing for the destroyed
    // request.
    EXPECT_EQ(queue().pump(), 1u);
    EXPECT_EQ(a.calls(), 0);
}

TEST_F(InternetGETThreadsTest, ARequestNeverRunIsDestroyedQuietly) {
    TlsTestServer server(testCertificates().updates, version());
    route(server);
    // With false the request is made but not run; the zero connections below confirm that.
    auto& a = start(testing_support::checkAddress, false);
    a.request.reset();
    // The condition never holds, so the pump runs the full 20 ms and gives any stray outcome time
    // to show up.
    EXPECT_FALSE(queue().pumpUntil([] { return false; }, 20ms));
    EXPECT_EQ(a.calls(), 0);
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(InternetGETThreadsTest, TheCallbackMayReleaseItsOwnRequest) {
    TlsTestServer server(testCertificates().updates, version());
    route(server);
    auto& a = start();
    a.during = [&] { a.request.reset(); };  // as the update check does with its answer
    ASSERT_TRUE(settle(a));
    EXPECT_EQ(a.content, "16.1");
    // The reset inside the callback took effect, and the request's own teardown survived it.
    EXPECT_EQ(a.request, nullptr);
    EXPECT_EQ(net().workersRunning(), 0);
    EXPECT_EQ(queue().pump(), 0u);
}

TEST_F(InternetGETThreadsTest, ResettingTheHostDropsAQueuedOutcomeAndReleasesItsWorker) {
    TlsTestServer server(testCertificates().updates, version());
    route(server);
    auto& a = start();
    ASSERT_TRUE(waitWithoutPumping([&] { return queue().pending() == 1; }));
    // The reset comes while the outcome is still queued and its worker is still waiting for the
    // main thread.
    app().reset();
    EXPECT_TRUE(waitWithoutPumping([&] { return net().workersRunning() == 0; }));
    // The reset emptied the queue, so nothing remains to run.
    EXPECT_EQ(queue().pump(), 0u);
    EXPECT_EQ(a.calls(), 0);
}

TEST_F(InternetGETThreadsTest, RunningTwiceMakesOneRequest) {
    TlsTestServer server(testCertificates().updates, version());
    route(server);
    auto& a = start();
    // A second run on a request that is already running.
    a.request->run();
    ASSERT_TRUE(settle(a));
    // Pumps for 50 ms to catch any second callback.
    EXPECT_FALSE(queue().pumpUntil([&] { return a.calls() > 1; }, 50ms));
    EXPECT_EQ(a.successes, 1);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(InternetGETThreadsTest, AnExceptionFromACallbackStaysInTheFramework) {
    TlsTestServer server(testCertificates().updates, version());
    route(server);
    auto& a = start();
    a.during = [] { throw std::runtime_error("plug-in fault \x1b[2J\xc2\x9b"); };
    testing::internal::CaptureStderr();
    // The exception does not reach the test, and settle still sees the callback as having run.
    EXPECT_NO_THROW(EXPECT_TRUE(settle(a)));
    EXPECT_EQ(a.successes, 1);
    // Told on standard error, where nothing of what it says acts on the terminal.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "InternetGET: a callback threw: plug-in fault \\u001b[2J\\u009b\n");
}

TEST_F(InternetGETThreadsTest, SeveralRequestsInFlightEachGetTheirOwnAnswer) {
    // Answers with the query value: the text after "?n=" up to the next space, so "GET /echo?n=2
    // HTTP/1.1" gives "answer 2".
    TlsTestServer server(testCertificates().updates, [](const std::string& head) {
        const auto q = head.find("?n=");
        const std::string n = head.substr(q + 3, head.find(' ', q) - q - 3);
        return TlsTestServer::Reply{TlsTestServer::response(200, "OK", "answer " + n)};
    });
    route(server);
    // Four requests in flight at once; answers holds their records in start order, which the
    // indexes below rely on.
    for (int i = 0; i < 4; ++i) start("https://updates.railwright.example/echo?n=" + std::to_string(i));
    ASSERT_TRUE(queue().pumpUntil(
        [&] { return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a->calls() > 0; }); },
        patience));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(answers[static_cast<size_t>(i)]->successes, 1);
        // Each body carries its own index, so no outcome reached another request's callback.
        EXPECT_EQ(answers[static_cast<size_t>(i)]->content, "answer " + std::to_string(i));
    }
}

}  // namespace
