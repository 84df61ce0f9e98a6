// The writer of the preference file's layout: tabs and line feeds, members in byte-wise order,
// numbers in fixed point without trailing zeros, only the double quote escaped. It writes only
// what the reader takes back: no deeper nesting than it reads, no more values than it counts, no
// larger text than it opens.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "prefs/PrefsText.h"

namespace host {
namespace {

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // depth counts the containers around the value; the root is at 0.
    bool write(const PrefsValue& value, std::size_t depth) {
        // The tree may hold more than a file does: a plug-in can add any number of keys.
        if (++values_ > kPrefsMaxValues) return false;
        switch (value.kind()) {
            case PrefsKind::Null: out_ += "null"; return true;
            case PrefsKind::Boolean: out_ += value.boolean() ? "true" : "false"; return true;
            case PrefsKind::Integer: out_ += formatPrefsNumber(static_cast<double>(value.integer())); return true;
            case PrefsKind::Floating: out_ += formatPrefsNumber(value.floating()); return true;
            case PrefsKind::Text: return writeText(value.text());
            case PrefsKind::Array: return depth < kPrefsMaxDepth && writeArray(*value.elements(), depth);
            case PrefsKind::Object: return depth < kPrefsMaxDepth && writeObject(*value.members(), depth);
        }
        return false;
    }

private:
    // Checked before every text and after every value: the largest piece written in between is a
    // line's tabs and a number, so the text never passes the limit by more than a few hundred
    // bytes before the writer gives up.
    bool fits(std::size_t more = 0) const { return out_.size() + more <= kPrefsMaxFileSize; }

    void tabs(std::size_t depth) { out_.append(depth, '\t'); }

    void open(char bracket, std::size_t depth) {
        if (depth > 0) {
            out_ += '\n';
            tabs(depth);
        }
        out_ += bracket;
        out_ += '\n';
    }

    // After an empty container's opening this makes its two line feeds.
    void close(char bracket, std::size_t depth) {
        out_ += '\n';
        tabs(depth);
        out_ += bracket;
    }

    bool writeObject(const PrefsMembers& members, std::size_t depth) {
        open('{', depth);
        bool first = true;
        for (const auto& [name, value] : members) {
            if (!first) out_ += ",\n";
            first = false;
            tabs(depth + 1);
            if (!writeText(name)) return false;
            out_ += ':';
            if (!write(*value, depth + 1) || !fits()) return false;
        }
        close('}', depth);
        return fits();
    }

    bool writeArray(const PrefsElements& elements, std::size_t depth) {
        open('[', depth);
        bool first = true;
        for (const PrefsValuePtr& element : elements) {
            if (!first) out_ += ",\n";
            first = false;
            tabs(depth + 1);
            if (!write(*element, depth + 1) || !fits()) return false;
        }
        close(']', depth);
        return fits();
    }

    // Names go through here too: a name holding a quote would otherwise end early and throw the
    // rest of the file out of step.
    bool writeText(const std::string& text) {
        if (!text.empty() && text.back() == '\\') return false;
        const auto quotes = static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
        if (!fits(text.size() + quotes + 2)) return false;
        out_ += '"';
        for (char c : text) {
            if (c == '"') out_ += '\\';
            out_ += c;
        }
        out_ += '"';
        return true;
    }

    std::string& out_;
    std::size_t values_ = 0;
};

}  // namespace

std::string formatPrefsNumber(double value) {
    // The tree never holds these; should one slip in, the file must stay readable.
    if (std::isnan(value)) value = 0.0;
    if (std::isinf(value)) value = value > 0 ? DBL_MAX : -DBL_MAX;
    // Fixed point of the largest double: 309 digits, sign, point and 15 decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 15);
    std::string text(buffer, result.ptr);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

bool writePrefsText(const PrefsValue& tree, std::string& out) {
    out.clear();
    return Writer(out).write(tree, 0) && out.size() <= kPrefsMaxFileSize;
}

}  // namespace host
