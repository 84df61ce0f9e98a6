/*
 * Runs the player in this process with the real plug-in's setup and destroy hooks, capturing
 * standard output and error with the output folder replaced by OUT. playSessions builds the
 * command line for play. writeSession and storedSession give the session files, and TearDown
 * resets the host application between tests.
 */
#include "PlayerFixture.h"

#include <sstream>

#include "hdi/core/Plugin.h"
#include "host/Application.h"
#include "player/Player.h"

namespace player_test {

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    // An empty pattern would match at every position and never end the loop.
    if (what.empty()) return text;
    // The search resumes after the inserted text, so replacing "a" with "aa" in "a" gives "aa"
    // once instead of looping.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::vector<std::string> Played::lines() const {
    std::vector<std::string> out;
    std::istringstream in(this->out);
    // A final newline yields no empty last line.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void PlayerTest::TearDown() { host::Application::instance().reset(); }

Played PlayerTest::play(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Played p;
    p.status = player::play(args, {&hdi::core::pluginSetup, &hdi::core::pluginDestroy}, out, err);
    p.out = replaceAll(out.str(), outDir().string(), "OUT");
    p.err = replaceAll(err.str(), outDir().string(), "OUT");
    return p;
}

Played PlayerTest::playSessions(const std::vector<std::filesystem::path>& sessions, std::vector<std::string> extra) {
    std::vector<std::string> args;
    for (const auto& s : sessions) args.push_back(s.string());
    // The empty values are filled below: after two sessions, index 3 takes the output folder and 5
    // the preferences root.
    for (const char* a : {"-o", "", "--prefs-root", ""}) args.emplace_back(a);
    args[sessions.size() + 1] = outDir().string();
    args[sessions.size() + 3] = prefsRoot().string();
    args.insert(args.end(), extra.begin(), extra.end());
    return play(args);
}

std::filesystem::path PlayerTest::writeSession(const std::string& name, const std::string& text) const {
    const auto file = tmp / name;
    testing_support::writeFile(file, text);
    return file;
}

std::filesystem::path PlayerTest::storedSession(const std::string& name) {
    return std::filesystem::path(RW_SOURCE_DIR) / "tests" / "player" / "sessions" / (name + ".session");
}

std::string PlayerTest::expectedOutput(const std::string& name) {
    return testing_support::readFile(std::filesystem::path(RW_SOURCE_DIR) / "tests" / "player" / "sessions" /
                                     (name + ".out"));
}

}  // namespace player_test
