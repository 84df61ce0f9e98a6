#include "DocumentFormat.h"

namespace host::documentformat {

namespace {

// Characters, not bytes: a place is escaped, so it is UTF-8 throughout.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The dot that joins a step to the one before it; a key follows without one.
std::size_t dotBefore(const std::string& step) { return step.front() != '[' ? 1 : 0; }

}  // namespace

std::string placeOf(const std::vector<std::string>& steps) {
    std::string place;
    for (const std::string& step : steps) {
        if (!place.empty() && dotBefore(step)) place += '.';
        place += step;
    }
    if (steps.size() < 3 || characters(place) <= kPlaceCharacters) return place;
    // The first step says which layer or the dictionary, the last what is at fault.
    const std::size_t head = characters(steps.front()) + 3;
    const std::size_t room = kPlaceCharacters > head ? kPlaceCharacters - head : 0;
    std::size_t from = steps.size() - 1;
    std::size_t used = characters(steps.back());
    while (from > 1) {
        const std::size_t more = characters(steps[from - 1]) + dotBefore(steps[from]);
        if (used + more > room) break;
        used += more;
        --from;
    }
    place = steps.front() + "...";
    for (std::size_t i = from; i < steps.size(); ++i) {
        if (i > from && dotBefore(steps[i])) place += '.';
        place += steps[i];
    }
    return place;
}

}  // namespace host::documentformat
