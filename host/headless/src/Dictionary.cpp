#include "host/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

DictionaryPtr Dictionary::deepCopy() const {
    DictionaryPtr copy = make();
    for (const auto& [key, entry] : entries) {
        if (const auto* nested = std::get_if<DictionaryPtr>(&entry))
            copy->entries.emplace(key, *nested ? (*nested)->deepCopy() : make());
        else copy->entries.emplace(key, entry);
    }
    return copy;
}

bool operator==(const Dictionary& a, const Dictionary& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (auto i = a.entries.begin(), j = b.entries.begin(); i != a.entries.end(); ++i, ++j) {
        if (i->first != j->first || i->second.index() != j->second.index()) return false;
        if (const auto* nested = std::get_if<DictionaryPtr>(&i->second)) {
            const DictionaryPtr& other = std::get<DictionaryPtr>(j->second);
            if (!*nested || !other ? *nested != other : !(**nested == *other)) return false;
        } else if (i->second != j->second) {
            return false;
        }
    }
    return true;
}

std::optional<float> realEntryValue(double value) {
    // Halfway between the largest float and 2^128, where rounding to the nearest (ties to even)
    // gives infinity.
    constexpr double rounded = 0x1.ffffffp127;
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::isnan(value)) return 0.0f;
    if (std::fabs(value) >= rounded) return std::nullopt;
    // Between the largest float and that halfway the nearest float is the largest, and a double
    // beyond a float's range must never be converted.
    return static_cast<float>(std::clamp(value, -largest, largest));
}

}  // namespace host
