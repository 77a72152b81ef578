#pragma once

#include "platform/error_reporter.h"

#include <string>
#include <vector>

namespace tarvos {

// An error reporter that keeps every report it is given, for logic tests.
class RecordingReporter : public ErrorReporter
{
public:
    struct Report
    {
        std::string description;
        std::string location;
        int step;
    };

    void reportError(const std::string& description, const std::string& location, int step) override
    {
        reports.push_back({description, location, step});
    }

    std::vector<Report> reports;
};

} // namespace tarvos
