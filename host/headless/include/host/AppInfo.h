// What the host application tells the plug-in about itself and its registered user, set by the
// driver, and the addresses the plug-in asked the host to open in the browser, which the headless
// host only records.
#pragma once

#include <string>
#include <vector>

namespace host {

struct AppInfo {
    int majorVersion = 17;
    std::string userName;
    std::string userOrganization;
    std::vector<std::string> openedUrls;
};

}  // namespace host
