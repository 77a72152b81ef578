#pragma once

#include "platform/photo_metadata.h"
#include "support/forwarding_file_system.h"

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tarvos {

// Dates taken from a table, none for the paths it leaves out; it counts its reads,
// which come from several threads at once.
class TableMetadata : public PhotoMetadata
{
public:
    explicit TableMetadata(std::map<std::string, ClockTime> dates)
        : m_dates(std::move(dates))
    {
    }

    std::optional<ClockTime> dateTaken(const std::string& path) const override
    {
        ++m_reads;
        const auto found = m_dates.find(path);
        return found == m_dates.end() ? std::nullopt : std::optional(found->second);
    }

    int reads() const { return m_reads; }

private:
    const std::map<std::string, ClockTime> m_dates;
    mutable std::atomic<int> m_reads = 0;
};

// Modification times from a table, none for the paths it leaves out.
class TableFileDates : public ForwardingFileSystem
{
public:
    explicit TableFileDates(std::map<std::string, ModificationTime> times)
        : m_times(std::move(times))
    {
    }

    std::optional<ModificationTime> modificationTime(const std::string& path) const override
    {
        const auto found = m_times.find(path);
        return found == m_times.end() ? std::nullopt : std::optional(found->second);
    }

private:
    const std::map<std::string, ModificationTime> m_times;
};

} // namespace tarvos
