// The headless host application: its documents, alerts, its own preference store, and the state
// of the tool event being handled. Tests and the player drive it through this interface.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hdi/core/ArtboardPoint.h"
#include "host/AppInfo.h"
#include "host/HostPreferences.h"
#include "host/MainThreadQueue.h"
#include "host/Network.h"

struct ArtObject;

namespace host {

class Document;
class Plugins;
class Ui;

struct AlertRecord {
    enum Kind { Message, Error, Beep };
    Kind kind = Message;
    std::string text;
};

class Application {
public:
    static Application& instance();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Back to a fresh start: the plug-ins shut down and gone, no documents, no alerts, no
    // modifier keys, the default responder, and the host's preferences read again from the
    // preferences root.
    void reset();

    // A new document, made current; the plug-ins get the opened notifier (adoptDocument).
    Document& newDocument(const std::string& name = "Untitled-1");
    // Opens a document file (host/DocumentFile.h) and adopts it. Null, with the reason in error
    // and nothing changed, when the file is not such a document.
    Document* openDocument(const std::filesystem::path& path, std::string& error);
    // Opens a copy of a document read before (from a document file, say) as openDocument opens
    // the file: the copy made current, then the plug-ins get the opened notifier. Null, and
    // nothing changed, when the host cannot copy it.
    Document* openCopy(const Document& doc);
    // Takes a document made elsewhere (one read from a file, say) into the application and makes
    // it current; then the plug-ins get the opened notifier (not the changed one).
    Document& adoptDocument(std::unique_ptr<Document> doc);
    // The plug-ins get the about-to-close notifier first, and the changed notifier when another
    // document becomes current.
    void closeDocument(Document* doc);
    Document* currentDocument() const { return current_; }
    // The document of the given live art, else (no art) the current document: where new art
    // placed relative to that art goes, and what a hit test on it searches.
    Document* documentFor(const ArtObject* art) const;
    // The plug-ins get the changed notifier when another open document becomes current.
    void setCurrentDocument(Document* doc);
    const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }

    // Alerts are logged, then answered by the responder (by default, OK at once).
    void alert(AlertRecord::Kind kind, const std::string& text);
    const std::vector<AlertRecord>& alerts() const { return alerts_; }
    void clearAlerts() { alerts_.clear(); }
    void setAlertResponder(std::function<void(const AlertRecord&)> responder) { responder_ = std::move(responder); }

    // The user's preferences folder: $XDG_CONFIG_HOME, else ~/.config, unless set.
    const std::filesystem::path& preferencesRoot() const { return prefsRoot_; }
    void setPreferencesRoot(const std::filesystem::path& root);
    HostPreferences& preferences() { return prefs_; }

    // The host's clock and time zone: the system's, unless the driver fixed them. Like the
    // preferences root they belong to the machine, so reset() keeps what was fixed.
    std::chrono::system_clock::time_point now() const;
    // The first and the last whole second the clock can stand at: its time points count
    // nanoseconds since 1970 in 64 bits, which reach from 1677-09-21 to 2262-04-11.
    static std::chrono::sys_seconds earliestClock();
    static std::chrono::sys_seconds latestClock();
    // Fixes the clock at that second; false, and the clock unchanged, outside what it can hold.
    bool setClock(std::chrono::sys_seconds fixed);
    // East of Greenwich is positive.
    std::chrono::seconds timeZoneOffset() const;
    void setTimeZoneOffset(std::chrono::seconds offset) { fixedZone_ = offset; }
    void useSystemClock() {
        fixedNow_.reset();
        fixedZone_.reset();
    }

    // The tool event being handled.
    void setCursorLocation(const hdi::core::ArtboardPoint& p) { cursor_ = p; }
    const hdi::core::ArtboardPoint& cursorLocation() const { return cursor_; }
    void setModifierKeys(std::uint32_t keys) { modifiers_ = keys; }
    std::uint32_t modifierKeys() const { return modifiers_; }

    // Panels, dialogs, focus and menus (host/Ui.h).
    Ui& ui() { return *ui_; }
    // The loaded plug-ins, their tools and the events sent to them (host/Plugins.h).
    Plugins& plugins() { return *plugins_; }

    // Work of framework threads waits here until the driver pumps it; the network web requests
    // may use; the host's version, its registered user and the addresses it was asked to open.
    // reset() empties the queue and restores the other two to their defaults.
    MainThreadQueue& mainThreadQueue() { return mainQueue_; }
    Network& network() { return network_; }
    AppInfo& appInfo() { return appInfo_; }

private:
    Application();

    std::vector<std::unique_ptr<Document>> documents_;
    Document* current_ = nullptr;
    std::vector<AlertRecord> alerts_;
    std::function<void(const AlertRecord&)> responder_;
    std::filesystem::path prefsRoot_;
    HostPreferences prefs_;
    std::optional<std::chrono::system_clock::time_point> fixedNow_;
    std::optional<std::chrono::seconds> fixedZone_;
    hdi::core::ArtboardPoint cursor_;
    std::uint32_t modifiers_ = 0;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Plugins> plugins_;
    Network network_;
    AppInfo appInfo_;
    MainThreadQueue mainQueue_;  // last, so its dropped tasks go before what their workers use
};

}  // namespace host
