// The writer of the preference file's layout: tabs and line feeds, members in byte-wise order,
// numbers in fixed point without trailing zeros, only the double quote escaped. It writes only
// what the reader takes back: no deeper nesting than it reads, no more values than it counts, no
// larger text than it opens.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "prefs/PrefsText.h"

namespace host {
namespace {

// Takes the text's place in the pass that measures it. The text is measured before it is made:
// a save refuses a tree before it touches a file, the store checks a file's tree without making
// its text, and a text made whole gets a string of its exact size (grown by doubling, one near
// the size limit took several times its size on the way).
struct TextSize {
    std::size_t bytes = 0;

    std::size_t size() const { return bytes; }
    TextSize& operator+=(char) {
        ++bytes;
        return *this;
    }
    TextSize& operator+=(std::string_view text) {
        bytes += text.size();
        return *this;
    }
    void append(std::size_t count, char) { bytes += count; }
};

// Takes the text's place in a save that streams it: gathers it into pieces of some 64 KiB for
// the sink, and after a piece the sink refused gives it no more.
class TextPieces {
public:
    explicit TextPieces(const TextSink& sink) : sink_(sink) { buffer_.reserve(kPiece + kPiece / 4); }

    std::size_t size() const { return given_ + buffer_.size(); }
    TextPieces& operator+=(char c) {
        buffer_ += c;
        return giveWhenFull();
    }
    TextPieces& operator+=(std::string_view text) {
        buffer_ += text;
        return giveWhenFull();
    }
    void append(std::size_t count, char c) {
        buffer_.append(count, c);
        giveWhenFull();
    }

    // Gives what is gathered; false when the sink refused any piece.
    bool finish() {
        give();
        return !refused_;
    }

private:
    static constexpr std::size_t kPiece = std::size_t{64} << 10;

    TextPieces& giveWhenFull() {
        if (buffer_.size() >= kPiece) give();
        return *this;
    }
    void give() {
        if (!refused_ && !buffer_.empty()) refused_ = !sink_(buffer_);
        given_ += buffer_.size();
        buffer_.clear();
    }

    const TextSink& sink_;
    std::string buffer_;
    std::size_t given_ = 0;
    bool refused_ = false;
};

// Out is a std::string, a TextSize or TextPieces.
template <typename Out>
class Writer {
    static constexpr bool kMeasuring = std::is_same_v<Out, TextSize>;

public:
    explicit Writer(Out& out) : out_(out) {}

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
    // line's tabs and a number, so the measure stops within a few hundred bytes past the limit.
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
        // Each double quote is written with a backslash.
        const auto quotes = static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
        const std::size_t written = text.size() + quotes + 2;
        if (!fits(written)) return false;
        if constexpr (kMeasuring) {
            out_.bytes += written;
            return true;
        }
        out_ += '"';
        for (char c : text) {
            if (c == '"') out_ += '\\';
            out_ += c;
        }
        out_ += '"';
        return true;
    }

    Out& out_;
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

std::optional<std::size_t> measurePrefsText(const PrefsValue& tree) {
    TextSize size;
    if (!Writer(size).write(tree, 0) || size.size() > kPrefsMaxFileSize) return std::nullopt;
    return size.size();
}

bool writePrefsText(const PrefsValue& tree, std::string& out) {
    out.clear();
    const std::optional<std::size_t> size = measurePrefsText(tree);
    if (!size) return false;
    out.reserve(*size);
    // A text other than measured could be one the reader refuses.
    return Writer(out).write(tree, 0) && out.size() == *size;
}

bool streamPrefsText(const PrefsValue& tree, std::size_t measured, const TextSink& sink) {
    TextPieces pieces(sink);
    const bool written = Writer(pieces).write(tree, 0);
    return pieces.finish() && written && pieces.size() == measured;
}

}  // namespace host
