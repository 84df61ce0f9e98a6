/*
 * Hands messages, errors and beeps to the host application's alerts, each tagged with its kind; a
 * beep carries empty text.
 */
#include "hdi/core/Alerts.h"

#include "host/Application.h"

namespace hdi::core::alerts {

void message(const std::string& text) { host::Application::instance().alert(host::AlertRecord::Message, text); }

void error(const std::string& text) { host::Application::instance().alert(host::AlertRecord::Error, text); }

void beep() { host::Application::instance().alert(host::AlertRecord::Beep, ""); }

}  // namespace hdi::core::alerts
