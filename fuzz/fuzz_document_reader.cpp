// Document files: any text is either refused with a reason or read into a document; a document
// read from a file saves again, the saved text opens again, and saving that gives the same text.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::unique_ptr<host::Document> doc =
        host::readDocumentText(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!doc) {
        require(!error.empty());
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
