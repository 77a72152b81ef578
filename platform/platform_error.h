#pragma once

#include <stdexcept>
#include <string>

// A failing platform call: the number and description that the error report shows.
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

    PlatformError(int number, const std::string& description);

    static PlatformError withNumber(int number);
    static PlatformError fromErrno(int errnoValue);

    int number() const { return m_number; }
    std::string description() const { return what(); }

private:
    int m_number;
};
