// The host's version, its registered user and the browser. The headless host answers what the
// driver set, and records the addresses it is asked to open instead of opening them.
#include "hdi/core/Illustrator.h"

#include "host/Application.h"

namespace hdi::core {

int Illustrator::majorVersion() { return host::Application::instance().appInfo().majorVersion; }

std::string Illustrator::userName() { return host::Application::instance().appInfo().userName; }

std::string Illustrator::userOrganization() { return host::Application::instance().appInfo().userOrganization; }

void Illustrator::openURL(const std::string& address) {
    host::Application::instance().appInfo().openedUrls.push_back(address);
}

}  // namespace hdi::core
