// What the document file's reader and writer share: the names the format gives to stroke caps,
// joins and dictionary entry types, and how a message names the place it is about.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/DocumentFile.h"
#include "host/Quote.h"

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

// A message gives a text of the file within host::kQuotedCharacters, escapes included, and the
// place it is about at most kPlaceCharacters; with the longest words of its own a message about
// the document then stays within 300 characters, however deep it is and whatever its texts hold.
inline constexpr std::size_t kPlaceCharacters = 140;

inline std::string indexed(const char* name, std::size_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

// A dictionary's key as a step of a place: ["key"].
inline std::string keyStep(std::string_view key) { return "[" + host::quoted(key) + "]"; }

// The place the steps ("layers[0]", "art[2]", "stroke", "[\"key\"]") name, such as
// layers[0].art[2].stroke or dictionary["a"]["b"]. A place longer than kPlaceCharacters is
// named by its first step and as many of its last as fit, with "..." for those between.
std::string placeOf(const std::vector<std::string>& steps);

// A message about the place, or about the whole file when the place is empty.
inline std::string located(const std::string& place, const std::string& what) {
    return place.empty() ? what : place + ": " + what;
}

}  // namespace host::documentformat
