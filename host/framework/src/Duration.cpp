/*
 * A Duration counts seconds: days convert at 86400 seconds each, and the time zone offset comes
 * from the host.
 */
#include "hdi/core/Duration.h"

#include "host/Application.h"

namespace hdi::core {

Duration Duration::Days(double days) { return Duration(days * 86400.0); }

Duration Duration::TimeZoneOffset() {
    return Duration(static_cast<double>(host::Application::instance().timeZoneOffset().count()));
}

}  // namespace hdi::core
