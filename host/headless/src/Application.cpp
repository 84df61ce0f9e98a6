#include "host/Application.h"

#include <cstdlib>
#include <ctime>

#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Ui.h"

namespace host {

namespace {
std::filesystem::path defaultPreferencesRoot() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config";
    return std::filesystem::temp_directory_path();
}

std::filesystem::path hostPreferencesFile(const std::filesystem::path& root) {
    return root / "Railwright Headless Host" / "Host Preferences.json";
}
}  // namespace

Application& Application::instance() {
    static Application app;
    return app;
}

Application::Application() : prefsRoot_(defaultPreferencesRoot()), ui_(std::make_unique<Ui>()) {
    prefs_.load(hostPreferencesFile(prefsRoot_));
}

Application::~Application() = default;

void Application::reset() {
    documents_.clear();
    current_ = nullptr;
    alerts_.clear();
    responder_ = nullptr;
    cursor_ = {};
    modifiers_ = 0;
    ui_->reset();
    prefs_.load(hostPreferencesFile(prefsRoot_));
    mainQueue_.clear();
    network_.reset();
    appInfo_ = {};
}

Document& Application::newDocument(const std::string& name) {
    documents_.push_back(std::make_unique<Document>(name));
    current_ = documents_.back().get();
    return *current_;
}

Document* Application::openDocument(const std::filesystem::path& path, std::string& error) {
    std::unique_ptr<Document> doc = readDocumentFile(path, error);
    return doc ? &adoptDocument(std::move(doc)) : nullptr;
}

Document& Application::adoptDocument(std::unique_ptr<Document> doc) {
    documents_.push_back(std::move(doc));
    current_ = documents_.back().get();
    return *current_;
}

Document* Application::documentFor(const ArtObject* art) const { return art ? art->doc : current_; }

void Application::closeDocument(Document* doc) {
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() != doc) continue;
        documents_.erase(it);
        if (current_ == doc) current_ = documents_.empty() ? nullptr : documents_.back().get();
        return;
    }
}

void Application::alert(AlertRecord::Kind kind, const std::string& text) {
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

std::chrono::seconds Application::timeZoneOffset() const {
    if (fixedZone_) return *fixedZone_;
    const std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace host
