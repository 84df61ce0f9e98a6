// What the document file's reader and writer share: the names the format gives to stroke caps,
// joins and dictionary entry types, and how a message names the place it is about.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "host/DocumentFile.h"

namespace host::documentformat {

struct DocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kCapNames[] = {"butt", "round", "projecting"};
inline constexpr const char* kJoinNames[] = {"miter", "round", "bevel"};
// In the order of DictionaryEntry's alternatives.
inline constexpr const char* kEntryTypes[] = {"dict", "real", "int", "bool", "string"};

// Containers of the JSON text itself: every level of art or dictionary takes two (an object and
// the array or object inside it), and the document's own members take a few more.
inline constexpr std::size_t kMaxJsonDepth = 2 * kMaxDocumentNesting + 8;

inline std::string indexed(const char* name, std::size_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

// Appends a step ("layers[0]", "art[2]", "stroke", "[\"key\"]") to a place in the document.
inline void appendStep(std::string& place, const std::string& step) {
    if (!place.empty() && step.front() != '[') place += '.';
    place += step;
}

// A message about the place, or about the whole file when the place is empty.
inline std::string located(const std::string& place, const std::string& what) {
    return place.empty() ? what : place + ": " + what;
}

}  // namespace host::documentformat
