/*
 * Loads a preference file into a tree, saves the tree back, and hands out handles to keys of its
 * "Prefs" object. load replaces the tree with the one prefsTreeFromText builds from the file's
 * text, and records whether the file's own tree was used. save counts the save before writing, and
 * puts the old count back when writing or replacing the file fails. The four getOrCreate methods
 * share one lookup that adds a missing key with its default, and each reports whether the handle
 * reaches the tree.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "hdi/core/Preferences.h"
#include "host/AtomicFile.h"
#include "host/PrefsText.h"

namespace hdi::core {
namespace {

using host::PrefsKind;
using host::PrefsValue;
using host::PrefsValuePtr;

// The key of that name in "Prefs" when it has a kind that fits, else a value of the handle's own.
// The bool tells whether the handle reaches the tree.
template <typename Fits>
std::pair<PrefsValuePtr, bool> findOrCreate(const PrefsValuePtr& root, const std::string& name, Fits fits,
                                            PrefsValuePtr fresh) {
    // Before any load the store has no tree, so the handle gets no value and reads as zero.
    if (!root) return {nullptr, false};
    host::PrefsMembers* prefs = root->member("Prefs")->members();
    // When "Prefs" is not an object, the handle keeps a detached default, and its writes reach
    // nothing a save writes.
    if (!prefs) return {std::move(fresh), false};
    // emplace adds the default only when the name is absent; otherwise at points to the existing
    // key.
    auto [at, created] = prefs->emplace(name, fresh);
    // The handle then shares the tree's value, so its writes go out with the next save.
    if (created || fits(*at->second)) return {at->second, true};
    // A key of the wrong kind is left untouched; the handle gets the detached default, and the
    // call returns false.
    return {std::move(fresh), false};
}

double keptFloat(double value) {
    constexpr double limit = 3.4028234663852886e38;
    return std::isnan(value) ? 0.0 : std::clamp(value, -limit, limit);
}

}  // namespace

Preferences::Preferences() = default;
Preferences::~Preferences() = default;

bool Preferences::load(const std::string& path, Preferences& prefs) {
    // Fails only when the file's folder is missing; an absent or unreadable file still loads, as
    // empty text.
    if (!host::folderOfFileExists(path)) return false;
    const std::optional<std::string> content = host::readWholeFile(path);
    prefs.root_ = host::prefsTreeFromText(content ? *content : std::string(), &prefs.fromFile_);
    return true;
}

bool Preferences::reload(const std::string& path) {
    // Only a store that has loaded can reload; an empty store answers false without reading.
    return root_ && load(path, *this);
}

bool Preferences::isEmpty() const {
    return !root_;
}

bool Preferences::loadedFromFile() const {
    return root_ && fromFile_;
}

bool Preferences::save(const std::string& path) {
    if (!root_) return false;
    PrefsValue* count = host::prefsSaveCount(*root_);
    // The count is copied before it is raised, so a failed save can put it back.
    const std::optional<PrefsValue> countBefore = count ? std::optional<PrefsValue>(*count) : std::nullopt;
    host::countPrefsSave(*root_);
    std::string text;
    if (host::writePrefsText(*root_, text) && host::replaceFile(path, text)) return true;
    // The file still holds the old count, so the tree goes back to it.
    if (count) *count = *countBefore;
    return false;
}

bool Preferences::getOrCreateStringPref(const std::string& name, const std::string& defaultValue, StringPref& pref) {
    auto [value, reached] = findOrCreate(
        root_, name, [](const PrefsValue& v) { return v.kind() == PrefsKind::Text; }, PrefsValue::make(defaultValue));
    pref.value_ = std::move(value);
    return reached;
}

bool Preferences::getOrCreateIntPref(const std::string& name, std::int64_t defaultValue, NumberPref& pref) {
    auto [value, reached] = findOrCreate(
        root_, name, [](const PrefsValue& v) { return v.isNumber(); }, PrefsValue::make(defaultValue));
    pref.value_ = std::move(value);
    return reached;
}

bool Preferences::getOrCreateFloatPref(const std::string& name, double defaultValue, NumberPref& pref) {
    auto [value, reached] = findOrCreate(
        root_, name, [](const PrefsValue& v) { return v.isNumber(); }, PrefsValue::make(keptFloat(defaultValue)));
    pref.value_ = std::move(value);
    return reached;
}

bool Preferences::getOrCreateBoolPref(const std::string& name, bool defaultValue, BoolPref& pref) {
    auto [value, reached] = findOrCreate(
        root_, name, [](const PrefsValue& v) { return v.kind() == PrefsKind::Boolean; }, PrefsValue::make(defaultValue));
    pref.value_ = std::move(value);
    return reached;
}

}  // namespace hdi::core
