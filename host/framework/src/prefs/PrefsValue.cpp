/*
 * Reads a preference value's variant and compares two trees. Each reader answers a neutral value
 * when another alternative is held, and member() looks a name up in an object's map. Equality
 * checks the kinds first, then compares the contents, recursing through arrays and objects.
 */
#include "prefs/PrefsValue.h"

namespace host {

bool PrefsValue::boolean() const {
    const bool* value = std::get_if<bool>(&data_);
    return value && *value;
}

std::int64_t PrefsValue::integer() const {
    const std::int64_t* value = std::get_if<std::int64_t>(&data_);
    return value ? *value : 0;
}

double PrefsValue::floating() const {
    const double* value = std::get_if<double>(&data_);
    return value ? *value : 0.0;
}

const std::string& PrefsValue::text() const {
    // A value that is not a text gets a reference to this static empty string, which outlives
    // every tree.
    static const std::string none;
    const std::string* value = std::get_if<std::string>(&data_);
    return value ? *value : none;
}

PrefsValue* PrefsValue::member(std::string_view name) const {
    const PrefsMembers* all = members();
    if (!all) return nullptr;
    // The map's std::less<> comparator lets find take the string_view without building a string.
    auto found = all->find(name);
    return found == all->end() ? nullptr : found->second.get();
}

bool operator==(const PrefsValue& a, const PrefsValue& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case PrefsKind::Null: return true;
        case PrefsKind::Boolean: return a.boolean() == b.boolean();
        case PrefsKind::Integer: return a.integer() == b.integer();
        // With IEEE doubles, a NaN compares unequal even to itself.
        case PrefsKind::Floating: return a.floating() == b.floating();
        case PrefsKind::Text: return a.text() == b.text();
        case PrefsKind::Array: {
            const PrefsElements& x = *a.elements();
            const PrefsElements& y = *b.elements();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!(*x[i] == *y[i])) return false;
            return true;
        }
        case PrefsKind::Object: {
            const PrefsMembers& x = *a.members();
            const PrefsMembers& y = *b.members();
            if (x.size() != y.size()) return false;
            // Both maps keep their names sorted, so two maps of equal size can be walked in step,
            // pair by pair.
            for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
                if (i->first != j->first || !(*i->second == *j->second)) return false;
            return true;
        }
    }
    return false;
}

}  // namespace host
