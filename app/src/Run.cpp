#include "Run.h"

#include <chrono>
#include <functional>
#include <iostream>

#include "hdi/core/Plugin.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Quote.h"
#include "host/Svg.h"
#include "host/Ui.h"
#include "loopback/TlsServer.h"

namespace player {

namespace {
// The plug-in's bundle as the host finds it.
constexpr const char* kBundleName = "RailwrightTools";
// A web request ends within the host's limits; this only keeps a fault from hanging the player.
constexpr std::chrono::seconds kSettleLimit{60};
}  // namespace

Player::Player(host::PluginHooks hooks, Options options, std::ostream& out, std::ostream& err)
    : hooks_(hooks), options_(std::move(options)), out_(out), err_(err) {}

Player::~Player() = default;

bool Player::run(const Session& session) { return Run(*this, session, false).go(); }

bool Player::runAll(const std::vector<Session>& sessions) {
    bool ok = true;
    for (std::size_t i = 0; i < sessions.size(); ++i) ok = Run(*this, sessions[i], i + 1 == sessions.size()).go() && ok;
    return ok;
}

Player::Run::Run(Player& player, const Session& session, bool takesOpenDocument)
    : player_(player), session_(session), output_(player.out_), takesOpenDocument_(takesOpenDocument) {}

Player::Run::~Run() {
    // Whatever happened, the host is left as it was found: no plug-in, no documents, no listener.
    capture_.reset();
    app().reset();
}

host::Application& Player::Run::app() { return host::Application::instance(); }

void Player::Run::report(int line, const std::string& what) {
    output_.beforeEachLine();
    // Whatever the message carries, nothing in it acts on the terminal.
    player_.err_ << host::printable(sessionErrorText(session_.file, line, what)) << std::endl;
}

bool Player::Run::go() {
    host::Application& a = app();
    if (player_.options_.prefsRoot) a.setPreferencesRoot(*player_.options_.prefsRoot);
    a.useSystemClock();
    a.reset();
    a.ui().setLogListener([this](const host::UiLogEntry& e) { output_.uiEntry(e); });
    capture_ = std::make_unique<LineCapture>(std::cout, [this](const std::string& l) { output_.line("stdout", l); });
    output_.beforeEachLine = [this] {
        if (capture_) capture_->flushPartial();
    };

    bool ok = true;
    // A step that cannot be done is the session's error at that line, and the last step taken.
    const auto attempt = [&](int line, const std::function<void()>& step) {
        if (!ok) return;
        try {
            step();
        } catch (const Failure& f) {
            report(line, f.what);
            ok = false;
        } catch (const std::exception& e) {
            // Such a message may hold a file's name as the session wrote it.
            report(line, host::escaped(e.what()));
            ok = false;
        }
    };
    const auto& actions = session_.actions;
    const auto lineOf = [&](const Action& action) {
        attempt(action.line, [&] {
            a.appInfo().failedPrefsSaves.clear();
            perform(action);
            settleAndCheck("");
            checkPrefsSaves();
        });
    };

    // The host's and the machine's settings at the top of the session are in place before the
    // plug-in starts, as on a machine set up before the host is launched.
    std::size_t next = 0;
    for (; next < actions.size() && setsUpHost(actions[next].verb); ++next) lineOf(actions[next]);
    const int startLine = next < actions.size() ? actions[next].line : (actions.empty() ? 1 : actions.back().line);
    attempt(startLine, [&] {
        startUp();
        settleAndCheck("at start-up: ");
    });
    for (; next < actions.size(); ++next) lineOf(actions[next]);

    if (ok && a.plugins().mouseIsDown()) {
        report(session_.actions.back().line, "the session ends with the mouse still down");
        ok = false;
    }
    ok = writePlan() && ok;
    shutDown();
    return ok;
}

void Player::Run::startUp() {
    host::Plugins& p = app().plugins();
    const host::PluginSlot slot = p.load(player_.hooks_, kBundleName);
    p.startUp();
    const host::LoadedPlugin* loaded = p.plugin(slot);
    if (!loaded || loaded->stage == host::PluginStage::Failed) throw Failure{"the plug-in's set-up failed"};
    // No session after the last needs the document as it was read: that one takes it, uncopied.
    if (std::unique_ptr<host::Document>& doc = player_.options_.openDocument) {
        if (takesOpenDocument_) app().adoptDocument(std::move(doc));
        else if (!app().openCopy(*doc)) throw Failure{"the host could not open a copy of the document to open"};
    }
}

void Player::Run::shutDown() {
    app().plugins().shutDown();
    try {
        settle();
    } catch (const Failure& f) {
        report(0, "at shut-down: " + f.what);
    }
    capture_.reset();
    server_.reset();
}

void Player::Run::settleAndCheck(const std::string& when) {
    settle();
    // The run starts with an empty log, and its first failure ends the session.
    const auto& failures = app().ui().failures();
    if (!failures.empty()) throw Failure{when + failures.front()};
}

void Player::Run::checkPrefsSaves() {
    const auto& failed = app().appInfo().failedPrefsSaves;
    if (!failed.empty()) throw cannotWrite(failed.front().file, failed.front().reason);
}

void Player::Run::settle() {
    host::Application& a = app();
    const auto idle = [&] { return a.mainThreadQueue().pending() == 0 && a.network().workersRunning() == 0; };
    const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
    while (!idle()) {
        a.mainThreadQueue().pumpUntil(idle, std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() > deadline) throw Failure{"a web request did not finish"};
    }
}

bool Player::Run::writePlan() {
    const host::Document* doc = app().currentDocument();
    if (!doc) {
        output_.line("plan", "none (no document is open)");
        return true;
    }
    const std::string stem = std::filesystem::path(session_.file).stem().string();
    const std::filesystem::path svg = player_.options_.outDir / (stem + ".svg");
    const std::filesystem::path json = player_.options_.outDir / (stem + ".json");
    std::string error;
    bool ok = true;
    // Each is written even when the other cannot be, so a plan refused as SVG is still kept whole.
    if (host::writeSvg(*doc, svg, error)) {
        output_.line("plan", shown(svg));
    } else {
        report(0, cannotWrite(svg.lexically_normal().string(), error).what);
        ok = false;
    }
    if (host::saveDocumentFile(*doc, json, error)) {
        output_.line("document", shown(json));
    } else {
        report(0, cannotWrite(json.lexically_normal().string(), error).what);
        ok = false;
    }
    return ok;
}

host::Document& Player::Run::document() const {
    host::Document* doc = app().currentDocument();
    if (!doc) throw Failure{"no document is open"};
    return *doc;
}

std::filesystem::path Player::Run::resolve(const std::string& file) const {
    const std::filesystem::path p(file);
    return p.is_absolute() ? p : player_.options_.outDir / p;
}

std::string Player::Run::shown(const std::filesystem::path& path) const {
    return host::escaped(path.lexically_normal().string());
}

Player::Run::Failure Player::Run::cannotWrite(const std::string& file, const std::string& why) {
    return Failure{"cannot write " + host::escaped(file) + ": " + why};
}

void Player::Run::requireMouseUp(const char* what) const {
    if (app().plugins().mouseIsDown()) throw Failure{std::string("cannot ") + what + " while the mouse is down"};
}

void Player::Run::perform(const Action& a) {
    switch (a.verb) {
        case Verb::New: newDocument(a); break;
        case Verb::Open: openDocument(a); break;
        case Verb::Save: saveDocument(a); break;
        case Verb::Export: exportDocument(a); break;
        case Verb::Close: closeDocument(); break;
        case Verb::Layer: layer(a); break;
        case Verb::Path: path(a); break;
        case Verb::Tool: tool(a); break;
        case Verb::Move:
        case Verb::Down:
        case Verb::Drag:
        case Verb::Up: mouse(a); break;
        case Verb::Key: key(a); break;
        case Verb::Diameter: diameter(a); break;
        case Verb::Field: field(a); break;
        case Verb::Choose: choose(a); break;
        case Verb::Flyout: flyout(a); break;
        case Verb::Button: button(a); break;
        case Verb::Label: label(a); break;
        case Verb::Panel: panel(a); break;
        case Verb::Menu: menu(a); break;
        case Verb::Respond: respond(a); break;
        case Verb::Server: server(a); break;
        case Verb::Constrain:
        case Verb::Snap:
        case Verb::Zoom:
        case Verb::Clock:
        case Verb::User:
        case Verb::Organisation:
        case Verb::HostVersion: hostSetting(a); break;
        case Verb::Show: show(a); break;
    }
}

}  // namespace player
