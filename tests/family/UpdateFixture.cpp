/*
 * Support for the update-check tests: a checker for a dialog's widget list, a server answer held
 * back until released, and the UpdateTest fixture. SetUp names the plug-in, trusts the test
 * authority and sets the network timeouts. freshStart then builds a preferences object on an empty
 * product folder, serve starts loopback TLS servers and routes the update server name to them, and
 * settle pumps the main-thread queue until no request is in flight. TearDown checks that no
 * request worker outlives the preferences object.
 */
#include "UpdateFixture.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "vx/Product.h"

namespace family_test {

void expectWidgets(const host::UiWindow& dialog, const std::vector<ExpectedWidget>& expected) {
    const auto widgets = host::ui().widgetsOf(dialog);
    // ASSERT_EQ returns from the function on a count mismatch, so the loop below never indexes
    // past the end of widgets.
    ASSERT_EQ(widgets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedWidget& e = expected[i];
        // Every failure in this pass is labelled with the expected line, which pins it to one
        // widget.
        SCOPED_TRACE(e.line);
        EXPECT_EQ(host::Ui::describe(*widgets[i]), e.line);
        EXPECT_EQ(widgets[i]->frame, hdi::core::Rect(hdi::core::Point(e.x, e.y), hdi::core::Size(e.width, e.height)));
    }
}

// The state is shared by the HeldAnswer and every responder it hands out, so a responder still
// running on the server's side after the HeldAnswer is gone keeps a live mutex and flag.
struct HeldAnswer::State {
    std::string reply;
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
};

HeldAnswer::HeldAnswer(std::string reply) : state_(std::make_shared<State>()) { state_->reply = std::move(reply); }

// Releasing on destruction lets any waiting responder answer at once instead of sitting out the
// full patience.
HeldAnswer::~HeldAnswer() { release(); }

TlsTestServer::Responder HeldAnswer::responder() {
    return [state = state_](const std::string&) {
        std::unique_lock lock(state->mutex);
        // The predicate covers spurious wake-ups; when patience runs out the reply is sent anyway,
        // only late.
        state->released.wait_for(lock, testing_support::patience, [&] { return state->open; });
        return TlsTestServer::Reply{state->reply};
    };
}

void HeldAnswer::release() {
    {
        // open is set under the lock and the notify comes after it, so a responder checking the
        // predicate cannot miss the change.
        const std::lock_guard lock(state_->mutex);
        state_->open = true;
    }
    state_->released.notify_all();
}

void UpdateTest::SetUp() {
    PrefsTest::SetUp();
    // serve routes kUpdateServer, so this guards against the product pointing at a host name the
    // test set-up does not expect.
    ASSERT_EQ(std::string(vx::product::kUpdateServer), testing_support::familyUpdateHost);
    ui().setPluginName("RailwrightTools");
    net().setTrustedCertificate(testing_support::testCertificates().authorityPem);
    // A test that wants a limit to end its request sets a short one itself.
    net().setTimeouts(testing_support::answerLimit, testing_support::answerLimit);
}

void UpdateTest::TearDown() {
    // The preferences object goes first so the worker count reflects its destruction; the servers
    // are cleared only after that check.
    prefs.reset();
    EXPECT_EQ(net().workersRunning(), 0) << "a request's worker outlived the preferences object";
    servers.clear();
    PrefsTest::TearDown();
}

vx::vxBasePrefs& UpdateTest::freshStart() {
    // An earlier object gets its preShutdown before deletion, as the plug-in would give it.
    if (prefs) prefs->preShutdown();
    prefs.reset();
    // Removing the product folder makes the new object start with no preference file.
    std::filesystem::remove_all(productFolder());
    prefs = std::make_unique<vx::vxBasePrefs>();
    prefs->startup();
    prefs->__buildUpdateBox();
    // Clearing the alerts and the log leaves only what the test itself triggers afterwards.
    app().clearAlerts();
    ui().clearLog();
    return *prefs;
}

TlsTestServer& UpdateTest::serve(const std::string& response) {
    return serve([response](const std::string&) { return TlsTestServer::Reply{response}; });
}

TlsTestServer& UpdateTest::serve(TlsTestServer::Responder responder, const testing_support::Credential* identity,
                                 TlsTestServer::Mode mode) {
    const auto& certs = testing_support::testCertificates();
    servers.push_back(
        std::make_unique<TlsTestServer>(identity ? *identity : certs.familyUpdates, std::move(responder), mode));
    // A failed route is reported but the server is still returned.
    EXPECT_TRUE(net().setRoute(vx::product::kUpdateServer, "127.0.0.1", servers.back()->port()));
    return *servers.back();
}

bool UpdateTest::settle(std::chrono::milliseconds timeout) {
    return app().mainThreadQueue().pumpUntil([&] { return !prefs || prefs->versionRequest == nullptr; }, timeout);
}

int UpdateTest::dialogShowings(const std::string& title) {
    int count = 0;
    // The bool adds 1 for each log entry that is a dialog shown with exactly this title.
    for (const host::UiLogEntry& e : ui().log()) count += e.kind == host::UiLogEntry::DialogShown && e.text == title;
    return count;
}

std::string UpdateTest::fileKey(const std::string& key) const {
    const std::string text = prefsText();
    const std::string name = "\"" + key + "\":";
    const std::size_t at = text.find(name);
    if (at == std::string::npos) return "";
    const std::size_t begin = at + name.size();
    // For text holding "scale":0.25, followed by a newline this returns "0.25"; with no comma or
    // newline after the key, substr takes the rest of the text.
    return text.substr(begin, text.find_first_of(",\n", begin) - begin);
}

const host::UiWidget* UpdateTest::dialogWidget(int position) {
    const host::UiWindow* dialog = ui().findWindow(kUpdateDialog);
    // A missing dialog gives nullptr rather than a failed lookup.
    return dialog ? ui().findWidget(*dialog, host::WidgetQuery::index(position)) : nullptr;
}

}  // namespace family_test
