#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <time.h>

namespace tarvos {

// The process's time zone for one test, in the form TZ takes ("XYZ-3" is three hours
// ahead of UTC all year); the zone before comes back at the end. POSIX only.
class TimeZoneForTheTest
{
public:
    explicit TimeZoneForTheTest(const char* zone)
    {
        if (const char* before = std::getenv("TZ"))
            m_before = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneForTheTest()
    {
        if (m_before)
            setenv("TZ", m_before->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneForTheTest(const TimeZoneForTheTest&) = delete;
    TimeZoneForTheTest& operator=(const TimeZoneForTheTest&) = delete;

private:
    std::optional<std::string> m_before;
};

} // namespace tarvos
