// The host application as the plug-in sees it.
#include "hdi/core/Illustrator.h"

#include "hdi/core/AiPreferences.h"
#include "hdi/core/Document.h"
#include "hdi/core/Menu.h"
#include "host/Application.h"
#include "host/Ui.h"

namespace hdi::core {

Illustrator* Illustrator::instance() {
    static Illustrator illustrator;
    return &illustrator;
}

CurrentDocument* Illustrator::currentDocument() {
    static CurrentDocument doc;
    return host::Application::instance().currentDocument() ? &doc : nullptr;
}

ai::Preferences* Illustrator::preferences() {
    static ai::Preferences prefs;
    return &prefs;
}

// --- Menus

std::uint32_t Illustrator::menuGroupCount() const { return static_cast<std::uint32_t>(host::ui().menuGroups().size()); }

std::unique_ptr<MenuGroup> Illustrator::menuGroupAtIndex(std::uint32_t index) const {
    const auto groups = host::ui().menuGroups();
    if (index >= groups.size()) return nullptr;
    return std::make_unique<MenuGroup>(
        __accessCtor(const_cast<_t_MenuGroupOpaque*>(groups[index]), groups[index]->opener));
}

// --- The host's version, its registered user and the browser: the headless host answers what
// the driver set, and records the addresses it is asked to open instead of opening them.

int Illustrator::majorVersion() { return host::Application::instance().appInfo().majorVersion; }

std::string Illustrator::userName() { return host::Application::instance().appInfo().userName; }

std::string Illustrator::userOrganization() { return host::Application::instance().appInfo().userOrganization; }

void Illustrator::openURL(const std::string& address) {
    host::Application::instance().appInfo().openedUrls.push_back(address);
    host::ui().noteOpenedUrl(address);
}

// --- The headless host has no fonts; it records the requests.

void Illustrator::cacheFonts() { ++host::Application::instance().appInfo().fontCacheBuilds; }

void Illustrator::clearFontCache() { ++host::Application::instance().appInfo().fontCacheClears; }

}  // namespace hdi::core
