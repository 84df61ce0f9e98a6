// Load, save, load: what one save writes, the next load reads back to the same tree, with
// numbers as the file carries them (fixed point at 15 decimals; whole numbers beyond 64 bits
// read back as floating values), no save writes more than a bounded multiple of what it read, and
// the text a save streams is the one measured and written whole.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "prefs/PrefsText.h"

namespace {

using host::PrefsKind;
using host::PrefsValue;

void require(bool condition) {
    if (!condition) std::abort();
}

double numberOf(const PrefsValue& value) {
    return value.kind() == PrefsKind::Integer ? static_cast<double>(value.integer()) : value.floating();
}

// What reading a written number must give, by the C library rather than the store's own reader:
// a text without a point that fits 64 bits is an integer, any other text the floating value it
// stands for.
bool readsAsWritten(const PrefsValue& before, const PrefsValue& after) {
    const std::string written = host::formatPrefsNumber(numberOf(before));
    if (written.find('.') == std::string::npos) {
        errno = 0;
        const long long whole = std::strtoll(written.c_str(), nullptr, 10);
        if (errno == 0) return after.kind() == PrefsKind::Integer && after.integer() == whole;
    }
    return after.kind() == PrefsKind::Floating && after.floating() == std::strtod(written.c_str(), nullptr);
}

bool sameTree(const PrefsValue& before, const PrefsValue& after) {
    if (before.isNumber()) return after.isNumber() && readsAsWritten(before, after);
    if (before.kind() != after.kind()) return false;
    if (const host::PrefsElements* elements = before.elements()) {
        const host::PrefsElements& others = *after.elements();
        if (elements->size() != others.size()) return false;
        for (std::size_t i = 0; i < elements->size(); ++i)
            if (!sameTree(*(*elements)[i], *others[i])) return false;
        return true;
    }
    if (const host::PrefsMembers* members = before.members()) {
        const host::PrefsMembers& others = *after.members();
        if (members->size() != others.size()) return false;
        for (auto i = members->begin(), j = others.begin(); i != members->end(); ++i, ++j)
            if (i->first != j->first || !sameTree(*i->second, *j->second)) return false;
        return true;
    }
    return before == after;
}

// The most a save writes for a file of that many bytes. Indentation is what grows: an empty
// array, two bytes read, is written on three lines with one tab per level on each, 99 bytes at
// the deepest level the reader takes; the store's own members add a few lines more.
std::size_t mostWrittenFor(std::size_t bytes) { return 50 * bytes + 128; }

std::string written(const PrefsValue& tree) {
    std::string text;
    // A tree read from a file never holds a text that no file could carry, nor nests deeper than
    // the reader takes.
    require(host::writePrefsText(tree, text));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const host::PrefsValuePtr loaded =
        host::prefsTreeFromText(std::string(reinterpret_cast<const char*>(data), size));
    host::countPrefsSave(*loaded);
    // Only a text past the largest file read is refused, and only a large file can grow that far.
    std::string saved;
    if (!host::writePrefsText(*loaded, saved)) {
        require(mostWrittenFor(size) > host::kPrefsMaxFileSize);
        return 0;
    }
    require(saved.size() <= mostWrittenFor(size));
    // A save streams the same text, of the size measured before the file is touched.
    const std::optional<std::size_t> measured = host::measurePrefsText(*loaded);
    require(measured == saved.size());
    std::string streamed;
    require(host::streamPrefsText(*loaded, *measured, [&streamed](std::string_view piece) {
        streamed += piece;
        return true;
    }));
    require(streamed == saved);

    require(host::parsePrefsText(saved) != nullptr);
    const host::PrefsValuePtr reloaded = host::prefsTreeFromText(saved);
    require(sameTree(*loaded, *reloaded));

    // Once its numbers are in the file's form, the tree writes the same text every time.
    const std::string again = written(*reloaded);
    require(written(*host::prefsTreeFromText(again)) == again);
    return 0;
}
