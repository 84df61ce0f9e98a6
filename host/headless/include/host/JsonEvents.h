// A JSON text in memory read once into the events of nlohmann's SAX interface, as
// nlohmann::json::sax_parse hands them over, but in memory bounded by the text: a string is
// decoded, and a fractional number's text copied (the handler takes it as a string), into one
// buffer kept from token to token, so that beside the text only the token at hand is held; and a
// refusal quotes at most a short excerpt of the text. The whole text must be one value; nothing
// may follow it, a NUL byte included.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace host {

using JsonHandler = nlohmann::json_sax<nlohmann::json>;

// The most characters a refusal's message holds after the library's code in brackets, its line
// and column included however many digits they take: the document reader's 300 less the words it
// puts before it.
inline constexpr std::size_t kMaxJsonFaultCharacters = 278;

// Hands the text's values to the handler in the order they are written, with the events, numbers
// and decoded strings nlohmann's parser gives for the same text (a UTF-8 byte-order mark at the
// start is passed over). A fault ends the reading with one parse_error: its position is the
// count of bytes read up to and including the offending one (one past the end for a text that
// ends too soon); its exception's message names the line and column, and any of the text it
// quotes is escaped and cut short to the room the rest of the message leaves within
// kMaxJsonFaultCharacters. False after a fault, or once the handler answers false.
//
// When the handler answers false, stopped (if given) is set to the line and column, counted as a
// refusal counts them, of the last byte of the token it answered: so that a refusal of the
// handler's own names its place as the parser's do.
struct JsonPlace {
    std::size_t line = 0;
    std::size_t column = 0;
};
bool parseJsonEvents(std::string_view text, JsonHandler& handler, JsonPlace* stopped = nullptr);

}  // namespace host
