// The track tools' preferences object: the family's preference base with the plug-in defaults of
// the six track settings in the preference file, and the document defaults kept in each
// document's dictionary entry "vxRailwrightDict".
#pragma once

#include "hdi/core/Preferences.h"
#include "vx/vxBasePrefs.h"

namespace vx {

class vxPrefs : public vxBasePrefs {
public:
    vxPrefs();
    ~vxPrefs() override;

    void init() override;
    void startup() override;
    void postStartup() override;
    // Writes the preference file twice: once through the base, once more here.
    void preShutdown() override;
    void shutdown() override;
    // The base's keys, then the six track keys into the record.
    void getPrefs() override;
    // The record's settings into the six keys, then the base's keys and the save.
    bool setPrefs() override;

    // Takes the current document's defaults into the record, or gives a document without them
    // the settings in use.
    void getDocPrefs();
    // Stores the settings in use as the current document's defaults, where it has them.
    void setDocPrefs();

    hdi::core::BoolPref showAnnoPref;
    hdi::core::NumberPref scalePref;
    hdi::core::NumberPref gaugePref;
    hdi::core::NumberPref turnoutPref;
    hdi::core::NumberPref radiusPref;
    hdi::core::NumberPref curvaturePref;
};

}  // namespace vx
