// Failed saves of the preference file as the player shows them: the plug-in's alert once per
// reason, and a line whose own action was the save reported as not done; the saves of start-up
// and quit only say it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "PlayerFixture.h"

namespace player_test {
namespace {

struct SaveCase {
    const char* name;
    const char* prefs;    // the preference file, made read-only before the run
    const char* session;  // its lines
    int failingLine;      // the line reported as not done, 0 for none
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class FailedPrefsSave : public PlayerTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(FailedPrefsSave, IsSaidOnceAndFailsOnlyTheLineThatAskedForIt) {
    const SaveCase& c = GetParam();
    std::filesystem::create_directories(prefsFile().parent_path());
    testing_support::writeFile(prefsFile(), c.prefs);
    // Read-only: refused, even for root.
    std::filesystem::permissions(prefsFile(), std::filesystem::perms::owner_read);
    const auto session = writeSession("s.session", c.session);

    const Played p = playSessions({session});
    const std::string file = prefsFile().string();
    const std::string told =
        "error: Railwright Tools cannot save the preference file " + file + ": the file is write-protected";
    const auto lines = p.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), told), 1) << p.out;
    if (std::string(c.session).find("respond Update") != std::string::npos) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "dialog dismissed: Update Railwright Tools"), 1) << p.out;
    }
    if (c.failingLine == 0) {
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.err, "");
    } else {
        EXPECT_EQ(p.status, 1);
        EXPECT_EQ(p.err, session.string() + ":" + std::to_string(c.failingLine) + ": cannot write " + file +
                             ": the file is write-protected\n");
    }
    EXPECT_EQ(testing_support::readFile(prefsFile()), c.prefs);
}

INSTANTIATE_TEST_SUITE_P(
    Player, FailedPrefsSave,
    testing::Values(SaveCase{"StartUpAndQuit", "{\"Prefs\":{\"autoVCheck\":false}}", "new Plan\n", 0},
                    SaveCase{"SaveAsPluginDefaults", "{\"Prefs\":{\"autoVCheck\":false}}", "new Plan\nflyout 3\n", 2},
                    // The user's own check: the dialog's buttons save during the menu line.
                    SaveCase{"UpdateDialogOfTheUsersCheck", "{\"Prefs\":{\"autoVCheck\":false}}",
                             "clock 2024-03-07 10:00\n"
                             "server answer 16.1\n"
                             "new Plan\n"
                             "respond About Railwright Tools: click Check for updates\n"
                             "respond Update Railwright Tools: click Not Now\n"
                             "menu About Ondrel Plugins > Railwright Tools...\n",
                             6},
                    // The automatic check answers during start-up, which no line of the session is.
                    SaveCase{"UpdateDialogOfTheCheckAtStartUp", "{\"Prefs\":{\"vCheckDue\":\"2024-03-01\"}}",
                             "clock 2024-03-07 10:00\n"
                             "server answer 16.1\n"
                             "respond Update Railwright Tools: click Get Update\n"
                             "new Plan\n",
                             0}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Where no folder can be made, the plug-in and the host each say once at start-up that they keep
// nothing; the run then tries no save of its settings, so no line fails for one.
TEST_F(PlayerTest, ARunThatCanKeepNothingSaysSoOnceAtStartUp) {
    testing_support::writeFile(prefsRoot(), "a file where the folder belongs");
    const Played p = playSessions({writeSession("s.session", "constrain 15\nnew Plan\nflyout 3\n")});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.err, "");
    const std::string root = prefsRoot().string();
    const std::vector<std::string> said{
        "error: Railwright Headless Host cannot save its preference file " + root +
            "/Railwright Headless Host/Host Preferences.json: Not a directory",
        "error: Railwright Tools cannot make the folder " + root + "/Ondrel" + ", so its settings will not be kept.",
    };
    std::vector<std::string> errors;
    for (const std::string& line : p.lines())
        if (line.rfind("error: ", 0) == 0) errors.push_back(line);
    EXPECT_EQ(errors, said) << p.out;
}

}  // namespace
}  // namespace player_test
