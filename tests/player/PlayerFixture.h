// The player run as the command line runs it, in this process: sessions from tests/player/sessions
// or written by the test, the plans into a temporary folder, the preferences in another, and what
// it printed and answered.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace player_test {

struct Played {
    int status = -1;
    std::string out;  // standard output, with the output folder written OUT
    std::string err;  // standard error, likewise
    std::vector<std::string> lines() const;
};

class PlayerTest : public ::testing::Test {
protected:
    void TearDown() override;

    // railwright-play ARGS with the real plug-in's hooks.
    Played play(const std::vector<std::string>& args);
    // The sessions with -o OUT and --prefs-root PREFS, and the extra arguments.
    Played playSessions(const std::vector<std::filesystem::path>& sessions, std::vector<std::string> extra = {});
    // A session written into the temporary folder under the name.
    std::filesystem::path writeSession(const std::string& name, const std::string& text) const;
    // A session of tests/player/sessions.
    static std::filesystem::path storedSession(const std::string& name);
    // What the test expects the session to print: tests/player/sessions/NAME.out.
    static std::string expectedOutput(const std::string& name);

    std::filesystem::path outDir() const { return tmp / "out"; }
    std::filesystem::path prefsRoot() const { return tmp / "prefs"; }
    std::filesystem::path prefsFile() const { return prefsRoot() / "Ondrel" / "Railwright Tools 16" / "Preferences"; }

    testing_support::TempDir tmp;
};

// Every occurrence of what replaced by with.
std::string replaceAll(std::string text, const std::string& what, const std::string& with);

}  // namespace player_test
