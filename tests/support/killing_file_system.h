#pragma once

#include "support/forwarding_file_system.h"

#include <atomic>
#include <string>

namespace tarvos {

// The real file system in a process that is killed (SIGKILL, as by a crash or a power
// cut) when a chosen call begins: the n-th copy, the n-th pause inside copies, the n-th
// renaming of a file onto another name, the n-th removal, or the n-th file put back
// from the trash.
class KillingFileSystem : public ForwardingFileSystem
{
public:
    // when is "copy:N", "pause:N", "move:N", "remove:N", "restore:N" or "never".
    explicit KillingFileSystem(const std::string& when);

    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override;
    void moveOnto(const std::string& from, const std::string& to) const override;
    void removeFile(const std::string& path) const override;
    void restoreFromTrash(const std::string& trashedPath, const std::string& originalPath) const override;

private:
    void count(const std::string& call) const;

    std::string m_call;
    int m_number = 0;
    // Copies to free names run on several threads.
    mutable std::atomic<int> m_copies = 0;
    mutable std::atomic<int> m_pauses = 0;
    mutable std::atomic<int> m_moves = 0;
    mutable std::atomic<int> m_removals = 0;
    mutable std::atomic<int> m_restores = 0;
};

} // namespace tarvos
