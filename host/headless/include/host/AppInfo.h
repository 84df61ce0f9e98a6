// What the host application tells the plug-in about itself and its registered user, set by the
// driver; and what the headless host only records: the addresses the plug-in asked it to open in
// the browser, the plug-in's requests to build or empty the font cache, and the saves of its
// preference file that failed.
#pragma once

#include <string>
#include <vector>

namespace host {

// The host's name, as its messages and its preferences folder give it.
inline constexpr const char* kHostName = "Railwright Headless Host";

// A save of a plug-in's preference file (hdi::core::Preferences) that failed, and why.
struct FailedSave {
    std::string file;
    std::string reason;
};

struct AppInfo {
    int majorVersion = 17;
    std::string userName;
    std::string userOrganization;
    std::vector<std::string> openedUrls;
    // How often the plug-in had the framework build and empty its table of the host's fonts.
    int fontCacheBuilds = 0;
    int fontCacheClears = 0;
    // In order; a driver tells from them which of its steps could not save what the user asked.
    std::vector<FailedSave> failedPrefsSaves;
};

}  // namespace host
