// The player: loads a plug-in into the headless host through its set-up hooks as a host would,
// starts it up, replays a session as the user's actions, shuts it down, and writes the plan. What
// the plug-in shows the user (alerts, beeps, dialogs, menus, opened addresses) and what it writes to
// standard output is printed in order, one line each, prefixed by its kind.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Document.h"
#include "host/Plugins.h"
#include "player/Session.h"

namespace player {

struct Options {
    // Where the plans go and what relative paths in a session are relative to.
    std::filesystem::path outDir = ".";
    // The user's preferences folder; the host's own when not given.
    std::optional<std::filesystem::path> prefsRoot;
    // A document opened and made current before the first line of each session: the document
    // file read once, before any session runs. Each session opens a copy of its own, but for the
    // last of runAll's, which opens the document itself.
    std::unique_ptr<host::Document> openDocument;
};

class Player {
public:
    // out receives the printed lines, err the session's errors ("FILE:LINE: what is wrong").
    Player(host::PluginHooks hooks, Options options, std::ostream& out, std::ostream& err);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One run of the host: start-up, the session's lines, shut-down; then the plan of the current
    // document as DIR/STEM.svg and DIR/STEM.json (STEM the session file's). False when a line could
    // not be done; the run then stops there, but the plug-in still shuts down and the plan is
    // still written.
    bool run(const Session& session);
    // Each session in turn, a run of the host of its own as run gives it; true when every one ran.
    bool runAll(const std::vector<Session>& sessions);

private:
    class Run;
    host::PluginHooks hooks_;
    Options options_;
    std::ostream& out_;
    std::ostream& err_;
};

// The command line: railwright-play SESSION... [-o DIR] [--prefs-root DIR] [--open DOC.json].
// Answers the exit status: 0 when every session ran, 1 when a session line was bad or could not
// be done, 2 for bad usage.
int play(const std::vector<std::string>& args, host::PluginHooks hooks, std::ostream& out, std::ostream& err);

}  // namespace player
