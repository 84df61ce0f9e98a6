// Helpers of the preference-store tests: a compact, kind-revealing text of a tree, a listing of
// a folder, and a probe installed into the atomic save for one test.
#pragma once

#include <charconv>
#include <filesystem>
#include <set>
#include <string>

#include "host/AtomicFile.h"
#include "prefs/PrefsValue.h"

namespace prefs_support {

// JSON-like, one line: integers bare, floating values always with a point or exponent ("2.0"),
// texts quoted with backslash, quote, tab and line feed escaped.
inline std::string describe(const host::PrefsValue& value) {
    using host::PrefsKind;
    auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') out += "\\n";
            else if (c == '\t') out += "\\t";
            else out += c;
        }
        return out + "\"";
    };
    switch (value.kind()) {
        case PrefsKind::Null: return "null";
        case PrefsKind::Boolean: return value.boolean() ? "true" : "false";
        case PrefsKind::Integer: return std::to_string(value.integer());
        case PrefsKind::Floating: {
            char buffer[64];
            std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.floating()).ptr);
            if (text.find_first_of(".e") == std::string::npos) text += ".0";
            return text;
        }
        case PrefsKind::Text: return quoted(value.text());
        case PrefsKind::Array: {
            std::string out = "[";
            for (const auto& element : *value.elements()) {
                if (out.size() > 1) out += ',';
                out += describe(*element);
            }
            return out + "]";
        }
        case PrefsKind::Object: {
            std::string out = "{";
            for (const auto& [name, member] : *value.members()) {
                if (out.size() > 1) out += ',';
                out += quoted(name);
                out += ':';
                out += describe(*member);
            }
            return out + "}";
        }
    }
    return "?";
}

// The description of what the reader makes of a text, or "unreadable".
inline std::string describeRead(const host::PrefsValuePtr& tree) { return tree ? describe(*tree) : "unreadable"; }

// What a new tree writes at its first save.
inline const std::string kNewTreeSavedOnce =
    "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":1,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\"\n\t}\n}";

// A file saved five times, with one key of the plug-in's.
inline const std::string kFileSavedFiveTimes =
    "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":5,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"radius\":30\n\t}\n}";

// A uid that no one on a test machine has.
inline constexpr unsigned kOtherUser = 54321;

// The names in the folder, sorted, each followed by a blank, with a slash after a folder and "@"
// after a symbolic link.
inline std::string folderListing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string() + (entry.is_symlink() ? "@" : entry.is_directory() ? "/" : ""));
    std::string listing;
    for (const std::string& name : names) listing += name + " ";
    return listing;
}

// The step's name, as a test says it.
inline std::string stepName(host::AtomicWriteStep step) {
    using host::AtomicWriteStep;
    switch (step) {
        case AtomicWriteStep::Created: return "created";
        case AtomicWriteStep::Reserved: return "reserved";
        case AtomicWriteStep::Grown: return "grown";
        case AtomicWriteStep::Overwritten: return "overwritten";
        case AtomicWriteStep::Written: return "written";
        case AtomicWriteStep::Flushed: return "flushed";
        case AtomicWriteStep::Closed: return "closed";
    }
    return "?";
}

// Installs a probe into the atomic save for one test and removes it afterwards.
class ProbeGuard {
public:
    explicit ProbeGuard(host::AtomicWriteProbe probe) : previous_(host::setAtomicWriteProbe(std::move(probe))) {}
    ~ProbeGuard() { host::setAtomicWriteProbe(std::move(previous_)); }
    ProbeGuard(const ProbeGuard&) = delete;
    ProbeGuard& operator=(const ProbeGuard&) = delete;

private:
    host::AtomicWriteProbe previous_;
};

}  // namespace prefs_support
