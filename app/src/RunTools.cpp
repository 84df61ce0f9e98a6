// The verbs of the tools: choosing one, the mouse, the keys held and pressed, and the host's
// diameter commands.
#include "Run.h"
#include "hdi/core/Dispatcher.h"
#include "host/Application.h"
#include "host/Plugins.h"

namespace player {

namespace {

std::string toolTitle(const std::string& word) {
    std::string title = word;
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    return title + " Tool";
}

hdi::core::VirtualKey virtualKey(const std::string& word) {
    using namespace hdi::core;
    if (word == "4") return Digit4VirtualKey;
    if (word == "5") return Digit5VirtualKey;
    if (word == "6") return Digit6VirtualKey;
    if (word == "8") return Digit8VirtualKey;
    if (word == "left") return LeftArrowVirtualKey;
    if (word == "right") return RightArrowVirtualKey;
    if (word == "up") return UpArrowVirtualKey;
    return DownArrowVirtualKey;
}

}  // namespace

void Player::Run::tool(const Action& a) {
    requireMouseUp("choose a tool");
    const std::string title = toolTitle(a.word);
    if (!app().plugins().findTool(title)) throw Failure{"the host has no tool \"" + title + "\""};
    if (!app().plugins().selectTool(title)) throw Failure{"the host did not select \"" + title + "\""};
}

void Player::Run::mouse(const Action& a) {
    host::Plugins& p = app().plugins();
    const hdi::core::ArtboardPoint& at = a.points.front();
    const bool down = p.mouseIsDown();
    const auto sentToTool = [&](bool sent) {
        if (sent) return;
        if (!app().currentDocument()) throw Failure{"no document is open"};
        if (!p.currentTool()) throw Failure{"no tool of the plug-in is chosen"};
        throw Failure{"the host sent the event to no tool"};
    };
    switch (a.verb) {
        case Verb::Move:
            if (down) throw Failure{"the mouse is down: use drag"};
            sentToTool(p.track(at, a.keys));
            break;
        case Verb::Down:
            if (down) throw Failure{"the mouse is already down"};
            sentToTool(p.mouseDown(at, a.keys));
            break;
        case Verb::Drag:
            if (!down) throw Failure{"the mouse is not down: a drag begins with down"};
            sentToTool(p.drag(at, a.keys));
            break;
        default:
            if (!down) throw Failure{"the mouse is not down"};
            sentToTool(p.mouseUp(at, a.keys));
            break;
    }
}

void Player::Run::key(const Action& a) {
    // A key no monitor watches reaches no plug-in; the host handles it as its own.
    app().plugins().keyPress(virtualKey(a.word));
}

void Player::Run::diameter(const Action& a) {
    // The host sends its diameter commands only to a tool that takes them.
    if (a.word == "+") app().plugins().increaseDiameter();
    else app().plugins().decreaseDiameter();
}

}  // namespace player
