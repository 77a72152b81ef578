#pragma once

#include <string>

namespace tarvos {

// The application title made from the product title: words are cut from the end until
// it is 40 characters or shorter, always at least one word; a title with no blank left
// to cut at is kept whole.
std::string ShortenedAppTitle(const std::string& productTitle);

} // namespace tarvos
