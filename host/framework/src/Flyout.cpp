/*
 * Each Flyout holds only an id from host::ui(). Every call looks the flyout up again, and does
 * nothing or answers an empty ID when the lookup finds none.
 */
#include "hdi/core/Flyout.h"

#include "host/Ui.h"

namespace hdi::core {

Flyout::Flyout() : id_(host::ui().makeFlyout()) {}

void Flyout::pushEntry(const ListEntry& entry) {
    if (host::UiFlyout* f = host::ui().flyout(id_)) f->entries.push_back(entry);
}

void Flyout::setSelectionMadeCallback(const Callback& callback) {
    if (host::UiFlyout* f = host::ui().flyout(id_)) f->onSelection.reset(callback.clone());
}

std::string Flyout::currentID() const {
    const host::UiFlyout* f = host::ui().flyout(id_);
    return f ? f->currentID : std::string();
}

}  // namespace hdi::core
