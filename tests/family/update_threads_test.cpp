// The update check's request and the main thread: one check at a time, a check the user asks for
// while one is in flight, and a request still in flight (or its answer still queued) when the
// plug-in shuts down or the object is deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpdateFixture.h"

namespace family_test {
namespace {

using namespace std::chrono_literals;
using host::UiAction;

// The fixture adds the host's main-thread queue and a wait that never pumps it, so answers queued
// for the main thread stay queued while a test looks at them.
class UpdateThreads : public UpdateTest {
protected:
    static host::MainThreadQueue& queue() { return app().mainThreadQueue(); }
    // Polls the predicate every 2 ms and returns false once the shared patience runs out.
    static bool waitWithoutPumping(const std::function<bool()>& what) {
        const auto deadline = std::chrono::steady_clock::now() + testing_support::patience;
        while (!what()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
};

// first and second are the userAsked flags of the two calls. countsAsUsers is the expected flag
// after both, true when either call came from the user.
struct OverlapCase {
    const char* name;
    bool first;
    bool second;
    bool countsAsUsers;
};

TEST_F(UpdateThreads, ACheckAskedForWhileOneIsInFlightStartsNoSecondRequest) {
    const std::vector<OverlapCase> cases = {
        {"automatic, then the user", false, true, true},
        {"the user, then automatic", true, false, true},
        {"automatic twice", false, false, false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        // Dropping the previous case's servers leaves only this case's held server to answer.
        servers.clear();
        // The held answer keeps the request in flight until release, so the second call arrives
        // while it runs.
        HeldAnswer held(ok("16.03"));
        TlsTestServer& server = serve(held.responder());
        prefs->GETversion(c.first);
        const hdi::core::InternetGET* inFlight = prefs->versionRequest;
        ASSERT_TRUE(server.waitFor([&] { return server.requests().size() == 1; }));
        // The second call starts nothing and keeps the same request, but a user flag from either
        // call survives.
        prefs->GETversion(c.second);
        EXPECT_EQ(prefs->versionRequest, inFlight);
        EXPECT_EQ(prefs->userInitiated, c.countsAsUsers);

        // Only a user-initiated check expects the dialog, which Not Now closes. An automatic one
        // expects no dialog and leaves the due date at today rather than next week.
        if (c.countsAsUsers) whenDialogShows({UiAction::click(host::WidgetQuery::index(kNotNow))});
        held.release();
        ASSERT_TRUE(settle());
        EXPECT_EQ(dialogShowings(), c.countsAsUsers ? 1 : 0);
        EXPECT_EQ(prefs->nextCheckDate, c.countsAsUsers ? kNextWeek : kToday);
        EXPECT_EQ(server.connections(), 1);
        EXPECT_EQ(queue().pending(), 0u);
        EXPECT_FALSE(prefs->userInitiated);
        // This is checked without pumping, since the worker must finish on its own.
        EXPECT_TRUE(waitWithoutPumping([] { return app().network().workersRunning() == 0; }));
    }
}

TEST_F(UpdateThreads, ACheckAskedForWhileTheDialogShowsRunsAfterItAndKeepsItsOwnFlag) {
    serve(ok("16.1"));
    freshStart();
    hdi::core::InternetGET* startedMeanwhile = nullptr;
    // By the time the dialog shows, the first request has delivered its answer, so this call
    // starts a new request that is flagged as the user's.
    whenDialogShows({UiAction::inspect([&] {
                         prefs->GETversion(true);
                         startedMeanwhile = prefs->versionRequest;
                     }),
                     UiAction::click(host::WidgetQuery::index(kNotNow))});
    prefs->GETversion(false);
    // This pumps only until the first dialog shows, so the second request is still outstanding
    // when it is examined.
    ASSERT_TRUE(app().mainThreadQueue().pumpUntil([&] { return dialogShowings() == 1; }, testing_support::patience));
    ASSERT_NE(startedMeanwhile, nullptr);
    EXPECT_EQ(prefs->versionRequest, startedMeanwhile);
    EXPECT_TRUE(prefs->userInitiated);

    whenDialogShows({UiAction::click(host::WidgetQuery::index(kNotNow))});
    // settle lets the second answer arrive and show the dialog again, and the user flag clears
    // once it is handled.
    ASSERT_TRUE(settle());
    EXPECT_EQ(dialogShowings(), 2);
    EXPECT_FALSE(prefs->userInitiated);
}

TEST_F(UpdateThreads, PreShutdownCancelsARequestInFlightAndItsAnswerNeverComes) {
    // Only the cancel can end the request within the test.
    net().setTimeouts(2 * testing_support::patience, 2 * testing_support::patience);
    TlsTestServer& server = serve([](const std::string&) { return TlsTestServer::Reply{"", true}; });
    freshStart().GETversion(true);
    ASSERT_TRUE(server.waitFor([&] { return server.requests().size() == 1; }));

    prefs->preShutdown();
    EXPECT_EQ(prefs->versionRequest, nullptr);
    EXPECT_EQ(net().workersRunning(), 0);  // the worker was joined
    EXPECT_TRUE(server.waitFor([&] { return server.closedByClient() == 1; }));
    const std::string saved = prefsText();

    // Pumping for 100 ms delivers nothing: no alert, no dialog, and the preferences file stays as
    // preShutdown saved it.
    EXPECT_FALSE(queue().pumpUntil([] { return !app().alerts().empty(); }, 100ms));
    EXPECT_EQ(dialogShowings(), 0);
    EXPECT_EQ(prefsText(), saved);
    EXPECT_TRUE(ui().failures().empty());
}

TEST_F(UpdateThreads, DeletingTheObjectWithARequestInFlightCancelsIt) {
    net().setTimeouts(2 * testing_support::patience, 2 * testing_support::patience);
    TlsTestServer& server = serve([](const std::string&) { return TlsTestServer::Reply{"", true}; });
    freshStart().GETversion(false);
    ASSERT_TRUE(server.waitFor([&] { return server.requests().size() == 1; }));
    // Destroying prefs must cancel the request and join its worker by itself, leaving nothing for
    // the main thread to run.
    prefs.reset();
    EXPECT_EQ(net().workersRunning(), 0);
    EXPECT_TRUE(server.waitFor([&] { return server.closedByClient() == 1; }));
    EXPECT_EQ(queue().pump(), 0u);
}

TEST_F(UpdateThreads, AnAnswerQueuedForADeletedObjectIsDroppedUnrun) {
    // Both ways of tearing down are run: through preShutdown and by deletion alone.
    for (const bool throughPreShutdown : {true, false}) {
        SCOPED_TRACE(throughPreShutdown ? "preShutdown, then deleted" : "deleted");
        freshStart();
        servers.clear();
        serve(ok("16.1"));
        prefs->GETversion(true);
        // The answer waits on the main thread, its worker waiting with it.
        ASSERT_TRUE(waitWithoutPumping([] { return app().mainThreadQueue().pending() == 1; }));
        if (throughPreShutdown) prefs->preShutdown();
        prefs.reset();
        // Deleting the object ended the waiting worker even though its answer is still queued.
        EXPECT_EQ(net().workersRunning(), 0);
        // The queued delivery finds its request gone and runs no callback on the deleted object.
        queue().pump();
        EXPECT_EQ(dialogShowings(), 0);
        EXPECT_TRUE(app().alerts().empty());
    }
}

}  // namespace
}  // namespace family_test
