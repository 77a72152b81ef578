/*
 * Cuts the text at every separator and keeps empty parts.
 */
#include "common/split_text.h"

namespace tarvos {

std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The part after the last separator is always added, so "a||" gives "a", "" and "".
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace tarvos
