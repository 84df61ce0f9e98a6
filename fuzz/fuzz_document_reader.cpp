// Document files: any text is either refused with a reason of one short line (at most 300
// characters) that holds no control character, or read into a document; a document read from a
// file saves again, the saved text opens again, and saving that gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "host/Document.h"
#include "host/DocumentFile.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// A refusal's reason is one line of at most this many characters, however deep the document
// and whatever its texts hold, a fault of the JSON text itself included, whatever its line and
// column.
constexpr std::size_t kMaxMessageCharacters = 300;

// Characters, not bytes: a message is UTF-8 throughout.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// What a terminal could act on: C0, DEL, or C1 (C2 80 to C2 9F in UTF-8).
bool holdsControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::unique_ptr<host::Document> doc =
        host::readDocumentText(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!doc) {
        require(!error.empty() && !holdsControl(error) && characters(error) <= kMaxMessageCharacters);
        return 0;
    }
    std::string saved;
    require(host::writeDocumentText(*doc, saved, error));
    const std::unique_ptr<host::Document> reopened = host::readDocumentText(saved, error);
    require(reopened != nullptr);
    std::string again;
    require(host::writeDocumentText(*reopened, again, error));
    require(again == saved);
    return 0;
}
