// An annotator: a callback that draws over the document view (with `annotate`) on each of the
// host's annotation messages while it is registered with the dispatcher and active.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Callback.h"

namespace hdi::core {

// Copies share the host annotator; an empty handle ignores everything.
class Annotator {
public:
    Annotator() = default;
    // A new host annotator, active until deactivated.
    Annotator(const std::string& name, const Callback& callback);

    Annotator(const Annotator&) = default;
    Annotator& operator=(const Annotator&) = default;

    // Starts and stops the annotation messages to the callback.
    void activate();
    void deactivate();
    // Frees the host annotator; every handle sharing it becomes empty.
    void destroy();

private:
    friend class Dispatcher;

    std::uint64_t id_ = 0;
};

}  // namespace hdi::core
