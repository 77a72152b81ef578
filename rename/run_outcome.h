#pragma once

#include "rename/guard_item.h"

#include <string>
#include <vector>

namespace tarvos {

// The message that ends a run: "Done." alone when every one of itemCount items got its
// copy; otherwise also how many did, and which did not and why.
std::string EndMessage(const std::vector<GuardItem>& items, int itemCount);

} // namespace tarvos
