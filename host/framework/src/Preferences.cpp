#include "hdi/core/Preferences.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "host/Application.h"
#include "host/AtomicFile.h"
#include "prefs/PrefsText.h"

namespace hdi::core {
namespace {

using host::PrefsKind;
using host::PrefsValue;
using host::PrefsValuePtr;

// The range of a 32-bit float, which numbers keep on their way in.
constexpr double kFloatLimit = 3.4028234663852886e38;
// 2^63: the first double beyond the 64-bit integers.
constexpr double kIntegerLimit = 9223372036854775808.0;

double keptFloat(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, -kFloatLimit, kFloatLimit); }

// Runs an operation of the store so that no exception leaves it: one that cannot get the memory
// it needs (a file whose tree is too large, say) answers `failed` instead.
template <typename Result, typename Operation>
Result guarded(Result failed, Operation operation) noexcept {
    try {
        return operation();
    } catch (...) {
        return failed;
    }
}

// Points a handle at the key of that name in "Prefs" when it has a kind that fits, else at a
// value of the handle's own made by fresh; true when the handle reaches the tree. Without a tree,
// or without the memory for the key, the handle is left empty.
template <typename Fits, typename Fresh>
bool attach(const PrefsValuePtr& root, const std::string& name, Fits fits, Fresh fresh,
            PrefsValuePtr& handle) noexcept {
    handle.reset();
    if (!root) return false;
    return guarded(false, [&] {
        host::PrefsMembers* prefs = root->member("Prefs")->members();
        PrefsValuePtr own = fresh();
        if (!prefs) {
            handle = std::move(own);
            return false;
        }
        auto [at, created] = prefs->emplace(name, own);
        const bool reached = created || fits(*at->second);
        handle = reached ? at->second : std::move(own);
        return reached;
    });
}

}  // namespace

std::string StringPref::stringValue() const noexcept {
    return guarded(std::string(), [&] { return value_ ? value_->text() : std::string(); });
}

bool StringPref::setStringValue(const std::string& value) noexcept {
    return guarded(false, [&] {
        if (!value_) return false;
        value_->setText(value);
        return true;
    });
}

std::int64_t NumberPref::intValue() const noexcept {
    if (!value_) return 0;
    if (value_->kind() == PrefsKind::Integer) return value_->integer();
    const double rounded = std::round(value_->floating());
    if (std::isnan(rounded)) return 0;
    if (rounded >= kIntegerLimit) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -kIntegerLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

double NumberPref::floatValue() const noexcept {
    if (!value_) return 0.0;
    if (value_->kind() == PrefsKind::Integer) return static_cast<double>(value_->integer());
    return value_->floating();
}

bool NumberPref::setIntValue(std::int64_t value) noexcept {
    if (!value_) return false;
    value_->setInteger(value);
    return true;
}

bool NumberPref::setFloatValue(double value) noexcept {
    if (!value_) return false;
    value_->setFloating(keptFloat(value));
    return true;
}

bool BoolPref::boolValue() const noexcept { return value_ && value_->boolean(); }

bool BoolPref::setBoolValue(bool value) noexcept {
    if (!value_) return false;
    value_->setBoolean(value);
    return true;
}

Preferences::Preferences() = default;
Preferences::~Preferences() = default;

bool Preferences::load(const std::string& path, Preferences& prefs) noexcept {
    return guarded(false, [&] {
        if (!host::folderOfFileExists(path)) return false;
        PrefsValuePtr root;
        bool fromFile = false;
        try {
            // Too large, unreadable and missing alike read as empty text.
            std::optional<std::string> content = host::readWholeFile(path, host::kPrefsMaxFileSize);
            root = host::prefsTreeFromText(content ? std::move(*content) : std::string(), &fromFile);
        } catch (...) {
            // A tree too large for memory is as unreadable as any other.
            fromFile = false;
            root = host::prefsTreeFromText(std::string());
        }
        prefs.root_ = std::move(root);
        prefs.fromFile_ = fromFile;
        return true;
    });
}

bool Preferences::reload(const std::string& path) noexcept { return root_ && load(path, *this); }

bool Preferences::isEmpty() const noexcept { return !root_; }

bool Preferences::loadedFromFile() const noexcept { return root_ && fromFile_; }

bool Preferences::save(const std::string& path) noexcept {
    saveError_.clear();
    if (!root_) {
        saveError_ = "no preferences are loaded";
        return false;
    }
    PrefsValue* count = host::prefsSaveCount(*root_);
    const std::optional<PrefsValue> countBefore = count ? std::optional<PrefsValue>(*count) : std::nullopt;
    host::countPrefsSave(*root_);
    std::string error;
    const bool saved = guarded(false, [&] {
        // Measured first, so that a tree no file could carry is refused before any file is
        // touched; the text is then made as it is written, never held whole.
        const std::optional<std::size_t> size = host::measurePrefsText(*root_);
        if (!size) {
            error = "the text would not read back (a text ending in a backslash, or past the reader's limits)";
            return false;
        }
        // A producer that threw would leave its temporary file behind.
        const host::TextProducer produce = [&](const host::TextSink& write, std::string& why) {
            const bool made = guarded(false, [&] { return host::streamPrefsText(*root_, *size, write); });
            if (!made) why = "the text could not be made";
            return made;
        };
        return host::writeFileAtomically(path, produce, error);
    });
    // After a failed save the file still holds the old count, so the tree goes back to it.
    if (!saved && count) *count = *countBefore;
    if (saved) return true;
    guarded(false, [&] {
        saveError_ = error.empty() ? "not enough memory" : error;
        // The headless host keeps the record for its driver (a store without a tree, above,
        // tried no save and leaves none).
        host::Application::instance().appInfo().failedPrefsSaves.push_back({path, saveError_});
        return true;
    });
    return false;
}

bool Preferences::getOrCreateStringPref(const std::string& name, const std::string& defaultValue,
                                        StringPref& pref) noexcept {
    return attach(
        root_, name, [](const PrefsValue& v) { return v.kind() == PrefsKind::Text; },
        [&] { return PrefsValue::make(defaultValue); }, pref.value_);
}

bool Preferences::getOrCreateIntPref(const std::string& name, std::int64_t defaultValue, NumberPref& pref) noexcept {
    return attach(
        root_, name, [](const PrefsValue& v) { return v.isNumber(); }, [&] { return PrefsValue::make(defaultValue); },
        pref.value_);
}

bool Preferences::getOrCreateFloatPref(const std::string& name, double defaultValue, NumberPref& pref) noexcept {
    return attach(
        root_, name, [](const PrefsValue& v) { return v.isNumber(); },
        [&] { return PrefsValue::make(keptFloat(defaultValue)); }, pref.value_);
}

bool Preferences::getOrCreateBoolPref(const std::string& name, bool defaultValue, BoolPref& pref) noexcept {
    return attach(
        root_, name, [](const PrefsValue& v) { return v.kind() == PrefsKind::Boolean; },
        [&] { return PrefsValue::make(defaultValue); }, pref.value_);
}

}  // namespace hdi::core
