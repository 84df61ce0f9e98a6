// The host application's own preference store: values under a prefix and a name, kept by the
// host between its runs.
#pragma once

#include <cstdint>
#include <string>

namespace hdi::core::ai {

class Preferences {
public:
    // Each getter answers false, leaving value alone, when nothing of that kind is stored.
    // A real-number read also takes a stored integer.
    bool getFloatPref(const std::string& prefix, const std::string& name, double& value) const;
    bool getIntPref(const std::string& prefix, const std::string& name, std::int32_t& value) const;
    bool setIntPref(const std::string& prefix, const std::string& name, std::int32_t value);
    bool setFloatPref(const std::string& prefix, const std::string& name, double value);
};

}  // namespace hdi::core::ai
