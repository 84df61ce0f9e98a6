// The host's own preferences: integers and reals under a prefix and a name, kept in a JSON file
// of the host's in the preferences root and written back at every change. A save that fails is
// told with the host's error alert, once for each reason between two loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>

namespace host {

class HostPreferences {
public:
    using Value = std::variant<std::int32_t, double>;

    void load(const std::filesystem::path& file);
    const Value* find(const std::string& prefix, const std::string& name) const;
    bool set(const std::string& prefix, const std::string& name, Value value);
    const std::filesystem::path& file() const { return file_; }

private:
    bool save();

    std::filesystem::path file_;
    std::map<std::pair<std::string, std::string>, Value> values_;
    std::set<std::string> toldFailures_;  // the reasons of failed saves told since the load
};

}  // namespace host
