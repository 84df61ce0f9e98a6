// railwright-play: the Railwright Tools plug-in in the headless host, driven by sessions.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "hdi/core/Plugin.h"
#include "player/Player.h"

int main(int argc, char** argv) {
    // So that a write past the user's file-size limit fails like one on a full disk: the save
    // that made it says so and removes its temporary file, instead of the signal ending the
    // player half-way with the file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // The player's own lines go to the terminal's stream; the plug-in's writes to std::cout are
    // captured and printed through it, each with its kind.
    std::ostream out(std::cout.rdbuf());
    const std::vector<std::string> args(argv + 1, argv + argc);
    return player::play(args, {&hdi::core::pluginSetup, &hdi::core::pluginDestroy}, out, std::cerr);
}
