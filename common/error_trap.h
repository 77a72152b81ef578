#pragma once

#include "platform/error_reporter.h"

#include <exception>
#include <functional>
#include <string>

namespace tarvos {

// The project identifiers that the error report names before the object and procedure:
// the main window's, and that of the module of the folder picker and walk.
inline constexpr const char* Form1Project = "Tarvos2021/08/31";
inline constexpr const char* AddFolderProject = "DovrinTitle2021/08/31";

// The error trap shared by the program's handlers: every statement carries a step
// number; a failing statement is reported with its number and the handler goes on
// with the next statement, as if the failing one had done nothing.
class ErrorTrap
{
public:
    ErrorTrap(ErrorReporter& reporter, std::string project, std::string object, std::string procedure);

    // The location text of the report: "in Project.Object.Procedure ".
    const std::string& location() const { return m_location; }

    // False when the statement failed.
    bool step(int number, const std::function<void()>& statement);

    // A failing test counts as passed, so the statements it guards still run.
    bool test(int number, const std::function<bool()>& condition);

private:
    void report(int number, const std::exception& error);

    ErrorReporter& m_reporter;
    std::string m_location;
};

} // namespace tarvos
