// A host dictionary: a document's own, or one made to be stored in it. A wrapper refers to a
// dictionary; deleting the wrapper leaves the dictionary with its owner.
#pragma once

#include <memory>
#include <string>

namespace host {
class Dictionary;
}

namespace hdi::core {
class CurrentDocument;
}

namespace hdi::core::ai {

class Dictionary {
public:
    // A new, empty dictionary, stored nowhere yet.
    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // True when the key holds a dictionary; dict then refers to it, and changes made through dict
    // reach it. Otherwise dict is left as it was.
    bool getDictEntry(const std::string& key, Dictionary& dict) const;
    // Stores the dictionary under the key, replacing whatever the key held. What is stored is a
    // copy taken now, unless dict already refers to the dictionary the key holds.
    bool setDictEntry(const std::string& key, const Dictionary& dict);

    // True only when the key holds a real entry; only then is value written, with the entry's
    // 32-bit float widened to a double.
    bool getFloatEntry(const std::string& key, double& value) const;
    // Stores the number as a 32-bit float real entry, the float nearest to it, replacing the
    // key's old entry; NaN is stored as 0. False, and nothing changes, for a number no float
    // holds, one that would round to infinity (2^128 - 2^103 or more in size).
    bool setFloatEntry(const std::string& key, double value);

private:
    friend class hdi::core::CurrentDocument;
    explicit Dictionary(std::shared_ptr<host::Dictionary> dict);

    std::shared_ptr<host::Dictionary> dict_;
};

}  // namespace hdi::core::ai
