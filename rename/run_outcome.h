#pragma once

#include "rename/guard_item.h"
#include "rename/placing_journal.h"

#include <string>
#include <vector>

namespace tarvos {

// The message that ends a run: "Done." alone when every one of itemCount items got its
// copy, the run left nothing behind and found nothing of a killed run to finish;
// otherwise also how many did, which did not and why, which of the run's notes are still
// on disk, and what became of the killed runs' photos.
std::string EndMessage(const std::vector<GuardItem>& items, int itemCount, const std::vector<std::string>& notesLeft = {},
                       const std::vector<Recovery>& recoveries = {});

} // namespace tarvos
