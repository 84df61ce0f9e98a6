// The framework's preference store: one JSON file held in memory as a tree whose object "Prefs"
// holds the keys, reached through typed handles and written back whole by every save. No
// operation of the store or its handles throws; a failure shows only in its answer, and a failed
// save's reason in saveError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {
class PrefsValue;
}

namespace hdi::core {

class Preferences;

// A handle on a text key. An empty handle reads an empty text and ignores changes.
class StringPref {
public:
    StringPref() = default;

    bool isEmpty() const noexcept { return !value_; }
    std::string stringValue() const noexcept;
    // False for an empty handle.
    bool setStringValue(const std::string& value) noexcept;

private:
    friend class Preferences;
    std::shared_ptr<host::PrefsValue> value_;
};

// A handle on a number key, integer or floating alike. An empty handle reads 0 and ignores changes.
class NumberPref {
public:
    NumberPref() = default;

    bool isEmpty() const noexcept { return !value_; }
    // A floating value rounded half away from zero, held within the 64-bit range.
    std::int64_t intValue() const noexcept;
    double floatValue() const noexcept;
    // False for an empty handle.
    bool setIntValue(std::int64_t value) noexcept;
    // NaN is stored as 0 and other values are held within plus or minus 3.4028234663852886e38.
    bool setFloatValue(double value) noexcept;

private:
    friend class Preferences;
    std::shared_ptr<host::PrefsValue> value_;
};

// A handle on a boolean key. An empty handle reads false and ignores changes.
class BoolPref {
public:
    BoolPref() = default;

    bool isEmpty() const noexcept { return !value_; }
    bool boolValue() const noexcept;
    // False for an empty handle.
    bool setBoolValue(bool value) noexcept;

private:
    friend class Preferences;
    std::shared_ptr<host::PrefsValue> value_;
};

class Preferences {
public:
    // Empty: no tree until a load.
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Reads the file at path into prefs, replacing any tree it held. A missing, unreadable or
    // foreign file gives the tree of a new file; so does a file over 16 MiB or one that nests
    // containers more than 32 deep, which are unreadable too. False, with prefs unchanged, only
    // when the file's folder does not exist (or when not even a new tree finds memory).
    static bool load(const std::string& path, Preferences& prefs) noexcept;
    // The same for an object that already holds a tree; false, changing nothing, for one that
    // holds none. Handles got from the old tree no longer reach the file.
    bool reload(const std::string& path) noexcept;
    bool isEmpty() const noexcept;
    // True when the last load took the file's own tree; false while no tree is loaded and when
    // the load gave the tree of a new file (the file missing, empty, unreadable or foreign).
    bool loadedFromFile() const noexcept;

    // Counts the save in "SaveCount" and replaces the file (through symbolic links, their target)
    // with the whole tree, atomically. False when no tree is loaded, when the text would be one
    // that no load reads back (over 16 MiB, say: the file is then not touched at all), or when
    // the file could not be replaced, as one that is read-only or another user's never is; the
    // old file and the count then stay.
    bool save(const std::string& path) noexcept;
    // Why the last save failed, as a message gives it ("the file is write-protected", "No space
    // left on device"); empty before any save and after one that succeeded.
    const std::string& saveError() const noexcept { return saveError_; }

    // Make the handle refer to the key of that name in "Prefs", creating it with the default when
    // missing, and answer true. A key of another kind (or a "Prefs" that is not an object) stays
    // in the file untouched: the handle then holds the default on its own, its changes never reach
    // the file, and the answer is false. Without a tree the handle becomes empty (false).
    bool getOrCreateStringPref(const std::string& name, const std::string& defaultValue, StringPref& pref) noexcept;
    bool getOrCreateIntPref(const std::string& name, std::int64_t defaultValue, NumberPref& pref) noexcept;
    bool getOrCreateFloatPref(const std::string& name, double defaultValue, NumberPref& pref) noexcept;
    bool getOrCreateBoolPref(const std::string& name, bool defaultValue, BoolPref& pref) noexcept;

private:
    std::shared_ptr<host::PrefsValue> root_;
    bool fromFile_ = false;
    std::string saveError_;
};

}  // namespace hdi::core
