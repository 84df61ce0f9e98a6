/*
 * Holds the host's process-wide state in one instance: the open documents, which one is current,
 * alerts, preferences, the UI, plug-ins and the clock. Documents are owned as unique pointers in
 * documents_, and current_ points into that list, so every path that adds, removes or clears
 * documents also updates current_ and tells the plug-ins. Preferences are read from a root folder
 * when the instance is built, read again by reset and read again when the root changes. now() and
 * timeZoneOffset() give fixed values once these have been set, and the system's otherwise.
 */
#include "host/Application.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Plugins.h"
#include "host/Ui.h"

namespace host {

namespace {
std::filesystem::path defaultPreferencesRoot() {
    // The preference root is XDG_CONFIG_HOME when it is set and not empty, else HOME/.config, else
    // the temporary directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config";
    return std::filesystem::temp_directory_path();
}

std::filesystem::path hostPreferencesFile(const std::filesystem::path& root) {
    return root / kHostName / "Host Preferences.json";
}
}  // namespace

Application& Application::instance() {
    // A function-local static: it is built on the first call and shared by every later caller.
    static Application app;
    return app;
}

Application::Application()
    : prefsRoot_(defaultPreferencesRoot()), ui_(std::make_unique<Ui>()), plugins_(std::make_unique<Plugins>()) {
    prefs_.load(hostPreferencesFile(prefsRoot_));
}

Application::~Application() = default;

void Application::reset() {
    // The host quits first: running plug-ins shut down while everything they use still exists.
    plugins_->reset();
    // Clearing the list destroys each Document, so current_ is reset straight after to keep it
    // from pointing at freed memory.
    documents_.clear();
    current_ = nullptr;
    alerts_.clear();
    responder_ = nullptr;
    cursor_ = {};
    modifiers_ = 0;
    ui_->reset();
    // Reloads from disk, dropping any preference changes still held in memory.
    prefs_.load(hostPreferencesFile(prefsRoot_));
    mainQueue_.clear();
    network_.reset();
    appInfo_ = {};
}

Document& Application::newDocument(const std::string& name) { return adoptDocument(std::make_unique<Document>(name)); }

Document& Application::adoptDocument(std::unique_ptr<Document> doc) {
    documents_.push_back(std::move(doc));
    // The adopted document becomes current before the plug-ins hear of it, and
    // notifyDocumentChanged is not sent for it.
    current_ = documents_.back().get();
    plugins_->notifyDocumentOpened(*current_);
    return *current_;
}

void Application::setCurrentDocument(Document* doc) {
    if (doc == current_) return;
    current_ = doc;
    // Setting null notifies no one.
    if (doc) plugins_->notifyDocumentChanged();
}

Document* Application::openDocument(const std::filesystem::path& path, std::string& error) {
    std::unique_ptr<Document> doc = readDocumentFile(path, error);
    // On failure this returns null, and error holds whatever readDocumentFile left in it.
    return doc ? &adoptDocument(std::move(doc)) : nullptr;
}

Document* Application::openCopy(const Document& doc) {
    std::unique_ptr<Document> copy = doc.copy();
    return copy ? &adoptDocument(std::move(copy)) : nullptr;
}

// A null art object stands for the current document.
Document* Application::documentFor(const ArtObject* art) const { return art ? art->doc : current_; }

void Application::closeDocument(Document* doc) {
    // A pointer this list does not own is ignored.
    const auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == doc; });
    if (it == documents_.end()) return;
    plugins_->notifyDocumentAboutToClose(*doc);
    // The notifier's callbacks may have opened or closed documents: look again.
    std::erase_if(documents_, [&](const auto& d) { return d.get() == doc; });
    // Only closing the current document moves current_. For example, with A, B and C open and B
    // current, closing B makes C current and notifies the plug-ins.
    if (current_ != doc) return;
    current_ = nullptr;
    if (!documents_.empty()) setCurrentDocument(documents_.back().get());
}

void Application::alert(AlertRecord::Kind kind, const std::string& text) {
    // The record is stored first, so the UI and the responder both get a reference to the kept
    // copy.
    alerts_.push_back({kind, text});
    ui_->noteAlert(alerts_.back());
    if (responder_) responder_(alerts_.back());
}

void Application::setPreferencesRoot(const std::filesystem::path& root) {
    prefsRoot_ = root;
    prefs_.load(hostPreferencesFile(prefsRoot_));
}

std::chrono::system_clock::time_point Application::now() const {
    return fixedNow_ ? *fixedNow_ : std::chrono::system_clock::now();
}

std::chrono::sys_seconds Application::earliestClock() {
    // ceil keeps the earliest whole second at or after min(), so converting it back never falls
    // below the clock's range; latestClock uses floor for the same reason at max().
    return std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::time_point::min());
}

std::chrono::sys_seconds Application::latestClock() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::time_point::max());
}

bool Application::setClock(std::chrono::sys_seconds fixed) {
    // Beyond these the clock's count of nanoseconds would wrap round to a date centuries away.
    if (fixed < earliestClock() || fixed > latestClock()) return false;
    fixedNow_ = std::chrono::time_point_cast<std::chrono::system_clock::duration>(fixed);
    return true;
}

std::chrono::seconds Application::timeZoneOffset() const {
    // A fixed zone overrides the system's offset.
    if (fixedZone_) return *fixedZone_;
    const std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm local{};
    // When localtime_r fails, the offset is 0; tm_gmtoff counts seconds east of UTC.
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace host
