// SVG export of a document: every visible path with its anchors and handles as path data, its
// stroke colour, width and dash, and its fill when the style has one; optionally the annotation
// drawn over the view, as a layer of its own on top. What is written is well-formed XML with
// finite numbers only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/Annotation.h"
#include "host/AtomicFile.h"

namespace host {

class Document;

struct SvgOptions {
    // Drawn over the art in the group "Annotations", each text where the document's view shows
    // it (its zoom and origin), in its colour, the small font 9 and the default 12 view pixels
    // high, line by line. Empty: no such group.
    std::vector<AnnotationText> annotations;
};

// The document as SVG text in svg. Each visible layer is a group of id "layer-N", N counting the
// layers from the bottom-most (1), hidden ones too; its title, when it has one, is the group's
// first child <title>. Texts (the document's name, layer titles, annotations) are element content
// only, and lose the characters XML cannot hold: C0 controls but tab, LF and CR, U+FFFE, U+FFFF
// and bytes that are not UTF-8. False, with the reason in error and svg untouched, when the plan
// cannot be written in finite numbers: art or an annotation holds a number that is not finite, or
// the art's extent is wider or taller than the largest number.
bool exportSvg(const Document& doc, std::string& svg, std::string& error, const SvgOptions& options = {});
// The same text handed to write piece by piece as it is made, so that it is never held whole:
// pieces of about a mebibyte, whatever the art's depth or the length of any one text.
// False when it is refused (with the reason in error; an extent too large is found before any
// piece is handed on, a number that is not finite perhaps after some) or write fails.
bool exportSvg(const Document& doc, const TextSink& write, std::string& error, const SvgOptions& options = {});

// A number as the export writes it: the shortest text that reads back as the same number, an
// exponent where that is shorter ("9e307", "1e-7", no plus sign or leading zeros), negative zero
// as "-0". Each is a number of SVG's grammar, in path data and in attributes alike.
std::string svgNumber(double value);

// Saves the document's SVG atomically (the old file stays whole until the new one replaces it),
// streaming it into the file as it is made, and making the folder that holds it when missing.
// False, with the reason in error, when the plan is refused (the old file stays as it was, and
// neither a new file nor a folder made for it is left) or the file cannot be saved: a target that exists
// and is not a regular file is refused, a symbolic link is followed.
bool writeSvg(const Document& doc, const std::filesystem::path& file, std::string& error,
              const SvgOptions& options = {});

}  // namespace host
