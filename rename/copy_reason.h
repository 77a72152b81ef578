#pragma once

#include <string>

namespace tarvos {

class PlatformError;

// Why an item got no copy, in the plain words of the end message, from the error that
// stopped it; source tells a fault of the photo from one of the destination.
std::string ReasonFor(const PlatformError& error, const std::string& source);

} // namespace tarvos
