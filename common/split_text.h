#pragma once

#include <string>
#include <vector>

namespace tarvos {

// The parts of text between every two separators, in order; the empty text gives one
// empty part. Lists reach the program this way from the file dialog (NUL) and the
// stored sample record ("|").
std::vector<std::string> SplitText(const std::string& text, char separator);

} // namespace tarvos
