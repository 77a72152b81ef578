/*
 * Implements the fault-injecting file system. Each override first checks the maps filled by the
 * setters, keyed by path with trailing separators trimmed, and otherwise forwards to
 * ForwardingFileSystem. Attribute reads are counted per path so that a fault can hit one chosen
 * read.
 */
#include "support/faulty_file_system.h"

#include "platform/path_parts.h"
#include "platform/platform_error.h"

namespace tarvos {

void FaultyFileSystem::failAttributeRead(const std::string& path, int read, int number)
{
    m_attributeFaults[key(path)] = {read, number};
}

int FaultyFileSystem::attributes(const std::string& path) const
{
    const std::string name = key(path);
    // Every read is counted before any check, including reads answered from m_attributes, so a
    // fault aimed at a later read sees them all.
    const int read = ++m_attributeReads[name];
    // A fault fires only on its exact read number, and the reads after it go on normally.
    if (const auto fault = m_attributeFaults.find(name); fault != m_attributeFaults.end() && fault->second.read == read)
        throw PlatformError::withNumber(fault->second.number);
    if (const auto value = m_attributes.find(name); value != m_attributes.end())
        return value->second;
    return ForwardingFileSystem::attributes(path);
}

bool FaultyFileSystem::isRootFolder(const std::string& folder) const
{
    // A marked folder is a root, and an unmarked one still gets the forwarded answer.
    return m_roots.contains(key(folder)) || ForwardingFileSystem::isRootFolder(folder);
}

void FaultyFileSystem::forEachSubFolder(const std::string& folder,
                                        const std::function<void(const std::string& name)>& visit) const
{
    if (m_listingHook)
        m_listingHook(folder);
    throwIfRefused(folder);
    ForwardingFileSystem::forEachSubFolder(folder, visit);
}

// The listing tells the attribute test by the values and faults set here: a file with
// a fault is left for the attribute read, which then fails.
std::vector<FoundFile> FaultyFileSystem::findFiles(const std::string& folder, const std::string& pattern) const
{
    throwIfRefused(folder);
    std::vector<FoundFile> files = ForwardingFileSystem::findFiles(folder, pattern);
    for (FoundFile& file : files) {
        const std::string path = key(InFolder(folder, file.name));
        // With hiddenArchiveOnly emptied, the caller must read the attributes and so meets the
        // fault; a set value only tells whether it equals Hidden + Archive exactly.
        if (m_attributeFaults.contains(path))
            file.hiddenArchiveOnly.reset();
        else if (const auto value = m_attributes.find(path); value != m_attributes.end())
            file.hiddenArchiveOnly = value->second == Hidden + Archive;
    }
    return files;
}

std::string FaultyFileSystem::key(const std::string& path)
{
    std::string trimmed = path;
    // size() > 1 keeps a lone separator, so the root is not trimmed to an empty key.
    while (trimmed.size() > 1 && trimmed.back() == Separator())
        trimmed.pop_back();
    return trimmed;
}

void FaultyFileSystem::throwIfRefused(const std::string& folder) const
{
    if (const auto refused = m_refusedListings.find(key(folder)); refused != m_refusedListings.end())
        throw PlatformError::withNumber(refused->second);
}

} // namespace tarvos
