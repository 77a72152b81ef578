#pragma once

#include "platform/error_reporter.h"

namespace tarvos {

class Desktop;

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

} // namespace tarvos
