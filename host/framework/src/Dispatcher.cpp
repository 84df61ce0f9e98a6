/*
 * Registers and unregisters annotators, notifiers and key monitors with the host plugin registry
 * under this dispatcher's slot.
 */
#include "hdi/core/Dispatcher.h"

#include "hdi/core/Annotator.h"
#include "hdi/core/Notifier.h"
#include "host/Plugins.h"

namespace hdi::core {

void Dispatcher::registerAnnotator(const Annotator& annotator) {
    // One host call both registers and unregisters; its last argument tells which.
    host::plugins().registerAnnotator(slot_, annotator.id_, true);
}

void Dispatcher::unregisterAnnotator(const Annotator& annotator) {
    host::plugins().registerAnnotator(slot_, annotator.id_, false);
}

void Dispatcher::registerNotifier(const Notifier& notifier) {
    // A notifier without a callback is not registered.
    if (notifier.callback_) host::plugins().registerNotifier(slot_, notifier.type_, *notifier.callback_);
}

std::uint32_t Dispatcher::addKeypressMonitor(VirtualKey key, const Callback& callback) {
    // The returned id is what removeKeypressMonitor takes.
    return host::plugins().addKeyMonitor(slot_, key, callback);
}

bool Dispatcher::removeKeypressMonitor(std::uint32_t id) { return host::plugins().removeKeyMonitor(slot_, id); }

}  // namespace hdi::core
