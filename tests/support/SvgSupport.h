// The plans the tests write: the SVG of a document as a test expects it to be made, and a strict
// check that a written file is well-formed XML, which also asks Python's parser where the
// machine has python3.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "host/Svg.h"

namespace testing_support {

// The document's SVG; a refusal fails the test and gives an empty text.
std::string svgOf(const host::Document& doc, const host::SvgOptions& options = {});

// Writes the document's SVG to the file; fails with the reason when it cannot.
::testing::AssertionResult wroteSvg(const host::Document& doc, const std::filesystem::path& file,
                                    const host::SvgOptions& options = {});

// What keeps text from being a well-formed XML 1.0 document without a DTD (bytes that are not
// UTF-8, characters XML does not allow, markup out of place, a reference to no character, tags
// that do not match); empty when it is one.
std::string xmlFault(std::string_view text);

// The file is well-formed XML: by xmlFault, and by Python's parser when python3 is on the machine.
::testing::AssertionResult isWellFormedXml(const std::filesystem::path& file);

}  // namespace testing_support
