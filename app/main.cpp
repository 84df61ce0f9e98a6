// railwright-play: the Railwright Tools plug-in in the headless host, driven by sessions.
#include <iostream>
#include <string>
#include <vector>

#include "hdi/core/Plugin.h"
#include "player/Player.h"

int main(int argc, char** argv) {
    // The player's own lines go to the terminal's stream; the plug-in's writes to std::cout are
    // captured and printed through it, each with its kind.
    std::ostream out(std::cout.rdbuf());
    const std::vector<std::string> args(argv + 1, argv + argc);
    return player::play(args, {&hdi::core::pluginSetup, &hdi::core::pluginDestroy}, out, std::cerr);
}
