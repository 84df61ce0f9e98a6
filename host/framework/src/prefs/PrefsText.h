// The preference file's text without the file: the lenient reader, the writer of the file's
// layout, and the store's rules that turn a file's content into the tree it keeps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/AtomicFile.h"
#include "prefs/PrefsValue.h"

namespace host {

// The deepest nesting of containers the reader accepts; deeper text is unreadable. The family's
// file is two deep (the root object and "Prefs"), and the maker's other plug-ins share the
// format, so 32 leaves them ample room. The bound matters for what a save writes back: each line
// is indented with one tab per level, so a container at depth d costs about 3d bytes however
// little text it took to read. At 32 a file grows at most some fifty-fold when saved; a file of
// 1 KiB nesting arrays 500 deep would be written back as 390 KB.
inline constexpr std::size_t kPrefsMaxDepth = 32;

// The largest preference file the store reads; a larger one is unreadable, and the writer refuses
// a tree whose text would be larger, so every file a save writes opens again. The family's own
// file stays under a kibibyte.
inline constexpr std::size_t kPrefsMaxFileSize = std::size_t{16} << 20;

// The most values a file may hold: every text, number, word and container counts, the root and
// any the reader drops included; a member's name counts with its value. The family's file holds
// about a dozen, and a plug-in of the maker's that shares the format and keeps, say, a few
// hundred presets of a few dozen settings each would hold some thousands, so this leaves them a
// wide margin. The bound is what keeps a file's tree small: each value costs some 100 bytes in
// memory (a member with a short name some 180) however few bytes it took in the file, two at the
// least, so 100,000 values cost at most about 18 MB, and a 16 MiB file of single digits, which
// would have built 800 MB, is refused having built some 10 MB.
inline constexpr std::size_t kPrefsMaxValues = 100'000;

// Reads a file's whole content by the reader's rules. Null when the text is unreadable, among
// others when it holds more than kPrefsMaxValues values: the reader then stops where the count
// is passed. valuesRead, when given, tells how many values the reader read, those it dropped
// included. The content is taken whole so that the reader can drop carriage returns in place;
// a caller that moves it in keeps no second copy of the file while the tree is built.
PrefsValuePtr parsePrefsText(std::string fileContent, std::size_t* valuesRead = nullptr);

// Writes the tree in the file's layout into out (replacing what it held). False, with out of no
// use, when the reader could not take the text back: the tree holds a text or a name that ends in
// a backslash (the reader would take its closing quote for an escaped one), nests deeper than
// kPrefsMaxDepth, holds more than kPrefsMaxValues values, or its text would pass
// kPrefsMaxFileSize. The text is measured before it is made: a refused tree leaves out empty.
bool writePrefsText(const PrefsValue& tree, std::string& out);

// The size of the text writePrefsText would write, found without making it; nullopt when it
// would refuse the tree.
std::optional<std::size_t> measurePrefsText(const PrefsValue& tree);

// Gives the text writePrefsText would write to sink in pieces, so that a save never holds it
// whole. measured is what measurePrefsText answered for the tree, which a save asks first so
// that it refuses before any file is touched. False when the sink refuses a piece or the text
// comes out other than measured.
bool streamPrefsText(const PrefsValue& tree, std::size_t measured, const TextSink& sink);

// A number as the file writes it: "%.15lf" with trailing zeros and then a trailing point removed.
std::string formatPrefsNumber(double value);

// The tree the store keeps for a file's content: the file's own tree when it is readable and its
// root is an object with a "Prefs" member, else the tree of a new file (a root object with an
// empty "Prefs"). An object "Prefs" then gets the store's "SaveCount", "__vn" and "__vs" where
// they are missing. Never null. usedFileTree, when given, tells which of the two it is. The
// content is taken as parsePrefsText takes it, and let go before the tree is checked.
PrefsValuePtr prefsTreeFromText(std::string fileContent, bool* usedFileTree = nullptr);

// The value counted by every save: "SaveCount" in an object "Prefs", when it is a number.
PrefsValue* prefsSaveCount(const PrefsValue& root);

// Adds one save to "SaveCount" (an integer stops at the largest 64-bit value).
void countPrefsSave(const PrefsValue& root);

}  // namespace host
