// Document files: a document's whole art tree and dictionary as JSON text that outside tools
// read. The format ("railwright-document", version 1) is described in the README. Saving replaces
// the file atomically; opening checks every part and refuses, with the reason, what is not such
// a document.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/AtomicFile.h"

namespace host {

class Document;

inline constexpr const char* kDocumentFormat = "railwright-document";
inline constexpr int kDocumentFormatVersion = 1;

// What a document file may hold; one beyond any limit is refused.
inline constexpr std::size_t kMaxDocumentFileBytes = std::size_t{64} << 20;
// Groups within groups, and dictionaries within dictionaries.
inline constexpr std::size_t kMaxDocumentNesting = 100;
inline constexpr std::size_t kMaxDocumentLayers = 10000;
// Groups and paths, layers' own groups not counted.
inline constexpr std::size_t kMaxDocumentArt = 1000000;
inline constexpr std::size_t kMaxDocumentDictionaryEntries = 100000;
inline constexpr std::size_t kMaxDashValues = 64;

// The document as a document file's text. False, with the reason in error, when it holds what
// the format cannot carry: a number that is not finite, a text that is not UTF-8, art or
// dictionaries nested beyond the limit, or more text than a file may hold.
bool writeDocumentText(const Document& doc, std::string& text, std::string& error);
// The same text handed to write piece by piece as it is made; false when it is refused (with
// the reason in error) or write fails.
bool writeDocumentText(const Document& doc, const TextSink& write, std::string& error);

// A new document from a document file's text; null, with the reason in error, when the text is
// not such a document.
std::unique_ptr<Document> readDocumentText(std::string_view text, std::string& error);

// Saves the document atomically: the old file stays whole until the new one replaces it.
bool saveDocumentFile(const Document& doc, const std::filesystem::path& path, std::string& error);

// Reads the document file at path; null, with the reason in error, when it cannot.
std::unique_ptr<Document> readDocumentFile(const std::filesystem::path& path, std::string& error);

}  // namespace host
