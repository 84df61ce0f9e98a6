// The menu that opens from a panel's menu button. Unlike the other handles, a new Flyout makes a
// new (empty) host menu at once; copies share it.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Callback.h"
#include "hdi/core/ComboBox.h"

namespace hdi::core {

class Flyout {
public:
    Flyout();

    // Appends the entry below the previous ones.
    void pushEntry(const ListEntry& entry);
    // Runs when the user chooses an entry.
    void setSelectionMadeCallback(const Callback& callback);
    // The identifier of the entry the user chose last; empty before any choice.
    std::string currentID() const;

private:
    std::uint64_t id_ = 0;

    friend class Panel;
};

}  // namespace hdi::core
