#pragma once

#include <stdexcept>
#include <string>

namespace tarvos {

// A failing platform call: the number and description that the error report shows,
// and for the end-of-run message what went wrong in plain words, on which path, with
// the system's own text.
class PlatformError : public std::runtime_error
{
public:
    enum Number {
        InvalidArgument = 5,
        FileNotFound = 53,
        DiskFull = 61,
        PermissionDenied = 70,
        PathFileAccess = 75,
        PathNotFound = 76,
        FileNamesTooLong = 20476,
    };

    // What the program tells the user; finer than the number.
    enum class Cause {
        Other,
        NotFound,
        PermissionDenied,
        DiskFull,
        NameTooLong,
        PathTooLong,
        IsAFolder,
        NotARegularFile,
        ChangedWhileCopied,
    };

    PlatformError(int number, const std::string& description, Cause cause = Cause::Other, std::string path = {},
                  std::string systemText = {});

    static PlatformError withNumber(int number);
    // The number and cause that the system's error code maps to, for path.
    static PlatformError fromErrno(int errnoValue, const std::string& path = {});
    // A file that did not end at the size it had when its copy began.
    static PlatformError changedWhileCopied(const std::string& path);

    int number() const { return m_number; }
    std::string description() const { return what(); }
    Cause cause() const { return m_cause; }
    const std::string& path() const { return m_path; }
    const std::string& systemText() const { return m_systemText; }

private:
    int m_number;
    Cause m_cause;
    std::string m_path;
    std::string m_systemText;
};

} // namespace tarvos
