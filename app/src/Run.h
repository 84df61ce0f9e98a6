// One run of the host for one session: the plug-in loaded, started, driven line by line and shut
// down, with everything it shows printed as it happens. Each verb of the session language has its
// handler here; a handler that cannot do its line throws Failure with the reason.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Output.h"
#include "hdi/core/Geometry.h"
#include "player/Player.h"

namespace host {
class Application;
class Document;
}  // namespace host

namespace loopback {
class TlsServer;
}

namespace player {

// The track panel as the user finds it: its title, and for each setting the label and the field,
// each found by a point inside it.
inline constexpr const char* kPanelTitle = "Railwright Tools";
struct PanelField {
    const char* name;  // as the session names it
    const char* label;
    hdi::core::Point labelAt;
    hdi::core::Point fieldAt;
};
inline constexpr PanelField kPanelFields[] = {
    {"turnout", "Turnouts:", {8, 11}, {74, 8}},    {"scale", "Scale:", {8, 35}, {66, 32}},
    {"gauge", "Gauge:", {8, 59}, {66, 56}},        {"radius", "Radius:", {116, 10}, {172, 8}},
    {"curvature", "Curv.:", {116, 35}, {172, 32}},
};

class Player::Run {
public:
    // takesOpenDocument: the run opens the document to open itself, not a copy of it.
    Run(Player& player, const Session& session, bool takesOpenDocument);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    bool go();

private:
    struct Failure {
        std::string what;
    };

    static host::Application& app();
    void perform(const Action& a);
    void startUp();
    void shutDown();
    // Pumps the main-thread queue until no web request is in flight.
    void settle();
    // settle, then fails with what the host found the user could not do, if anything.
    void settleAndCheck(const std::string& when);
    // Fails when the line could not save the plug-in's preference file: every save during a line
    // is one the user asked for (a flyout item, a button of the update dialog), while those of
    // start-up and quit are the plug-in's own, which its alert alone tells.
    void checkPrefsSaves();
    // The plan of the current document as DIR/STEM.svg and DIR/STEM.json; false when one could not
    // be written.
    bool writePlan();
    // A session error at the line, on the error stream.
    void report(int line, const std::string& what);

    host::Document& document() const;
    std::filesystem::path resolve(const std::string& file) const;
    std::string shown(const std::filesystem::path& path) const;
    // The failure of a file that could not be saved, its name escaped.
    static Failure cannotWrite(const std::string& file, const std::string& why);
    void requireMouseUp(const char* what) const;

    // Documents and art (RunDocuments.cpp).
    void newDocument(const Action& a);
    void openDocument(const Action& a);
    void saveDocument(const Action& a);
    void exportDocument(const Action& a);
    void closeDocument();
    void layer(const Action& a);
    void path(const Action& a);
    void show(const Action& a);

    // Tools, the mouse and the keys (RunTools.cpp).
    void tool(const Action& a);
    void mouse(const Action& a);
    void key(const Action& a);
    void diameter(const Action& a);

    // The panel, menus and dialogs (RunInterface.cpp).
    void field(const Action& a);
    void choose(const Action& a);
    void flyout(const Action& a);
    void button(const Action& a);
    void label(const Action& a);
    void panel(const Action& a);
    void menu(const Action& a);
    void respond(const Action& a);
    // The track panel, shown first when the user has it closed.
    void openPanel();
    // Fails with the host's reason when a user action could not be done.
    void check(bool done, const std::string& what);

    // The host and the machine (RunHost.cpp).
    void hostSetting(const Action& a);
    void server(const Action& a);

    Player& player_;
    const Session& session_;
    Output output_;
    std::unique_ptr<LineCapture> capture_;
    int untitled_ = 0;
    std::unique_ptr<loopback::TlsServer> server_;
    bool takesOpenDocument_;
};

}  // namespace player
