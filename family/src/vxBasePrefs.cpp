#include "vx/vxBasePrefs.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "hdi/core/Alerts.h"
#include "hdi/core/Callback.h"
#include "hdi/core/Date.h"
#include "hdi/core/Duration.h"
#include "hdi/core/Files.h"
#include "hdi/core/Illustrator.h"
#include "hdi/core/Time.h"
#include "vx/Product.h"
#include "vxGlobals.h"

namespace vx {

namespace {

using hdi::core::Date;

constexpr const char* kDateFormat = "Y-m-d";
constexpr std::int32_t kDefaultCheckFrequency = 7;
constexpr bool kDefaultAutoCheck = true;
// Shared by the user's group, like the maker folder: a folder others may write would let them put
// a file or link where the preference file is saved.
constexpr unsigned kProductFolderBits = 0770;

std::string todayText() { return Date::Current().format(kDateFormat); }

std::int32_t clampedToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The store reads no file larger than this. A copy of a larger one could fill the disk (a sparse
// file of 100 GB copies as 100 GB of zeros), so such a file is moved aside instead of copied.
constexpr std::uintmax_t kLargestCopiedFile = std::uintmax_t{16} << 20;

// Start-up is about to replace a file it could not read with the defaults. True when nothing is
// lost by that: the file is empty, is no regular file, or it now lies beside the new one as
// "Preferences.unreadable" (replacing an older copy). False, with why, when no copy can be kept.
bool keepUnreadableFile(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto failed = [&](std::string reason) {
        why = std::move(reason);
        return false;
    };
    if (!fs::is_regular_file(path, error)) return true;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return failed(error.message());
    if (size == 0) return true;
    const fs::path kept = fs::path(path).replace_filename(product::kUnreadablePrefsFileName);
    if (size > kLargestCopiedFile) {
        // Moved only where this run could have written it: a protected file stays as it is.
        if ((fs::status(path, error).permissions() & fs::perms::owner_write) == fs::perms::none)
            return failed("the file is write-protected");
        // A rename replaces an older copy, or a link in its place, and never writes through one.
        fs::rename(path, kept, error);
        return !error || failed(error.message());
    }
    // An older copy goes first, and so does a link put in its place: the copy is made anew and
    // never written through anything already there.
    if (!fs::remove(kept, error) && error) return failed(error.message());
    if (fs::copy_file(path, kept, fs::copy_options::none, error) && !error) return true;
    return failed(error ? error.message() : "the copy could not be made");
}

// A run that cannot keep its settings at all says so once, at start-up, with the host's error alert.
void tellNotKept(const std::string& what) {
    hdi::core::alerts::error(std::string(product::kName) + " " + what + ", so its settings will not be kept.");
}

}  // namespace

vxBasePrefs::vxBasePrefs() : nextCheckDate(todayText()) {}

// The dialog and the menus stay with the host: preShutdown destroys the dialog. A check still in
// flight is cancelled, so its answer never reaches a deleted object.
vxBasePrefs::~vxBasePrefs() { delete versionRequest; }

void vxBasePrefs::init() {
    checkFrequency = kDefaultCheckFrequency;
    nextCheckDate = todayText();
    checkDue = Date::Current() >= Date(nextCheckDate);
    userInitiated = false;
}

void vxBasePrefs::startup() {
    namespace files = hdi::core::files;
    firstLaunch = false;
    prefsPath = files::platformPrefsPath(product::kMakerFolder, true);
    if (files::exists(prefsPath)) {
        prefsPath += "/";
        prefsPath += product::kProductFolder;
        if (!files::exists(prefsPath)) files::makeDirectory(prefsPath, kProductFolderBits);
    }
    const std::string folder = prefsPath;
    const bool folderThere = files::exists(folder);
    if (folderThere) {
        prefsPath += "/";
        prefsPath += product::kPrefsFileName;
        firstLaunch = !files::exists(prefsPath);
    }
    // The load fails where what is there is no folder (a file in its place, say).
    if (!folderThere || !hdi::core::Preferences::load(prefsPath, prefsData)) {
        tellNotKept("cannot make the folder " + folder);
    } else {
        // A file that could not be read is never simply overwritten: where no copy of it can be
        // kept, this run leaves it alone and saves nothing (an empty path).
        std::string why;
        if (!firstLaunch && !prefsData.loadedFromFile() && !keepUnreadableFile(prefsPath, why)) {
            tellNotKept("leaves the preference file " + prefsPath +
                        " as it is: it can neither read it nor keep a copy of it (" + why + ")");
            prefsPath.clear();
        }
        if (firstLaunch) doFirstLaunch();
        getPrefs();
        writePrefs();
    }
    if (vxg.useFontCache) hdi::core::Illustrator::instance()->cacheFonts();
}

void vxBasePrefs::postStartup() {
    __buildUpdateBox();
    if (autoCheck && checkDue) GETversion(false);
}

void vxBasePrefs::preShutdown() {
    // An answer arriving now would find the dialog gone and save after the last saves.
    delete versionRequest;
    versionRequest = nullptr;
    userInitiated = false;
    writePrefs();
    updateDialog.destroy();
    if (vxg.useFontCache) hdi::core::Illustrator::instance()->clearFontCache();
}

void vxBasePrefs::shutdown() {}

// Without a preference tree (its folders could not be made) the handles stay empty, and each key
// then takes its default rather than an empty handle's 0 or false.
void vxBasePrefs::getPrefs() {
    const Date today = Date::Current();
    const std::string todayFormatted = today.format(kDateFormat);
    prefsData.getOrCreateStringPref("vCheckDue", todayFormatted, vCheckDuePref);
    nextCheckDate = vCheckDuePref.isEmpty() ? todayFormatted : vCheckDuePref.stringValue();
    prefsData.getOrCreateIntPref("vCheckFreq", kDefaultCheckFrequency, vCheckFreqPref);
    checkFrequency = vCheckFreqPref.isEmpty() ? kDefaultCheckFrequency : clampedToInt32(vCheckFreqPref.intValue());
    prefsData.getOrCreateBoolPref("autoVCheck", kDefaultAutoCheck, autoVCheckPref);
    autoCheck = autoVCheckPref.isEmpty() ? kDefaultAutoCheck : autoVCheckPref.boolValue();
    checkDue = today >= Date(nextCheckDate);
}

bool vxBasePrefs::setPrefs() {
    vCheckDuePref.setStringValue(nextCheckDate);
    vCheckFreqPref.setIntValue(checkFrequency);
    autoVCheckPref.setBoolValue(autoCheck);
    // A run that keeps nothing said so at start-up.
    if (prefsPath.empty() || prefsData.isEmpty()) return false;
    if (prefsData.save(prefsPath)) return true;
    // Said once for each reason: a run may save a dozen times, and each failure for the same
    // reason tells the user nothing new.
    const std::string& why = prefsData.saveError();
    if (toldSaveFailures.insert(why).second)
        hdi::core::alerts::error(std::string(product::kName) + " cannot save the preference file " + prefsPath + ": " +
                                 why);
    return false;
}

bool vxBasePrefs::readPrefs() {
    return prefsData.isEmpty() ? hdi::core::Preferences::load(prefsPath, prefsData) : prefsData.reload(prefsPath);
}

bool vxBasePrefs::writePrefs() { return setPrefs(); }

void vxBasePrefs::doFirstLaunch() {
    hdi::core::alerts::message(std::string("Welcome to the ") + product::kName + " plugin!");
}

void vxBasePrefs::makePrefsMenu(const std::string& itemText) {
    hdi::core::Illustrator* host = hdi::core::Illustrator::instance();
    const std::uint32_t count = host->menuGroupCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::unique_ptr<hdi::core::MenuGroup> group = host->menuGroupAtIndex(i);
        if (!group || group->isPartial() || group->text() != product::kFamilyPrefsMenu) continue;
        prefsGroup = hdi::core::__accessCtor(group->aiMenuGroup(), group->aiMenuItemHandle());
        break;
    }
    if (prefsGroup.isEmpty())
        prefsGroup = hdi::core::MenuGroup(hdi::core::PreferencesBuiltinMenuGroup, product::kFamilyPrefsMenu, true,
                                          false, false, false);
    prefsItem = hdi::core::MenuItem(prefsGroup, itemText + "...",
                                    hdi::core::__Callback<vxBasePrefs>(this, &vxBasePrefs::__showPrefsCB));
}

void vxBasePrefs::__showPrefsCB() {}

std::string vxBasePrefs::currentLocalDate(const std::string& format) {
    return (Date::Current() + hdi::core::Duration::TimeZoneOffset()).format(format);
}

std::string vxBasePrefs::currentLocalTime(const std::string& format) {
    return (hdi::core::Time::Current() + hdi::core::Duration::TimeZoneOffset()).format(format);
}

}  // namespace vx
