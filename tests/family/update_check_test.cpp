// The update check against a loopback HTTPS server: what goes out, how each answer and each
// failure is handled for an automatic check and for one the user asked for, and the schedule
// each leaves behind in the members and the preference file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpdateFixture.h"
#include "vx/Product.h"

namespace family_test {
namespace {

using namespace std::chrono_literals;
using host::UiAction;
using testing_support::answerLimit;
using testing_support::RefusingPort;
using testing_support::testCertificates;

// Adds checks for the two schedules a check can leave. A check that shows no dialog leaves the
// start-up values untouched. A check whose dialog is closed with "Not Now" moves the due date one
// week ahead.
class UpdateCheck : public UpdateTest {
protected:
    // The schedule of a check that showed nothing, and of one whose dialog was closed.
    void expectUnchangedSchedule() {
        EXPECT_EQ(prefs->nextCheckDate, kToday);
        EXPECT_TRUE(prefs->checkDue);
        EXPECT_EQ(fileKey("vCheckDue"), "\"" + std::string(kToday) + "\"");
        // A count of 1 means no save followed the start-up's save.
        EXPECT_EQ(fileKey("SaveCount"), "1");  // the start-up's save alone
    }
    void expectScheduledAWeekAhead() {
        EXPECT_EQ(prefs->nextCheckDate, kNextWeek);
        EXPECT_FALSE(prefs->checkDue);
        EXPECT_EQ(fileKey("vCheckDue"), "\"" + std::string(kNextWeek) + "\"");
        EXPECT_EQ(fileKey("vCheckFreq"), "7");
        EXPECT_EQ(fileKey("autoVCheck"), "true");
        // Start-up; "Not Now" schedules and saves, then saves again; the closing of the dialog
        // schedules once more and saves.
        EXPECT_EQ(fileKey("SaveCount"), "4");
    }
};

// The request line must hold the product code alone, with no other query parameters or headers;
// versionRequest stays set while the request runs and is cleared once it finishes.
TEST_F(UpdateCheck, AsksTheFamilysUpdateServerForTheProductCodeWithNothingAdded) {
    TlsTestServer& server = serve(ok("16.03"));
    freshStart().GETversion(false);
    ASSERT_NE(prefs->versionRequest, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "GET /check/currentversion.php?p=RWTL HTTP/1.1\r\nHost: updates.ondrel.example\r\n\r\n");
    EXPECT_EQ(prefs->versionRequest, nullptr);
}

// How each case reaches the update server: a normal answer, a stall at one of two stages, a
// refused port, a certificate that fails one of two ways, or no route at all.
enum class Reach { Answer, StallAfterRequest, StallHandshake, Refused, Untrusted, OtherName, NoRoute };

// A dialogLine of "" means a user-asked check shows no dialog. An automatic check shows the dialog
// only when shownWhenAutomatic is set, so up-to-date answers appear only when the user asked.
struct AnswerCase {
    const char* name;
    Reach reach;
    std::string response;    // the whole HTTP response, when the server answers
    std::string dialogLine;  // the update dialog's line when a user-asked check shows it; "" none
    bool shownWhenAutomatic;
    std::string userAlert;  // the alert a user-asked check shows; "" none
};

std::vector<AnswerCase> answerCases() {
    const std::string html = "<html><head><title>Not Found</title></head><body>The page is not here.</body></html>";
    const std::string offline =
        "Unable to establish internet connection to check for Railwright Tools plugin update: "
        "The Internet appears to be offline.";
    // A body that does not parse as a version, or a non-200 status, yields kFailed, but only when
    // the user asked. A 503 whose body reads as newer still fails, so the status is judged before
    // the body. Transport failures, oversized bodies and redirects show nothing, even when asked.
    // Only a missing route gives the offline alert.
    return {
        {"a newer version", Reach::Answer, ok("16.1"), newerLine("16.1"), true, ""},
        {"a newer version after blanks, with words after it", Reach::Answer, ok(" \t16.2 beta\n"),
         newerLine(" 16.2 beta"), true, ""},
        {"this version", Reach::Answer, ok("16.03"), kUpToDate, false, ""},
        {"an older version", Reach::Answer, ok("15.9"), kUpToDate, false, ""},
        {"one character, although a number", Reach::Answer, ok("9"), "", false, kFailed},
        {"an empty body", Reach::Answer, ok(""), "", false, kFailed},
        {"an HTML page", Reach::Answer, TlsTestServer::response(200, "OK", html, "Content-Type: text/html\r\n"), "",
         false, kFailed},
        {"a word", Reach::Answer, ok("inf"), "", false, kFailed},
        {"a 503", Reach::Answer, TlsTestServer::response(503, "Service Unavailable", "busy"), "", false, kFailed},
        {"a 503 whose body reads as newer", Reach::Answer, TlsTestServer::response(503, "Service Unavailable", "17.0"),
         "", false, kFailed},
        {"a 404 page with a number", Reach::Answer, TlsTestServer::response(404, "Not Found", "404 not found"), "",
         false, kFailed},
        {"an oversized body", Reach::Answer, ok("17.0" + std::string(64 * 1024, ' ')), "", false, ""},
        {"a redirect", Reach::Answer,
         TlsTestServer::response(302, "Found", "17.0", "Location: https://updates.ondrel.example/new\r\n"), "", false,
         ""},
        {"a server that never answers", Reach::StallAfterRequest, "", "", false, ""},
        {"a server that never begins TLS", Reach::StallHandshake, "", "", false, ""},
        {"a refused connection", Reach::Refused, "", "", false, ""},
        {"a certificate nobody trusts", Reach::Untrusted, ok("17.0"), "", false, ""},
        {"a certificate for another name", Reach::OtherName, ok("17.0"), "", false, ""},
        {"no route: offline", Reach::NoRoute, "", "", false, offline},
    };
}

TEST_F(UpdateCheck, EachAnswerAndFailureIsHandledForAnAutomaticAndAUserCheck) {
    const auto& certs = testCertificates();
    for (const AnswerCase& c : answerCases()) {
        for (const bool userAsked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (userAsked ? ", asked by the user" : ", automatic"));
            // Every pass resets the servers, the route, the trust anchor and the timeouts. An
            // earlier case may have changed any of them: Untrusted clears the certificate and the
            // stall cases shorten the timeouts.
            freshStart();
            servers.clear();
            net().removeRoute(vx::product::kUpdateServer);
            net().setTrustedCertificate(certs.authorityPem);
            net().setTimeouts(answerLimit, answerLimit);
            std::unique_ptr<RefusingPort> refusing;
            // The server replies with the case's whole response to any request.
            const auto answering = [&](const std::string&) { return TlsTestServer::Reply{c.response}; };
            switch (c.reach) {
                case Reach::Answer: serve(answering); break;
                case Reach::StallAfterRequest:
                    // A short answer timeout lets the stalled server's check end quickly.
                    net().setTimeouts(answerLimit, 300ms);
                    serve([](const std::string&) { return TlsTestServer::Reply{"", true}; });
                    break;
                case Reach::StallHandshake:
                    // Here the handshake timeout is the one cut short, because the server never
                    // starts TLS.
                    net().setTimeouts(150ms, answerLimit);
                    serve(nullptr, nullptr, TlsTestServer::Mode::StallHandshake);
                    break;
                case Reach::Refused:
                    refusing = std::make_unique<RefusingPort>();
                    ASSERT_TRUE(net().setRoute(vx::product::kUpdateServer, "127.0.0.1", refusing->port()));
                    break;
                case Reach::Untrusted:
                    net().setTrustedCertificate("");
                    serve(answering);
                    break;
                case Reach::OtherName: serve(answering, &certs.otherName); break;
                // After removeRoute the server's name has no route, which the check reports as
                // offline.
                case Reach::NoRoute: break;
            }
            // For example, "this version" shows kUpToDate when asked but nothing when automatic.
            const bool shown = userAsked ? !c.dialogLine.empty() : c.shownWhenAutomatic;
            std::string lineShown;
            if (shown)
                whenDialogShows({UiAction::inspect([&] { lineShown = dialogWidget(kLabel)->text; }),
                                 UiAction::click(host::WidgetQuery::index(kNotNow))});

            prefs->GETversion(userAsked);
            ASSERT_TRUE(settle());

            EXPECT_EQ(dialogShowings(), shown ? 1 : 0);
            if (shown) {
                EXPECT_EQ(lineShown, c.dialogLine);
            }
            const std::string alert = userAsked ? c.userAlert : "";
            EXPECT_EQ(alertTexts(), alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{alert});
            // A shown dialog schedules the next check a week ahead; every other outcome leaves the
            // schedule due as it was.
            if (shown) expectScheduledAWeekAhead();
            else expectUnchangedSchedule();
            // userInitiated is cleared after every outcome, so a later automatic check is not
            // taken as user-asked.
            EXPECT_FALSE(prefs->userInitiated);
            EXPECT_TRUE(ui().failures().empty()) << ui().failures().front();
            // No server receives a second request, so neither a redirect nor a retry was followed.
            for (const auto& server : servers) EXPECT_LE(server->requests().size(), 1u);  // nothing followed
        }
    }
}

struct ShownCase {
    const char* name;
    std::string body;   // the answer, a newer version
    std::string shown;  // what the dialog's line holds in its place
};

// Repeats text count times; for a multi-byte character this gives count characters but more bytes.
std::string times(std::size_t count, const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

// The words after the number stay; what a label cannot show as one line of text does not.
TEST_F(UpdateCheck, TheNewerAnswerIsShownAsTextOfOneLine) {
    // The line keeps at most 200 characters: "17.0 " plus 195 more. Characters are counted, not
    // bytes, so a multi-byte character is never split. Controls, line and paragraph separators,
    // direction overrides and bytes that are not UTF-8 are dropped before the count, and blanks at
    // the end are trimmed after the cut. So 300 spaces before "beta" leave just "17.0".
    const std::vector<ShownCase> cases = {
        {"a plain number", "17.0", "17.0"},
        {"a NUL and more after it", std::string("17.0\0<more>", 11), "17.0<more>"},
        {"a line end of CR LF", "17.0.0\r\n", "17.0.0"},
        {"a tab and an escape sequence inside", "17.0\tbeta \x1b[31mred", "17.0beta [31mred"},
        {"delete and a C1 control", std::string("17.0\x7f \xc2\x9b") + "31m", "17.0 31m"},
        {"line and paragraph separators", std::string("17.0\xe2\x80\xa8") + "beta\xe2\x80\xa9", "17.0beta"},
        {"a right-to-left override", std::string("17.0 \xe2\x80\xae") + "ateb", "17.0 ateb"},
        {"blanks and a no-break space at the end", "17.0 beta \xc2\xa0 \t\n", "17.0 beta"},
        {"bytes that are not UTF-8", std::string("17.0 \xff\xfe") + "beta \xc0\xaf\xed\xa0\x80\xe2\x82", "17.0 beta"},
        {"UTF-8 kept", "17.0 \xc3\xa9t\xc3\xa9 \xf0\x9f\x9a\x82", "17.0 \xc3\xa9t\xc3\xa9 \xf0\x9f\x9a\x82"},
        {"a tail of 1,000 characters", "17.0 " + std::string(1000, 'x'), "17.0 " + std::string(195, 'x')},
        {"two-byte characters across the cut", "17.0 " + times(300, "\xc3\xa9"), "17.0 " + times(195, "\xc3\xa9")},
        {"four-byte characters across the cut", "17.0 " + times(300, "\xf0\x9f\x9a\x82"),
         "17.0 " + times(195, "\xf0\x9f\x9a\x82")},
        {"blanks before the cut", "17.0" + std::string(300, ' ') + "beta", "17.0"},
        {"dropped characters do not count", "17.0" + std::string(300, '\r') + " beta", "17.0 beta"},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        servers.clear();
        serve(ok(c.body));
        std::string lineShown;
        whenDialogShows({UiAction::inspect([&] { lineShown = dialogWidget(kLabel)->text; }),
                         UiAction::click(host::WidgetQuery::index(kNotNow))});
        prefs->GETversion(false);
        ASSERT_TRUE(settle());
        EXPECT_EQ(dialogShowings(), 1);
        EXPECT_EQ(lineShown, newerLine(c.shown));
    }
    // UI failures are checked once, after all cases, since every case runs on the same UI.
    EXPECT_TRUE(ui().failures().empty()) << ui().failures().front();
}

TEST_F(UpdateCheck, PostStartupChecksOnlyWhenOnAndDueAndTheScheduleHoldsAcrossStarts) {
    TlsTestServer& server = serve(ok("16.03"));
    // Saves the previous run with preShutdown, as a real shutdown would, then starts a new base on
    // the same file and reports whether postStartup began a request.
    const auto startAgain = [&] {
        if (prefs) prefs->preShutdown();
        prefs = std::make_unique<vx::vxBasePrefs>();
        prefs->startup();
        prefs->postStartup();
        const bool started = prefs->versionRequest != nullptr;
        EXPECT_TRUE(settle());
        return started;
    };
    freshStart();
    // The base from freshStart is dropped without preShutdown, so the first startAgain begins from
    // the file as start-up left it.
    prefs.reset();
    // Nothing newer, automatic: nothing shown and nothing rescheduled, so due again next start.
    EXPECT_TRUE(startAgain());
    EXPECT_TRUE(startAgain());
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(dialogShowings(), 0);

    // A newer version shown and closed: not due until seven days on.
    servers.clear();
    TlsTestServer& newer = serve(ok("16.1"));
    whenDialogShows({UiAction::click(host::WidgetQuery::index(kNotNow))});
    EXPECT_TRUE(startAgain());
    EXPECT_EQ(dialogShowings(), 1);
    // The fixed clock's date 2024-03-07 plus the frequency of 7 days gives 2024-03-14.
    EXPECT_EQ(fileKey("vCheckDue"), "\"2024-03-14\"");
    EXPECT_FALSE(startAgain());
    using namespace std::chrono;
    app().setClock(sys_days{year{2024} / March / 13} + hours(23));
    // At 23:00 on the 13th the due date has not yet come, so no check is made.
    EXPECT_FALSE(startAgain());
    app().setClock(sys_days{year{2024} / March / 14});
    whenDialogShows({UiAction::click(host::WidgetQuery::index(kNotNow))});
    // On the due date itself the check runs again, and closing the dialog moves the due date to
    // the 21st.
    EXPECT_TRUE(startAgain());
    EXPECT_EQ(newer.requests().size(), 2u);
    EXPECT_EQ(fileKey("vCheckDue"), "\"2024-03-21\"");
}

TEST_F(UpdateCheck, ADueCheckIsNotMadeWithAutomaticChecksOff) {
    TlsTestServer& server = serve(ok("16.1"));
    freshStart();
    prefs->autoCheck = false;
    // Saved now so that the new base reads automatic checks as off, while the date stays due.
    prefs->writePrefs();
    prefs = std::make_unique<vx::vxBasePrefs>();
    prefs->startup();
    ASSERT_TRUE(prefs->checkDue);
    ASSERT_FALSE(prefs->autoCheck);
    prefs->postStartup();
    EXPECT_EQ(prefs->versionRequest, nullptr);
    // The dialog is built all the same, for a check the user asks for.
    EXPECT_NE(ui().findWindow(kUpdateDialog), nullptr);
    EXPECT_EQ(server.connections(), 0);
}

// Before the due date is set, the frequency is clamped to 1–90 days. From 2024-03-07: 0 and -5
// give 1 day (2024-03-08), and 500 and 90 give 90 days (2024-06-05).
TEST_F(UpdateCheck, AStoredFrequencyOutsideTheBoundsIsClampedWhenTheNextCheckIsScheduled) {
    serve(ok("16.1"));
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "2024-03-08"}, {-5, "2024-03-08"}, {500, "2024-06-05"}, {90, "2024-06-05"}};
    for (const auto& [stored, due] : cases) {
        SCOPED_TRACE(stored);
        freshStart();
        prefs->checkFrequency = stored;
        prefs->incrementVersCheck();
        EXPECT_EQ(prefs->nextCheckDate, due);
        EXPECT_FALSE(prefs->checkDue);
        EXPECT_EQ(fileKey("vCheckDue"), "\"" + due + "\"");
        // The file holds whatever frequency the member holds after scheduling, whether or not the
        // member itself was clamped.
        EXPECT_EQ(fileKey("vCheckFreq"), std::to_string(prefs->checkFrequency));
        // Two saves: the start-up's and the one incrementVersCheck makes.
        EXPECT_EQ(fileKey("SaveCount"), "2");
    }
}

}  // namespace
}  // namespace family_test
