// The preference file's lenient reader. It walks the text once with an explicit stack of open
// containers, so no file can make it recurse.
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "prefs/PrefsText.h"

namespace host {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool startsNumber(char c) { return c == '-' || c == '.' || isDigit(c); }
bool startsWord(char c) { return c == 't' || c == 'T' || c == 'f' || c == 'F' || c == 'n' || c == 'N'; }
bool startsScalar(char c) { return c == '"' || startsNumber(c) || startsWord(c); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The file is read line by line with its carriage returns dropped. The line feed that follows
// every line, the last one included, changes nothing the reader does, so only the carriage
// returns need dropping, in place: a copy would hold the file twice while its tree is built.
std::string withoutReturns(std::string content) {
    std::erase(content, '\r');
    return content;
}

// A floating number read as atof would, but in any locale and never infinite: the writer has no
// text for infinity that the reader would take back.
double readFloating(const char* first, const char* last) {
    double value = 0.0;
    auto [end, error] = std::from_chars(first, last, value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        const bool negative = *first == '-';
        const char* point = static_cast<const char*>(std::memchr(first, '.', static_cast<std::size_t>(last - first)));
        bool large = false;
        for (const char* p = first; p != point && p != last; ++p) large = large || (isDigit(*p) && *p != '0');
        value = large ? DBL_MAX : 0.0;
        if (negative) value = -value;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return value;
}

// A whole number as atoll reads it where it fits 64 bits; beyond them it is the real number the
// writer meant (it writes 1e20 as "100000000000000000000"), so it is read as a floating value.
PrefsValuePtr readWholeNumber(const char* first, const char* last) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    (void)end;
    if (error == std::errc::result_out_of_range) return PrefsValue::make(readFloating(first, last));
    return PrefsValue::make(error == std::errc() ? value : std::int64_t{0});
}

class Reader {
public:
    explicit Reader(std::string content) : text_(withoutReturns(std::move(content))) {}

    PrefsValuePtr read() {
        skipBlanks();
        if (pos_ == text_.size()) return nullptr;
        const char first = text_[pos_];
        if (first == '{' || first == '[') {
            PrefsValuePtr top = readContainer();
            if (!top || !readAfterTop()) return nullptr;
            return top;
        }
        if (!startsScalar(first)) return nullptr;
        PrefsValuePtr value = readScalar();
        ++values_;
        if (!value) return nullptr;
        skipBlanks();
        return pos_ == text_.size() ? value : nullptr;
    }

    // Those dropped included; past kPrefsMaxValues only where the reader stopped.
    std::size_t valuesRead() const { return values_; }

private:
    enum class Await { Name, Value };

    struct Open {
        PrefsValuePtr container;
        bool isObject;
        Await await = Await::Name;
        std::string name;
    };

    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }

    // After the top container: further containers are read and dropped, any other value, a colon
    // or a closer is fatal, everything else is skipped.
    bool readAfterTop() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '{' || c == '[') {
                if (!readContainer()) return false;
            } else if (startsScalar(c) || c == ':' || c == '}' || c == ']') {
                return false;
            } else {
                ++pos_;
            }
        }
        return true;
    }

    // Reads from the opening bracket at pos_ to its closer; null when the text is unreadable.
    PrefsValuePtr readContainer() {
        std::vector<Open> open;
        // A colon counts only after a member name with nothing but blanks since.
        bool colonAllowed = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (isBlank(c)) {
                ++pos_;
                continue;
            }
            const bool nameBefore = colonAllowed;
            colonAllowed = false;
            if (c == '{' || c == '[') {
                if (open.size() == kPrefsMaxDepth || !countValue()) return nullptr;
                const bool isObject = c == '{';
                open.push_back(
                    {isObject ? PrefsValue::makeObject() : PrefsValue::makeArray(), isObject, Await::Name, {}});
                ++pos_;
            } else if (c == '}' || c == ']') {
                if (open.empty() || open.back().isObject != (c == '}')) return nullptr;
                ++pos_;
                PrefsValuePtr done = std::move(open.back().container);
                open.pop_back();
                if (open.empty()) return done;
                place(open.back(), std::move(done));
            } else if (c == ':') {
                if (!nameBefore) return nullptr;
                ++pos_;
            } else if (c == '"' && !open.empty() && open.back().isObject && open.back().await == Await::Name) {
                std::optional<std::string> name = readText();
                if (!name) return nullptr;
                open.back().name = std::move(*name);
                open.back().await = Await::Value;
                colonAllowed = true;
            } else if (startsScalar(c)) {
                if (!countValue()) return nullptr;
                PrefsValuePtr value = readScalar();
                if (!value || open.empty()) return nullptr;
                place(open.back(), std::move(value));
            } else {
                ++pos_;
            }
        }
        return nullptr;  // still open at the end of the text
    }

    // An element joins its array; in an object a value belongs to the name before it, and one
    // without a name is dropped. The first member of a name stays.
    static void place(Open& into, PrefsValuePtr value) {
        if (!into.isObject) {
            into.container->elements()->push_back(std::move(value));
        } else if (into.await == Await::Value) {
            into.container->members()->emplace(std::move(into.name), std::move(value));
            into.name.clear();
            into.await = Await::Name;
        }
    }

    // A text, number or word at pos_; null when it cannot be read.
    PrefsValuePtr readScalar() {
        const char c = text_[pos_];
        if (c == '"') {
            std::optional<std::string> text = readText();
            return text ? PrefsValue::make(std::move(*text)) : nullptr;
        }
        if (startsNumber(c)) return readNumber();
        return readWord();
    }

    // From the opening quote at pos_ to the next quote that no backslash precedes; a backslash
    // before a quote is the only escape.
    std::optional<std::string> readText() {
        const std::size_t start = pos_ + 1;
        std::size_t close = start;
        for (;;) {
            close = text_.find('"', close);
            if (close == std::string::npos) return std::nullopt;
            if (text_[close - 1] != '\\') break;
            ++close;
        }
        std::string value;
        value.reserve(close - start);
        for (std::size_t i = start; i < close; ++i) {
            if (text_[i] == '\\' && text_[i + 1] == '"') ++i;
            value.push_back(text_[i]);
        }
        pos_ = close + 1;
        return value;
    }

    PrefsValuePtr readNumber() {
        const std::size_t start = pos_++;
        bool point = text_[start] == '.';
        while (pos_ < text_.size() && (isDigit(text_[pos_]) || text_[pos_] == '.')) {
            point = point || text_[pos_] == '.';
            ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (point) return PrefsValue::make(readFloating(first, last));
        return readWholeNumber(first, last);
    }

    // true, false or null in any mix of cases; anything else that starts like them is fatal.
    PrefsValuePtr readWord() {
        static constexpr std::string_view kWords[] = {"true", "false", "null"};
        for (std::size_t w = 0; w < 3; ++w) {
            const std::string_view word = kWords[w];
            if (word[0] != lower(text_[pos_])) continue;
            if (text_.size() - pos_ < word.size()) return nullptr;
            for (std::size_t i = 1; i < word.size(); ++i)
                if (lower(text_[pos_ + i]) != word[i]) return nullptr;
            pos_ += word.size();
            if (w == 2) return PrefsValue::make();
            return PrefsValue::make(w == 0);
        }
        return nullptr;
    }

    // Counted before the value is made, so a file of millions is refused having built no more
    // than the tree of a file the store reads.
    bool countValue() { return ++values_ <= kPrefsMaxValues; }

    std::string text_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
};

}  // namespace

PrefsValuePtr parsePrefsText(std::string fileContent, std::size_t* valuesRead) {
    Reader reader(std::move(fileContent));
    PrefsValuePtr tree = reader.read();
    if (valuesRead) *valuesRead = reader.valuesRead();
    return tree;
}

}  // namespace host
