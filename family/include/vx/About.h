// The About box of the family's plug-ins: this plug-in's item in the shared "About Ondrel Plugins"
// submenu, and the modal box it opens with the version, the registered user and a way to start
// an update check.
#pragma once

#include <string>

#include "hdi/core/Button.h"
#include "hdi/core/Label.h"
#include "hdi/core/Menu.h"
#include "hdi/core/ModalDialog.h"

namespace vx {

class vxBasePrefs;

class About {
public:
    About();
    ~About();
    About(const About&) = delete;
    About& operator=(const About&) = delete;

    // --- Life cycle, in the order the plug-in object calls it (init is never called).
    void init();
    void startup();
    void postStartup();
    void preShutdown();
    void shutdown();

    // --- Callbacks.
    void __aboutBoxCB();
    void __aboutOKbtnCB();
    void __checkUpdatesBtnCB();
    void __ackHDIBtnCB();
    // Registered with nothing: kept for a box that offers the maker's pages.
    void __RegBtnCB();
    void __URLbtnCB();

    vxBasePrefs* prefs = nullptr;  // not owned; set by the plug-in object right after construction
    std::string versionText;
    std::string userText;
    hdi::core::MenuGroup aboutGroup;
    hdi::core::MenuItem aboutItem;
    hdi::core::Label userLabel;
    hdi::core::Label versionLabel;
    hdi::core::Button ackButton;
    hdi::core::ModalDialog aboutDialog;
};

}  // namespace vx
