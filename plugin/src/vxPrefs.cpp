/*
 * Keeps the drawing settings in vxg (plan scale, track centres, turnout number, curve radius,
 * slice degrees and the annotation flag) in step with two stores: the host preference tree and an
 * entry in the current document's dictionary. getPrefs binds a handle to each preference key and
 * copies accepted values into vxg, falling back to the defaults below, and setPrefs writes vxg
 * back through the same handles before the base class's setPrefs. getDocPrefs lays the document's
 * entry over vxg, or makes the entry when the document has none. setDocPrefs only rewrites an
 * entry that already exists. preShutdown runs the base class's preShutdown before writePrefs.
 */
#include "vx/vxPrefs.h"

#include <memory>

#include "hdi/core/Dictionary.h"
#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"
#include "vx/SettingLimits.h"
#include "vxGlobals.h"

namespace vx {

namespace {

constexpr const char* kDocEntry = "vxRailwrightDict";

constexpr double kDefaultScale = 0.25;
constexpr double kDefaultGauge = 2.0;
constexpr double kDefaultTurnout = 6.0;
constexpr double kDefaultRadius = 30.0;
constexpr double kDefaultCurvature = 90.0;
constexpr bool kDefaultShowAnno = true;

// A key's value when the panel would accept it, else its default; an empty handle (no preference
// tree) gives the default too, not 0.
double keyValue(const hdi::core::NumberPref& pref, double defaultValue, bool (*accepted)(double)) {
    if (pref.isEmpty()) return defaultValue;
    const double value = pref.floatValue();
    // A stored value that the check rejects is dropped entirely: a turnout value refused by
    // accepts::turnout yields 6.0, not the stored number.
    return accepted(value) ? value : defaultValue;
}

// A document's setting replaces the field only when it is a real entry the panel would accept.
void takeEntry(const hdi::core::ai::Dictionary& entry, const char* key, double& field, bool (*accepted)(double)) {
    double value = 0.0;
    // value is used only when getFloatEntry reports success, so a missing key or a refused value
    // leaves the field exactly as it was.
    if (entry.getFloatEntry(key, value) && accepted(value)) field = value;
}

}  // namespace

vxPrefs::vxPrefs() = default;

vxPrefs::~vxPrefs() = default;

void vxPrefs::init() { vxBasePrefs::init(); }

void vxPrefs::startup() { vxBasePrefs::startup(); }

void vxPrefs::postStartup() { vxBasePrefs::postStartup(); }

void vxPrefs::preShutdown() {
    vxBasePrefs::preShutdown();
    writePrefs();
}

void vxPrefs::shutdown() { vxBasePrefs::shutdown(); }

void vxPrefs::getPrefs() {
    vxBasePrefs::getPrefs();
    // setPrefs later writes through these same handle fields, so what it stores goes to the keys
    // named here.
    prefsData.getOrCreateFloatPref("scale", kDefaultScale, scalePref);
    prefsData.getOrCreateFloatPref("gauge", kDefaultGauge, gaugePref);
    prefsData.getOrCreateFloatPref("turnout", kDefaultTurnout, turnoutPref);
    prefsData.getOrCreateFloatPref("radius", kDefaultRadius, radiusPref);
    prefsData.getOrCreateFloatPref("curvature", kDefaultCurvature, curvaturePref);
    prefsData.getOrCreateBoolPref("showAnno", kDefaultShowAnno, showAnnoPref);

    vxg.planScale = keyValue(scalePref, kDefaultScale, accepts::scale);
    vxg.trackCenters = keyValue(gaugePref, kDefaultGauge, accepts::gauge);
    // The chained assignment fills both the working value and the panel copy; getDocPrefs seeds a
    // new document entry from the panel copies, so a later drag cannot leak into it.
    vxg.turnoutNumber = vxg.panelTurnout = keyValue(turnoutPref, kDefaultTurnout, accepts::turnout);
    vxg.curveRadius = vxg.panelRadius = keyValue(radiusPref, kDefaultRadius, accepts::radius);
    vxg.sliceDegrees = keyValue(curvaturePref, kDefaultCurvature, accepts::curvature);
    // The flag has no acceptance check: only an empty handle falls back to true.
    vxg.showAnnotations = showAnnoPref.isEmpty() ? kDefaultShowAnno : showAnnoPref.boolValue();
}

// showAnnotations is stored here but in neither document method; the result is whatever the base
// class's setPrefs returns.
bool vxPrefs::setPrefs() {
    scalePref.setFloatValue(vxg.planScale);
    gaugePref.setFloatValue(vxg.trackCenters);
    // The working turnout number is stored, not panelTurnout.
    turnoutPref.setFloatValue(vxg.turnoutNumber);
    radiusPref.setFloatValue(vxg.curveRadius);
    curvaturePref.setFloatValue(vxg.sliceDegrees);
    showAnnoPref.setBoolValue(vxg.showAnnotations);
    return vxBasePrefs::setPrefs();
}

void vxPrefs::getDocPrefs() {
    hdi::core::CurrentDocument* document = hdi::core::Illustrator::instance()->currentDocument();
    // With no current document nothing is read or written and vxg stays unchanged.
    if (!document) return;
    const std::unique_ptr<hdi::core::ai::Dictionary> documentDict = document->dictionary();
    hdi::core::ai::Dictionary entry;
    // Each key is laid over vxg on its own, so an entry holding only "scale" changes only
    // planScale; the entry is not written back on this path.
    if (documentDict->getDictEntry(kDocEntry, entry)) {
        takeEntry(entry, "scale", vxg.planScale, accepts::scale);
        takeEntry(entry, "gauge", vxg.trackCenters, accepts::gauge);
        takeEntry(entry, "turnout", vxg.turnoutNumber, accepts::turnout);
        takeEntry(entry, "radius", vxg.curveRadius, accepts::radius);
        takeEntry(entry, "curvature", vxg.sliceDegrees, accepts::curvature);
        return;
    }
    // A new entry takes the turnout and radius last entered in the panel or read from the
    // plug-in defaults, not those a drag may have changed.
    entry.setFloatEntry("scale", vxg.planScale);
    entry.setFloatEntry("gauge", vxg.trackCenters);
    entry.setFloatEntry("turnout", vxg.panelTurnout);
    entry.setFloatEntry("radius", vxg.panelRadius);
    entry.setFloatEntry("curvature", vxg.sliceDegrees);
    // Storing the entry under kDocEntry means the next call for this document takes the branch
    // above.
    documentDict->setDictEntry(kDocEntry, entry);
}

void vxPrefs::setDocPrefs() {
    hdi::core::CurrentDocument* document = hdi::core::Illustrator::instance()->currentDocument();
    if (!document) return;
    const std::unique_ptr<hdi::core::ai::Dictionary> documentDict = document->dictionary();
    hdi::core::ai::Dictionary entry;
    // Only getDocPrefs makes the entry.
    if (!documentDict->getDictEntry(kDocEntry, entry)) return;
    entry.setFloatEntry("scale", vxg.planScale);
    entry.setFloatEntry("gauge", vxg.trackCenters);
    // Unlike a newly made entry, which takes the panel copies, this writes the working turnout and
    // radius.
    entry.setFloatEntry("turnout", vxg.turnoutNumber);
    entry.setFloatEntry("radius", vxg.curveRadius);
    entry.setFloatEntry("curvature", vxg.sliceDegrees);
    documentDict->setDictEntry(kDocEntry, entry);
}

}  // namespace vx
