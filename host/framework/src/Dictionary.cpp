/*
 * A Dictionary wraps a shared host dictionary. Copies of the wrapper, and dictionaries read with
 * getDictEntry, share the same host object, while setDictEntry stores a deep copy. Getters fail
 * and leave their output unchanged when the key is missing or holds another type.
 */
#include "hdi/core/Dictionary.h"

#include <optional>

#include "host/Dictionary.h"

namespace hdi::core::ai {

Dictionary::Dictionary() : dict_(host::Dictionary::make()) {}

Dictionary::Dictionary(std::shared_ptr<host::Dictionary> dict) : dict_(std::move(dict)) {}

Dictionary::~Dictionary() = default;

bool Dictionary::getDictEntry(const std::string& key, Dictionary& dict) const {
    const auto at = dict_->entries.find(key);
    if (at == dict_->entries.end()) return false;
    const auto* nested = std::get_if<host::DictionaryPtr>(&at->second);
    if (!nested) return false;
    // The output now shares the nested dictionary, so changes made through it show up in this one.
    dict.dict_ = *nested;
    return true;
}

bool Dictionary::setDictEntry(const std::string& key, const Dictionary& dict) {
    const auto at = dict_->entries.find(key);
    if (at != dict_->entries.end()) {
        const auto* held = std::get_if<host::DictionaryPtr>(&at->second);
        // Storing the very dictionary already held under the key changes nothing.
        if (held && *held == dict.dict_) return true;
    }
    // A copy, taken before anything changes, so that no dictionary is ever stored in two places
    // or inside itself.
    host::DictionaryPtr copy = dict.dict_->deepCopy();
    dict_->entries.insert_or_assign(key, std::move(copy));
    return true;
}

bool Dictionary::getFloatEntry(const std::string& key, double& value) const {
    const auto at = dict_->entries.find(key);
    if (at == dict_->entries.end()) return false;
    const auto* real = std::get_if<float>(&at->second);
    if (!real) return false;
    // Entries are stored as float, so a value read back may differ from the double that was set.
    value = *real;
    return true;
}

bool Dictionary::setFloatEntry(const std::string& key, double value) {
    const std::optional<float> real = host::realEntryValue(value);
    // Values the host cannot store as a real are refused, and the entry is left as it was.
    if (!real) return false;
    dict_->entries.insert_or_assign(key, *real);
    return true;
}

}  // namespace hdi::core::ai
