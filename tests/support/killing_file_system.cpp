/*
 * Kills the current process with SIGKILL when a chosen kind of file-system call begins for the
 * n-th time, and otherwise passes the call on to the real file system. Each intercepted call first
 * counts itself on its own atomic counter, then forwards.
 */
#include "support/killing_file_system.h"

#include <csignal>
#include <cstdlib>

namespace tarvos {

KillingFileSystem::KillingFileSystem(const std::string& when)
{
    // Text without a colon, such as "never", leaves m_call empty and m_number at 0. Since a
    // counter is at least 1 after its increment, no call then matches.
    const auto colon = when.find(':');
    if (colon != std::string::npos) {
        m_call = when.substr(0, colon);
        m_number = std::atoi(when.c_str() + colon + 1);
    }
}

void KillingFileSystem::count(const std::string& call) const
{
    // Any name not listed falls to the move counter; "move" is the only such name passed.
    std::atomic<int>& calls = call == "copy"  ? m_copies
        : call == "pause"                     ? m_pauses
        : call == "remove"                    ? m_removals
        : call == "restore"                   ? m_restores
                                              : m_moves;
    // Every kind is counted, but only the chosen kind can kill. With "copy:2", the second copy
    // dies here, before anything reaches the real file system.
    if (++calls == m_number && call == m_call)
        std::raise(SIGKILL);
}

std::optional<FileIdentity> KillingFileSystem::copyFile(const std::string& source, const std::string& target,
                                                        bool replace, const BetweenChunks& betweenChunks) const
{
    count("copy");
    return ForwardingFileSystem::copyFile(source, target, replace, [&] {
        // A pause is counted each time the inner copy calls back between chunks, before the
        // caller's own callback runs.
        count("pause");
        betweenChunks();
    });
}

void KillingFileSystem::moveOnto(const std::string& from, const std::string& to) const
{
    count("move");
    ForwardingFileSystem::moveOnto(from, to);
}

void KillingFileSystem::removeFile(const std::string& path) const
{
    count("remove");
    ForwardingFileSystem::removeFile(path);
}

void KillingFileSystem::restoreFromTrash(const std::string& trashedPath, const std::string& originalPath) const
{
    count("restore");
    ForwardingFileSystem::restoreFromTrash(trashedPath, originalPath);
}

} // namespace tarvos
