// How the track panel reads the number in one of its fields.
#pragma once

#include <string>

namespace panel {

// Reads a field's text as the number-text reader does (a number, a fraction "3/4" or a mixed
// number "6 1/2"), and besides takes the dashed mixed number that the panel itself writes for a
// setting ("6-1/2" is 6.5, "2-13/16" is 2.8125), so a field read back unchanged keeps its value.
// False when the text cannot be read (a zero denominator); out is written only when true.
bool fieldValue(const std::string& text, double& out);

}  // namespace panel
