#pragma once

#include "rename/guard_item.h"

#include <string>
#include <vector>

namespace tarvos {

// The message that ends a run: "Done." alone when every one of itemCount items got its
// copy and the run left nothing behind; otherwise also how many did, which did not and
// why, and which of the run's notes are still on disk.
std::string EndMessage(const std::vector<GuardItem>& items, int itemCount, const std::vector<std::string>& notesLeft = {});

} // namespace tarvos
