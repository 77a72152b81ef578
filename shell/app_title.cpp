/*
 * Shortens a product title by erasing from its last blank, one word at a time; a title with no
 * blank comes back whole.
 */
#include "shell/app_title.h"

namespace tarvos {

std::string ShortenedAppTitle(const std::string& productTitle)
{
    std::string title = productTitle;
    do {
        const auto blank = title.rfind(' ');
        if (blank == std::string::npos)
            break;
        title.erase(blank);
    } while (title.size() > 40);
    return title;
}

} // namespace tarvos
