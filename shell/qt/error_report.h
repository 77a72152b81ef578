#pragma once

#include "folders/add_folder_project.h"
#include "platform/error_reporter.h"

class Desktop;

// Project identifiers that the error report names before the object and procedure.
inline constexpr const char* Form1Project = "Tarvos2021/08/31";

// The program's error report: an "Application Error" box with the description, where
// it happened and whom to tell.
class ErrorReport : public ErrorReporter
{
public:
    explicit ErrorReport(Desktop& desktop);
    void reportError(const std::string& description, const std::string& location, int step) override;

private:
    Desktop& m_desktop;
};
