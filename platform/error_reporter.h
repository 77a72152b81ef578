#pragma once

#include <string>

namespace tarvos {

// Where the error trap of a handler sends a failure: the window shows it as the
// program's error report.
class ErrorReporter
{
public:
    virtual ~ErrorReporter() = default;
    // location is the whole "in Project.Object.Procedure " text of the report.
    virtual void reportError(const std::string& description, const std::string& location, int step) = 0;
};

} // namespace tarvos
