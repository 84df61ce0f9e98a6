// The preferences object every plug-in of the family carries: the preference file with its
// folders and first-launch welcome, the three keys of the update check, the check itself and its
// dialog. A plug-in derives its own class and adds its keys in getPrefs and setPrefs.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "hdi/core/Checkbox.h"
#include "hdi/core/InternetGET.h"
#include "hdi/core/Label.h"
#include "hdi/core/Menu.h"
#include "hdi/core/ModalDialog.h"
#include "hdi/core/Preferences.h"
#include "hdi/core/TextField.h"

namespace vx {

class vxBasePrefs {
public:
    vxBasePrefs();
    virtual ~vxBasePrefs();
    vxBasePrefs(const vxBasePrefs&) = delete;
    vxBasePrefs& operator=(const vxBasePrefs&) = delete;

    // --- Life cycle, in the order the plug-in object calls it.
    virtual void init();
    virtual void startup();
    virtual void postStartup();
    virtual void preShutdown();
    virtual void shutdown();

    // --- The preference file.
    virtual void getPrefs();
    virtual bool setPrefs();
    virtual bool readPrefs();
    virtual bool writePrefs();
    virtual void doFirstLaunch();

    void makePrefsMenu(const std::string& itemText);
    void __showPrefsCB();
    std::string currentLocalDate(const std::string& format);
    std::string currentLocalTime(const std::string& format);

    // --- The update check and its dialog.
    void GETversion(bool userAsked);
    void verifyVersionOKCB();
    void verifyVersionFailCB();
    void incrementVersCheck();
    void processVersionCheck();
    void __buildUpdateBox();
    void __autoVcheckTxtChangingCB();
    void __autoVCheckTxtCB();
    void __autoVCheckChkCB();
    void __cancelDLGbtnCB();
    void __updateOKBtnCB();

    hdi::core::InternetGET* versionRequest = nullptr;
    hdi::core::StringPref vCheckDuePref;
    hdi::core::NumberPref vCheckFreqPref;
    hdi::core::BoolPref autoVCheckPref;
    hdi::core::Preferences prefsData;
    std::string prefsPath;
    hdi::core::MenuGroup prefsGroup;
    hdi::core::MenuItem prefsItem;
    std::int32_t checkFrequency = 7;
    bool checkDue = true;
    bool autoCheck = true;
    std::string nextCheckDate;
    hdi::core::ModalDialog updateDialog;
    std::string lastFrequencyText;
    hdi::core::TextField frequencyField;
    hdi::core::Label updateLabel;
    hdi::core::Checkbox autoCheckBox;
    bool firstLaunch = false;
    bool userInitiated = false;
    // The reasons of failed saves already told to the user in this run.
    std::set<std::string> toldSaveFailures;
};

}  // namespace vx
