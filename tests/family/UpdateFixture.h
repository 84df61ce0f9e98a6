// The update check driven as the plug-in object drives it, against a loopback HTTPS server that
// the host routes the family's update server name to: a fixed clock (2024-03-07), a preferences
// object started on a fresh preference file, and its update dialog built.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Patience.h"
#include "PrefsFixture.h"
#include "TestCertificates.h"
#include "TlsTestServer.h"
#include "host/Ui.h"
#include "vx/vxBasePrefs.h"

namespace family_test {

using testing_support::TlsTestServer;

inline constexpr const char* kUpdateDialog = "Update Railwright Tools";
inline constexpr const char* kNextWeek = "2024-03-14";
// The widgets of the update dialog in the order they are added.
inline constexpr int kLabel = 0, kCheckBox = 1, kField = 2, kNotNow = 4, kGetUpdate = 5;

inline const std::string kUpToDate = "Your Railwright Tools plugin is up to date.";
inline const std::string kFailed =
    "Software update check for Railwright Tools plugin failed. Please check www.ondrel.example web site for a "
    "product update, then contact support@ondrel.example if this problem persists.";
inline const std::string kRecommended =
    "Update checks to this version of Railwright Tools are recommended at least every 7 days.";
inline std::string newerLine(const std::string& answer) {
    return "An update to version " + answer + " for Railwright Tools plugin is available.";
}

// A whole HTTP response "200 OK" with the body.
inline std::string ok(const std::string& body) { return TlsTestServer::response(200, "OK", body); }

// A widget of a dialog as Ui::describe writes it, and its frame: (x, y, width, height).
struct ExpectedWidget {
    std::string line;
    double x, y, width, height;
};
// The dialog's widgets, in the order they were added, are exactly these.
void expectWidgets(const host::UiWindow& dialog, const std::vector<ExpectedWidget>& expected);

// A server whose answer waits until the test releases it (bounded, so a failing test never hangs).
class HeldAnswer {
public:
    explicit HeldAnswer(std::string reply);
    ~HeldAnswer();
    TlsTestServer::Responder responder();
    void release();

private:
    struct State;
    std::shared_ptr<State> state_;
};

class UpdateTest : public testing_support::PrefsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static host::Ui& ui() { return app().ui(); }
    static host::Network& net() { return app().network(); }

    // A preferences object started on a fresh file (its welcome and the UI log cleared), with
    // its update dialog built. Any earlier one is deleted first.
    vx::vxBasePrefs& freshStart();
    // A server with the family update server's certificate, routed to, answering every request
    // with the whole HTTP response.
    TlsTestServer& serve(const std::string& response);
    TlsTestServer& serve(TlsTestServer::Responder responder, const testing_support::Credential* identity = nullptr,
                         TlsTestServer::Mode mode = TlsTestServer::Mode::Serve);

    // Pumps the main-thread queue until the check in flight has been answered (bounded).
    bool settle(std::chrono::milliseconds timeout = testing_support::patience);
    // What the user does the next time the update dialog shows.
    static void whenDialogShows(std::vector<host::UiAction> script) {
        ui().respondToDialog(kUpdateDialog, std::move(script));
    }
    // How often the update dialog was shown, the alerts' texts, and a key as the file holds it.
    static int dialogShowings(const std::string& title = kUpdateDialog);
    std::string fileKey(const std::string& key) const;
    static const host::UiWidget* dialogWidget(int position);

    std::unique_ptr<vx::vxBasePrefs> prefs;
    std::vector<std::unique_ptr<TlsTestServer>> servers;
};

}  // namespace family_test
