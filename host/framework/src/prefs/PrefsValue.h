// The tree of JSON values that the preference store keeps in memory: objects, arrays, texts,
// integer and floating numbers, booleans and null.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

class PrefsValue;

// Values are shared so that a preference handle stays valid however the tree around it grows
// or is replaced: a handle outliving its tree only stops reaching the file.
using PrefsValuePtr = std::shared_ptr<PrefsValue>;

// std::string compares as unsigned bytes, so the map's order is the order the file is written in,
// and emplace keeps the first of two members of the same name.
using PrefsMembers = std::map<std::string, PrefsValuePtr, std::less<>>;
using PrefsElements = std::vector<PrefsValuePtr>;

// In the order of the alternatives of PrefsValue's variant.
enum class PrefsKind { Null, Boolean, Integer, Floating, Text, Array, Object };

class PrefsValue {
public:
    PrefsValue() = default;
    explicit PrefsValue(bool value) : data_(value) {}
    explicit PrefsValue(std::int64_t value) : data_(value) {}
    explicit PrefsValue(double value) : data_(value) {}
    explicit PrefsValue(std::string value) : data_(std::move(value)) {}
    // Would otherwise become a boolean.
    explicit PrefsValue(const char*) = delete;
    explicit PrefsValue(PrefsElements elements) : data_(std::move(elements)) {}
    explicit PrefsValue(PrefsMembers members) : data_(std::move(members)) {}

    template <typename... Args>
    static PrefsValuePtr make(Args&&... args) {
        return std::make_shared<PrefsValue>(std::forward<Args>(args)...);
    }
    static PrefsValuePtr makeObject() { return make(PrefsMembers{}); }
    static PrefsValuePtr makeArray() { return make(PrefsElements{}); }

    PrefsKind kind() const { return static_cast<PrefsKind>(data_.index()); }
    bool isNumber() const { return kind() == PrefsKind::Integer || kind() == PrefsKind::Floating; }

    // Each reader answers the neutral value (false, 0, empty) for a value of another kind.
    bool boolean() const;
    std::int64_t integer() const;
    double floating() const;
    const std::string& text() const;

    // Null for a value of another kind.
    PrefsMembers* members() { return std::get_if<PrefsMembers>(&data_); }
    const PrefsMembers* members() const { return std::get_if<PrefsMembers>(&data_); }
    PrefsElements* elements() { return std::get_if<PrefsElements>(&data_); }
    const PrefsElements* elements() const { return std::get_if<PrefsElements>(&data_); }

    // The member of that name of an object, or null.
    PrefsValue* member(std::string_view name) const;

    void setBoolean(bool value) { data_ = value; }
    void setInteger(std::int64_t value) { data_ = value; }
    void setFloating(double value) { data_ = value; }
    void setText(std::string value) { data_ = std::move(value); }

    // Deep equality: same kinds (an integer never equals a floating value) and same contents.
    friend bool operator==(const PrefsValue& a, const PrefsValue& b);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, PrefsElements, PrefsMembers> data_;
};

}  // namespace host
