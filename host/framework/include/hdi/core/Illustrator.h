// The host application as the plug-in sees it: the current document, the host's preferences, its
// menu groups, its version and registered user, the user's web browser and the host's fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace hdi::core {

class CurrentDocument;
class MenuGroup;
namespace ai {
class Preferences;
}

class Illustrator {
public:
    static Illustrator* instance();

    // The document the user works in, or null when none is open. Not owned by the caller.
    CurrentDocument* currentDocument();
    // The host's own preference store. Not owned by the caller.
    ai::Preferences* preferences();

    // --- Menus
    // The host's menu groups (its own and every plug-in's), in creation order.
    std::uint32_t menuGroupCount() const;
    // A new handle to the group at the index, owned by the caller; null past the last group.
    std::unique_ptr<MenuGroup> menuGroupAtIndex(std::uint32_t index) const;

    // The host's version and its registered user, and the user's web browser.
    int majorVersion();
    std::string userName();
    std::string userOrganization();
    void openURL(const std::string& address);

    // Builds, or empties, the framework's table of the host's fonts.
    void cacheFonts();
    void clearFontCache();

private:
    Illustrator() = default;
};

}  // namespace hdi::core
