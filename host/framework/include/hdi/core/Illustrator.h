// The host application as the plug-in sees it: the current document and the host's preferences.
#pragma once

#include <string>

namespace hdi::core {

class CurrentDocument;
namespace ai { class Preferences; }

class Illustrator {
public:
    static Illustrator* instance();

    // The document the user works in, or null when none is open. Not owned by the caller.
    CurrentDocument* currentDocument();
    // The host's own preference store. Not owned by the caller.
    ai::Preferences* preferences();

    // The host's version and its registered user, and the user's web browser.
    int majorVersion();
    std::string userName();
    std::string userOrganization();
    void openURL(const std::string& address);

private:
    Illustrator() = default;
};

}  // namespace hdi::core
