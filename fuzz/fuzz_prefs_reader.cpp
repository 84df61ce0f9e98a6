// The preference file's reader on any bytes: no crash, no deep recursion, no more values than it
// read, carriage returns that change nothing, and a store that always ends up with a usable tree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "prefs/PrefsText.h"

namespace {

std::size_t valuesOf(const host::PrefsValue& value) {
    std::size_t values = 1;
    if (const host::PrefsElements* elements = value.elements())
        for (const auto& element : *elements) values += valuesOf(*element);
    else if (const host::PrefsMembers* members = value.members())
        for (const auto& member : *members) values += valuesOf(*member.second);
    return values;
}

std::size_t depthOf(const host::PrefsValue& value) {
    std::size_t deepest = 0;
    if (const host::PrefsElements* elements = value.elements())
        for (const auto& element : *elements) deepest = std::max(deepest, depthOf(*element));
    else if (const host::PrefsMembers* members = value.members())
        for (const auto& member : *members) deepest = std::max(deepest, depthOf(*member.second));
    else return 0;
    return deepest + 1;
}

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t valuesRead = 0;
    const host::PrefsValuePtr tree = host::parsePrefsText(std::string(text), &valuesRead);
    require(valuesRead <= host::kPrefsMaxValues + 1);
    // The tree holds what was read but for the values dropped.
    if (tree) require(depthOf(*tree) <= host::kPrefsMaxDepth && valuesOf(*tree) <= valuesRead);

    std::string withoutReturns;
    for (char c : text)
        if (c != '\r') withoutReturns += c;
    const host::PrefsValuePtr same = host::parsePrefsText(withoutReturns);
    require(!tree == !same);
    if (tree) require(*tree == *same);

    const host::PrefsValuePtr kept = host::prefsTreeFromText(std::string(text));
    require(kept && kept->members());
    const host::PrefsValue* prefs = kept->member("Prefs");
    require(prefs != nullptr);
    if (prefs->members()) require(prefs->member("SaveCount") && prefs->member("__vn") && prefs->member("__vs"));
    // A readable file with "Prefs" at its root is kept, whatever else it holds.
    if (tree && tree->member("Prefs")) require(kept->members()->size() == tree->members()->size());
    return 0;
}
