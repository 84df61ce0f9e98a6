// Document files: what a refusal says of the file's own text is escaped and cut short, so a file
// can neither act on the user's terminal nor fill it.
#include <gtest/gtest.h>

#include <string>

#include "host/Document.h"
#include "host/DocumentFile.h"

namespace {

struct HostileCase {
    const char* name;
    std::string text;
    const char* reason;  // a part of the error
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

const std::string kHead = R"({"format":"railwright-document","version":1,"name":"n",)";
const std::string kLayers = R"("layers":[{"title":"L","locked":false,"hidden":false,"art":[)";
// Escape sequences that recolour a terminal and ring its bell, as JSON writes them.
const std::string kEscapes = R"(\u001b[31m\u001b]0;owned\u0007\u009b2J)";
const std::string kHuge(5 << 20, 'x');

std::string repeated(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}
std::string withArt(const std::string& art) { return kHead + kLayers + art + R"(]}],"dictionary":{}})"; }
std::string withPath(const std::string& members) {
    return withArt(R"({"type":"path","locked":false,"hidden":false,"closed":false,"anchors":[],)" + members + "}");
}
std::string withEntries(const std::string& entries) {
    return kHead + kLayers + R"(]}],"dictionary":{)" + entries + "}}";
}

// A refusal is one line of at most this many characters, whatever the file holds.
constexpr std::size_t kMaxMessageCharacters = 300;

// Characters, not bytes: a message is UTF-8 throughout.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A character a terminal acts on: C0, DEL or C1 (written in UTF-8 as C2 80 to C2 9F).
bool holdsControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

class HostileFile : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, IsRefusedInALineWithoutControlCharacters) {
    const HostileCase& c = GetParam();
    std::string error;
    EXPECT_EQ(host::readDocumentText(c.text, error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 300);
    EXPECT_LE(characters(error), kMaxMessageCharacters) << error.substr(0, 400);
    EXPECT_FALSE(holdsControl(error)) << error.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentFile, HostileFile,
    testing::Values(
        HostileCase{"ArtTypeOfEscapes", withArt(R"({"type":")" + kEscapes + R"(","locked":false,"hidden":false})"),
                    R"("type" "\u001b[31m\u001b]0;owned\u0007\u009b2J" is neither)"},
        HostileCase{"HugeArtType", withArt(R"({"type":")" + kHuge + R"(","locked":false,"hidden":false})"),
                    R"(xxx"... is neither "group" nor "path")"},
        HostileCase{"VersionOfEscapes", R"({"format":"railwright-document","version":")" + kEscapes + R"("})",
                    R"("version" "\u001b[31m)"},
        HostileCase{"HugeVersionText", R"({"format":"railwright-document","version":")" + kHuge + R"("})",
                    "is not supported"},
        HostileCase{"HugeVersionArray",
                    R"({"format":"railwright-document","version":[)" + repeated("1,", 1 << 19) + "1]}",
                    "is not supported"},
        HostileCase{"KeyOfEscapes", withEntries("\"" + kEscapes + R"(":{"type":"bool"})"),
                    R"(dictionary["\u001b[31m\u001b]0;owned\u0007\u009b2J"]: lacks "value")"},
        HostileCase{"HugeKey", withEntries("\"" + kHuge + R"(":{"type":"bool"})"), R"(xx"...]: lacks "value")"},
        HostileCase{"EntryTypeOfEscapes", withEntries(R"("k":{"type":")" + kEscapes + R"(","value":1})"), "is none of"},
        HostileCase{"CapOfEscapes",
                    withPath(R"("fill":null,"stroke":{"color":null,"width":1,"dash":[],"cap":")" + kEscapes + "\"}"),
                    R"("cap" is "\u001b[31m)"},
        HostileCase{"HugeJoin",
                    withPath(R"("fill":null,"stroke":{"color":null,"width":1,"dash":[],"join":")" + kHuge + "\"}"),
                    "none of the names it may be"},
        HostileCase{"BadEscapeAfterControls", "{\"format\":\"\x7f\xc2\x9b" + kHuge + "\\q\"}", "the file is not JSON"},
        HostileCase{"HugeUnclosedText", "{\"format\":\"\x7f" + kHuge, "missing closing quote"},
        HostileCase{"HugeOverflow",
                    R"({"format":"railwright-document","version":9)" + std::string(5 << 20, '9') + ".5}",
                    "number overflow"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A place deep in the document is named by its first step and its last ones, "..." between them.
struct DeepCase {
    const char* name;
    std::string text;
    std::string first;  // the place's first step
    std::string end;    // its last step and what is wrong there
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

const std::string kControls = repeated(R"(\u0085)", 80);  // as JSON writes them
const std::string kControlsShown = "\"" + repeated("\\u0085", 13) + "\"...";

// Groups nested that deep, the innermost holding the art given.
std::string deepGroups(int depth, const std::string& art = "") {
    std::string text = art;
    for (int i = 0; i < depth; ++i) text = R"({"type":"group","locked":false,"hidden":false,"art":[)" + text + "]}";
    return withArt(text);
}
// Dictionaries nested that deep under the key, the innermost holding the entries given.
std::string deepDictionaries(int depth, const std::string& key, const std::string& entries = "") {
    std::string text = entries;
    for (int i = 0; i < depth; ++i) text = "\"" + key + R"(":{"type":"dict","value":{)" + text + "}}";
    return withEntries(text);
}

class DeepPlace : public testing::TestWithParam<DeepCase> {};

TEST_P(DeepPlace, IsNamedShortlyByItsFirstAndLastSteps) {
    const DeepCase& c = GetParam();
    std::string error;
    EXPECT_EQ(host::readDocumentText(c.text, error), nullptr);
    EXPECT_EQ(error.rfind(c.first + "...", 0), 0u) << error.substr(0, 400);
    ASSERT_GE(error.size(), c.end.size());
    EXPECT_EQ(error.substr(error.size() - c.end.size()), c.end) << error.substr(0, 400);
    EXPECT_LE(characters(error), kMaxMessageCharacters) << error.substr(0, 400);
    EXPECT_FALSE(holdsControl(error)) << error.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentFile, DeepPlace,
    testing::Values(
        DeepCase{"Groups", deepGroups(101), "layers[0]", ".art[0]: groups are nested deeper than 100 levels"},
        DeepCase{"Dictionaries", deepDictionaries(101, "k"), "dictionary",
                 R"(["k"]["k"]: dictionaries are nested deeper than 100 levels)"},
        DeepCase{"LongKeys", deepDictionaries(101, std::string(200, 'x')), "dictionary",
                 R"([")" + std::string(80, 'x') + R"("...]: dictionaries are nested deeper than 100 levels)"},
        DeepCase{"LongKeysOfControls", deepDictionaries(101, kControls), "dictionary",
                 "[" + kControlsShown + "]: dictionaries are nested deeper than 100 levels"},
        // Two texts of the file quoted in a message of the longest words.
        DeepCase{"EntryTypeUnderLongKeys",
                 deepDictionaries(99, kControls, R"("k":{"type":")" + kControls + R"(","value":1})"), "dictionary",
                 "[" + kControlsShown + R"(]["k"]: "type" )" + kControlsShown +
                     R"( is none of "dict", "real", "int", "bool", "string")"},
        DeepCase{"StrokeDeepInGroups",
                 deepGroups(100, R"({"type":"path","locked":false,"hidden":false,"closed":false,"anchors":[],)"
                                 R"("fill":null,"stroke":{"color":null,"width":1,"dash":[],"cap":")" +
                                     kControls + R"("}})"),
                 "layers[0]", ".art[0].stroke: \"cap\" is " + kControlsShown + ", none of the names it may be"}),
    [](const testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

}  // namespace
