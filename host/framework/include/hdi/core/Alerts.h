// Modal alerts of the host. The headless host logs each one and lets its responder answer.
#pragma once

#include <string>

namespace hdi::core::alerts {

// A modal message with one OK button.
void message(const std::string& text);
// A modal error alert with one OK button.
void error(const std::string& text);
// The system beep.
void beep();

}  // namespace hdi::core::alerts
