#pragma once

#include "support/forwarding_file_system.h"

#include <functional>
#include <map>
#include <string>

namespace tarvos {

// The real file system with faults and attribute values set per path, for what a test
// run as root cannot bring about on disk: a refused listing, a failing attribute read,
// a drive root. Sub-folders and file names come in the real file system's order.
class FaultyFileSystem : public ForwardingFileSystem
{
public:
    // Listing the folder's sub-folders or files throws PlatformError number.
    void refuseListing(const std::string& folder, int number) { m_refusedListings[key(folder)] = number; }
    // The attribute value of path, as a system without user attributes would report it.
    void setAttributes(const std::string& path, int value) { m_attributes[key(path)] = value; }
    // The read number `read` (counted from 1) of path's attributes throws PlatformError number.
    void failAttributeRead(const std::string& path, int read, int number);
    void markRootFolder(const std::string& folder) { m_roots[key(folder)] = true; }
    // Runs each time a folder's sub-folders are listed, before the listing.
    void onSubFolderListing(std::function<void(const std::string& folder)> hook) { m_listingHook = std::move(hook); }

    int attributes(const std::string& path) const override;
    bool isRootFolder(const std::string& folder) const override;
    void forEachSubFolder(const std::string& folder,
                          const std::function<void(const std::string& name)>& visit) const override;
    std::vector<FoundFile> findFiles(const std::string& folder, const std::string& pattern) const override;

private:
    struct AttributeFault
    {
        int read;
        int number;
    };

    // Trailing separators do not change which path is meant.
    static std::string key(const std::string& path);
    void throwIfRefused(const std::string& folder) const;

    std::map<std::string, int> m_refusedListings;
    std::map<std::string, int> m_attributes;
    std::map<std::string, AttributeFault> m_attributeFaults;
    mutable std::map<std::string, int> m_attributeReads;
    std::map<std::string, bool> m_roots;
    std::function<void(const std::string&)> m_listingHook;
};

} // namespace tarvos
