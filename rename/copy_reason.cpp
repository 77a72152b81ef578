/*
 * Turns a platform error into the plain words of a run's end message. The error's path is compared
 * with the source, so one cause can read as a fault of the photo or of the destination.
 */
#include "rename/copy_reason.h"

#include "platform/platform_error.h"

namespace tarvos {

namespace {

// The replacement character that a name takes where its bytes were no valid text.
bool HoldsUnreadableName(const std::string& path)
{
    return path.find("\xEF\xBF\xBD") != std::string::npos;
}

} // namespace

std::string ReasonFor(const PlatformError& error, const std::string& source)
{
    // An empty source, as the placing passes, matches only an error with an empty path, so placing
    // errors read as the destination's.
    const bool atSource = error.path() == source;
    using Cause = PlatformError::Cause;
    switch (error.cause()) {
    case Cause::NotFound:
        // A missing path other than the source is taken to be the destination folder.
        if (!atSource)
            return "the destination folder has gone";
        return HoldsUnreadableName(source) ? "its name cannot be read" : "the file is missing";
    case Cause::PermissionDenied:
        return atSource ? "the file cannot be read (permission denied)"
                        : "the destination folder cannot be written (permission denied)";
    case Cause::DiskFull: return "the disk is full";
    case Cause::NameTooLong: return atSource ? "the path is too long" : "the new name is too long for this file system";
    case Cause::PathTooLong: return "the path is too long";
    case Cause::IsAFolder: return atSource ? "it is a folder" : "a folder of that name is in the destination";
    case Cause::NotARegularFile: return "it is not a regular file";
    case Cause::ChangedWhileCopied: return "the file changed while it was copied";
    case Cause::Other: break;
    }
    // Cause::Other breaks out of the switch to here, quoting the system's words.
    return "it could not be copied (" + SystemWords(error) + ")";
}

std::string SystemWords(const PlatformError& error)
{
    return error.systemText().empty() ? error.description() : error.systemText();
}

} // namespace tarvos
