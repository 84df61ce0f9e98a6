// A document's dictionary as the host keeps it: entries under text keys, each a nested
// dictionary, a 32-bit real, a 32-bit integer, a boolean or a text. The document owns its
// dictionary; a framework wrapper shares the part it refers to, so it never dangles.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace host {

class Dictionary;
using DictionaryPtr = std::shared_ptr<Dictionary>;

// In the order of the file format's entry types "dict", "real", "int", "bool", "string".
using DictionaryEntry = std::variant<DictionaryPtr, float, std::int32_t, bool, std::string>;

class Dictionary {
public:
    static DictionaryPtr make() { return std::make_shared<Dictionary>(); }

    // Entries in byte-wise order of their keys.
    std::map<std::string, DictionaryEntry, std::less<>> entries;

    // A copy that shares no nested dictionary with this one.
    DictionaryPtr deepCopy() const;

    // Same keys with entries of the same kinds and values, nested dictionaries compared whole.
    friend bool operator==(const Dictionary& a, const Dictionary& b);
};

// The float a real entry keeps of a number: the nearest one (a tiny number may become a
// subnormal or zero, a number just above the largest float that float); NaN becomes 0. None for
// a number that would round to infinity, 2^128 - 2^103 or more in size.
std::optional<float> realEntryValue(double value);

}  // namespace host
