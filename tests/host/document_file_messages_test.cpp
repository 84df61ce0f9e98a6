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
    EXPECT_LE(error.size(), 1000u);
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

}  // namespace
