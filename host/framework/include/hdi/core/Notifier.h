// A request for one of the host's notifiers, with the callback that answers it. The wrapper may
// be a temporary: registering it with the dispatcher keeps what it asks for.
#pragma once

#include <memory>

#include "hdi/core/Callback.h"

namespace hdi::core {

enum NotifierType {
    DocumentChangedNotifierType = 190,       // "AI Document Changed Notifier": another open document became current
    DocumentAboutToCloseNotifierType = 200,  // "AI Document About To Close Notifier"
    DocumentOpenedNotifierType = 220,        // "AI Document Opened Notifier": a document was created or opened
};

class Notifier {
public:
    Notifier(NotifierType type, const Callback& callback);
    Notifier(const Notifier& other);
    Notifier& operator=(const Notifier& other);
    ~Notifier();

    NotifierType type() const { return type_; }

private:
    friend class Dispatcher;

    NotifierType type_;
    std::unique_ptr<Callback> callback_;
};

}  // namespace hdi::core
