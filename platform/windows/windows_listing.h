#pragma once

#include <functional>
#include <string>

#include <windows.h>

namespace tarvos {

// Lists the entries of folder whose names match pattern, with the system's own search
// and in the order it gives them ("." and ".." left out). No match lists nothing; a
// folder that cannot be listed, or a listing that fails part-way, throws PlatformError
// for folder after the entries read so far have been visited.
void ForEachListedEntry(const std::string& folder, const std::string& pattern,
                        const std::function<void(const WIN32_FIND_DATAW& entry)>& visit);

} // namespace tarvos
