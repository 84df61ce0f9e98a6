/*
 * Reads and writes numeric preferences in the host application's preference store, keyed by a
 * prefix and a name. Each getter leaves its output untouched and returns false when nothing usable
 * is stored.
 */
#include "hdi/core/AiPreferences.h"

#include "host/Application.h"

namespace hdi::core::ai {

bool Preferences::getFloatPref(const std::string& prefix, const std::string& name, double& value) const {
    const auto* stored = host::Application::instance().preferences().find(prefix, name);
    if (!stored) return false;
    // A stored integer also reads as a float: 3 becomes 3.0.
    value = std::holds_alternative<double>(*stored) ? std::get<double>(*stored) : std::get<std::int32_t>(*stored);
    return true;
}

bool Preferences::getIntPref(const std::string& prefix, const std::string& name, std::int32_t& value) const {
    const auto* stored = host::Application::instance().preferences().find(prefix, name);
    // A stored float does not read as an integer; the call fails instead of truncating.
    if (!stored || !std::holds_alternative<std::int32_t>(*stored)) return false;
    value = std::get<std::int32_t>(*stored);
    return true;
}

bool Preferences::setIntPref(const std::string& prefix, const std::string& name, std::int32_t value) {
    return host::Application::instance().preferences().set(prefix, name, value);
}

bool Preferences::setFloatPref(const std::string& prefix, const std::string& name, double value) {
    return host::Application::instance().preferences().set(prefix, name, value);
}

}  // namespace hdi::core::ai
