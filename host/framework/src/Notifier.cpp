/*
 * Each Notifier owns its own clone of the callback. Copying clones again, so no two notifiers
 * share one, and a null callback stays null.
 */
#include "hdi/core/Notifier.h"

namespace hdi::core {

Notifier::Notifier(NotifierType type, const Callback& callback) : type_(type), callback_(callback.clone()) {}

Notifier::Notifier(const Notifier& other)
    : type_(other.type_), callback_(other.callback_ ? other.callback_->clone() : nullptr) {}

Notifier& Notifier::operator=(const Notifier& other) {
    // Skipping self-assignment keeps reset from freeing the callback before it is cloned.
    if (this != &other) {
        type_ = other.type_;
        callback_.reset(other.callback_ ? other.callback_->clone() : nullptr);
    }
    return *this;
}

Notifier::~Notifier() = default;

}  // namespace hdi::core
