// A check box with its title. A click by the user turns it on (off when it was on), then runs the
// click callback.
#pragma once

#include "hdi/core/Callback.h"
#include "hdi/core/Widget.h"

namespace hdi::core {

class Checkbox : public Widget {
public:
    enum State {
        MixedState = -1,
        OffState = 0,
        OnState = 1,
    };

    Checkbox() = default;
    Checkbox(const Point& topLeft, const std::string& title, double width, State state);

    void setClickCallback(const Callback& callback);
    // Set by the program: runs no callback.
    void setState(State state);
    // OffState for an empty handle.
    State state() const;
};

}  // namespace hdi::core
