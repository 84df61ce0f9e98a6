// What the host application tells the plug-in about itself and its registered user, set by the
// driver; and what the headless host only records: the addresses the plug-in asked it to open in
// the browser and the plug-in's requests to build or empty the font cache.
#pragma once

#include <string>
#include <vector>

namespace host {

struct AppInfo {
    int majorVersion = 17;
    std::string userName;
    std::string userOrganization;
    std::vector<std::string> openedUrls;
    // How often the plug-in had the framework build and empty its table of the host's fonts.
    int fontCacheBuilds = 0;
    int fontCacheClears = 0;
};

}  // namespace host
