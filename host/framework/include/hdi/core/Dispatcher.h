// A plug-in's dispatcher: where it registers its annotators and document notifiers and installs
// key-press monitors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hdi/core/Callback.h"

namespace hdi::core {

class Annotator;
class Notifier;

// Keys a key-press monitor can watch. The digits are those of the main row.
enum VirtualKey : std::int32_t {
    UpArrowVirtualKey = 300,
    DownArrowVirtualKey = 310,
    LeftArrowVirtualKey = 320,
    RightArrowVirtualKey = 330,
    Digit4VirtualKey = 2050,
    Digit5VirtualKey = 2060,
    Digit6VirtualKey = 2070,
    Digit8VirtualKey = 2090,
};

class Dispatcher {
public:
    // While registered and active, the annotator's callback runs on the host's annotation messages.
    void registerAnnotator(const Annotator& annotator);
    void unregisterAnnotator(const Annotator& annotator);
    // The notifier's callback runs whenever the host sends that notifier; the registration
    // outlives the wrapper and lasts as long as the plug-in.
    void registerNotifier(const Notifier& notifier);

    // The callback runs on the main thread each time the key goes down, until the monitor is
    // removed. The framework watches the keyboard on a thread of its own, which hands each key to
    // the main thread and waits until the callback has returned. Answers the monitor's id, or 0
    // when the framework refuses the monitor.
    std::uint32_t addKeypressMonitor(VirtualKey key, const Callback& callback);
    // False when no monitor of this plug-in has the id.
    bool removeKeypressMonitor(std::uint32_t id);

    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

private:
    friend class Plugin;
    explicit Dispatcher(std::size_t slot) : slot_(slot) {}

    std::size_t slot_;
};

}  // namespace hdi::core
