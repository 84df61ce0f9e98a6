// The document file's reader, continued: the document's dictionaries.
#include <limits>
#include <optional>
#include <utility>

#include "DocumentReader.h"

namespace host::documentformat {

using Kind = DocumentReader::Kind;
using Member = DocumentReader::Member;
using Value = DocumentReader::Value;
using Scalar = DocumentReader::Scalar;

// --- Dictionaries

void DocumentReader::dictionaryKey(Frame& f, std::string& name) {
    // Once the frame has stopped, the key is marked Other so that dictionaryValue ignores the
    // value that follows it.
    if (f.stopped) {
        f.member = Member::Other;
        return;
    }
    f.key.swap(name);
    // The key stays in the frame until closeEntry moves it into the dictionary. The entry count
    // covers every dictionary in the document, so the limit applies to the total. A duplicate is
    // checked only against entries already closed into the target.
    f.member = Member::Entry;
    if (++entryCount_ > kMaxDocumentDictionaryEntries)
        element(f, at("the dictionaries hold more than " + std::to_string(kMaxDocumentDictionaryEntries) + " entries"));
    else if (f.target->entries.count(f.key) != 0) element(f, at("appears twice"));
}

void DocumentReader::dictionaryValue(Frame& f, Scalar& v) {
    if (f.stopped || f.member != Member::Entry) return;
    if (v.kind != Value::Object) return element(f, at("is not an entry object"));
    // The entry records the depth of the dictionary it sits in, taken before its own frame is
    // pushed.
    const std::size_t depth = f.depth;
    push(Kind::Entry);
    // entries_ grows and shrinks with the Entry frames: closeEntry pops both together, so entry()
    // always belongs to the innermost entry.
    entries_.emplace_back().depth = depth;
}

void DocumentReader::closeDictionary() {
    Frame& f = frames_.back();
    // The message is moved out before the frame goes, then raised once this dictionary's frame is
    // off the stack.
    std::string message = std::move(f.fault.message);
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

// An entry's type and value may come in either order, so both wait for its end. A value that is an
// object is read as a dictionary, unless the type has already said otherwise.
void DocumentReader::entryValue(Frame& f, Scalar& v) {
    EntryState& e = entry();
    if (f.member == Member::Type) {
        // These are listed in the order of the names in kEntryTypes, so nameIndex's result picks
        // the type directly.
        static constexpr EntryType kTypes[] = {EntryType::Dict, EntryType::Real, EntryType::Int, EntryType::Bool,
                                               EntryType::String};
        const int index = nameIndex(v, kEntryTypes);
        // A bad type is only recorded here; closeEntry reports it once the entry ends, after
        // checking that "type" was seen.
        if (v.kind != Value::String) e.type = EntryType::NotText;
        else if (index >= 0) e.type = kTypes[index];
        else e.type = EntryType::Unnamed, e.unnamedType = host::quoted(*v.text);
        return;
    }
    if (f.member != Member::Value) return;
    e.value = v;
    if (v.kind == Value::String) e.text = std::move(*v.text);
    // The stored copy keeps no pointer into the text just moved into e.text.
    e.value.text = nullptr;
    e.value.written = nullptr;
    // An object is read as a dictionary when the type is Dict or has not come yet. Any other type
    // leaves its members unread.
    if (v.kind != Value::Object || (e.type != EntryType::Unknown && e.type != EntryType::Dict)) return;
    // For example, with the top dictionary at depth 0, a nested dictionary may reach depth
    // kMaxDocumentNesting. The fault is only offered, so it counts only if the type turns out to
    // be Dict.
    if (e.depth + 1 > kMaxDocumentNesting) {
        e.nestedFault.offer(
            0, at("dictionaries are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels"));
        return;
    }
    e.nested = Dictionary::make();
    // This is saved so that closeEntry can take back the nested entries' count if a later "type"
    // is not dict.
    e.entryCountBefore = entryCount_;
    pushDictionary(e.nested.get(), e.depth + 1);
}

void DocumentReader::closeEntry() {
    Frame& f = frames_.back();
    EntryState& e = entry();
    f.member = Member::None;
    const Scalar& v = e.value;
    DictionaryEntry value;
    std::string message;
    // The checks run in a fixed order so that one entry reports one fault: a missing type first,
    // then a type that is not text, a missing value, a fault inside the entry, and finally a value
    // that does not fit its type.
    if (!seen(f, Member::Type)) message = at("lacks \"type\"");
    else if (e.type == EntryType::NotText) message = at("\"type\" is not a text");
    else if (!seen(f, Member::Value)) message = at("lacks \"value\"");
    else if (!f.fault.empty()) message = std::move(f.fault.message);
    else {
        switch (e.type) {
            case EntryType::Dict:
                if (v.kind != Value::Object) message = at("is not an object");
                else if (!e.nestedFault.empty()) message = std::move(e.nestedFault.message);
                else value = e.nested;
                break;
            case EntryType::Real:
                // A real is a 32-bit float, the one nearest to the number, unless that is infinite.
                if (!v.isNumber()) message = at("\"value\" of a real is not a number");
                else if (const std::optional<float> real = realEntryValue(numberOf(v))) value = *real;
                else message = at("\"value\" of a real is beyond a 32-bit float's range");
                break;
            case EntryType::Int: {
                constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
                constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
                // For example, Integer -2147483648 fits, while Unsigned 2147483648 exceeds highest
                // and is refused.
                if (v.kind == Value::Integer && v.integer >= lowest && v.integer <= highest)
                    value = static_cast<std::int32_t>(v.integer);
                else if (v.kind == Value::Unsigned && v.whole <= static_cast<std::uint64_t>(highest))
                    value = static_cast<std::int32_t>(v.whole);
                else message = at("\"value\" of an int is not a 32-bit integer");
                break;
            }
            case EntryType::Bool:
                if (v.kind == Value::Boolean) value = v.flag;
                else message = at("\"value\" of a bool is not true or false");
                break;
            case EntryType::String:
                if (v.kind == Value::String) value = std::move(e.text);
                else message = at("\"value\" of a string is not a text");
                break;
            default:
                message =
                    at("\"type\" " + e.unnamedType + " is none of \"dict\", \"real\", \"int\", \"bool\", \"string\"");
                break;
        }
    }
    // The entries of an object read as a dictionary that the type did not want are not counted.
    if (e.nested && e.type != EntryType::Dict) entryCount_ = e.entryCountBefore;
    // Both stacks are popped before the fault, so the fault and the insertion below land on the
    // enclosing dictionary's frame.
    entries_.pop_back();
    frames_.pop_back();
    if (!message.empty()) return fault(std::move(message));
    Frame& dictionary = frames_.back();
    // emplace never overwrites, and a key that appears twice was already faulted in dictionaryKey.
    dictionary.target->entries.emplace(std::move(dictionary.key), std::move(value));
}

}  // namespace host::documentformat
