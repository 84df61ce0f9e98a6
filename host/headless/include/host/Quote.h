// Outside text (from a document, a session, a preference file, the command line) as a message
// shows it: escaped, so that no control character reaches the user's terminal, and cut short, so
// that a huge text gives a message of a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The length of the UTF-8 character at the head of text, with its code point in code; 0 when
// the bytes there are not one (a stray continuation byte, a cut or overlong sequence, a surrogate,
// or past U+10FFFF). text must not be empty.
std::size_t utf8Character(std::string_view text, char32_t& code);

// Whether the whole text is UTF-8, by utf8Character's rules.
bool isUtf8(std::string_view text);

// The widest a message quotes an outside text, in characters as printed.
inline constexpr std::size_t kQuotedCharacters = 80;

// The text with every character a terminal could act on written as an escape: a control
// character (C0, DEL and C1) as \u001b, a byte that is not UTF-8 as \xff, and a backslash and a
// double quote behind a backslash. Everything else stays as it is.
std::string escaped(std::string_view text);

// The text as one line the player prints: a line break (LF, CR LF or CR) as \n, and every other
// control character and byte that is not UTF-8 escaped as escaped writes them, so that nothing a
// terminal could act on reaches it raw. Backslashes and double quotes stay as they are: a line's
// own quoting reads as written.
std::string printable(std::string_view text);

// The text between double quotes, escaped, cut on a character where its escaped form would pass
// width characters (an escape counts every character it is written with), "..." after the
// closing quote of a cut text: a message keeps its length however many escapes it quotes.
std::string quoted(std::string_view text, std::size_t width = kQuotedCharacters);

}  // namespace host
