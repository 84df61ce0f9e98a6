/*
 * Reads and writes document files. Reading checks the file's kind and size, loads its whole text
 * within the size limit and hands it to the document reader; saving streams the document's text
 * into an atomic write.
 */
#include "host/DocumentFile.h"

#include <optional>
#include <system_error>

#include "DocumentReader.h"
#include "host/AtomicFile.h"
#include "host/Document.h"

namespace host {

// The limit is checked before parsing. Running out of memory becomes a message; any other
// exception passes to the caller.
std::unique_ptr<Document> readDocumentText(std::string_view text, std::string& error) {
    if (text.size() > kMaxDocumentFileBytes) {
        error = "the file is larger than 64 MiB";
        return nullptr;
    }
    try {
        return documentformat::DocumentReader().read(text, error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the document";
    }
    return nullptr;
}

bool saveDocumentFile(const Document& doc, const std::filesystem::path& path, std::string& error) {
    // Streamed into the save's temporary file: the text of a large document is never held whole.
    return writeFileAtomically(
        path, [&doc](const TextSink& write, std::string& why) { return writeDocumentText(doc, write, why); }, error);
}

std::unique_ptr<Document> readDocumentFile(const std::filesystem::path& path, std::string& error) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        // exists is asked only to choose the message.
        error = std::filesystem::exists(path, failed) ? "not a regular file" : "no such file";
        return nullptr;
    }
    // On error file_size returns the largest value, so !failed keeps a failed size query from
    // being reported as an oversized file. The read then decides.
    if (std::filesystem::file_size(path, failed) > kMaxDocumentFileBytes && !failed) {
        error = "the file is larger than 64 MiB";
        return nullptr;
    }
    // The read is bounded by the same limit again.
    const std::optional<std::string> text = readWholeFile(path, kMaxDocumentFileBytes);
    if (!text) {
        error = "the file cannot be read";
        return nullptr;
    }
    return readDocumentText(*text, error);
}

}  // namespace host
