#pragma once

#include <string>

namespace tarvos {

class PlatformError;

// Why no item of a run into a folder gets a copy.
inline constexpr const char* NoFolderReason = "the destination folder does not exist";
inline constexpr const char* FolderBusyReason = "another Tarvos window is renaming photos into its folder";
inline constexpr const char* FolderUntrustedReason = "its folder holds notes that Tarvos did not write for you";

// Why an item got no copy, in the plain words of the end message, from the error that
// stopped it; source tells a fault of the photo from one of the destination.
std::string ReasonFor(const PlatformError& error, const std::string& source);
// The system's own words for the error, or its description where the system gave none.
std::string SystemWords(const PlatformError& error);

} // namespace tarvos
