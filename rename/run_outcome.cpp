#include "rename/run_outcome.h"

namespace tarvos {

namespace {

// The end-of-run message names at most this many items, so that it stays readable
// after a run of thousands that went wrong.
constexpr std::size_t NamedItems = 10;

std::string WhyNoCopy(const GuardItem& item, const std::vector<GuardItem>& items)
{
    if (item.state == GuardItem::State::Replaced)
        return item.source + ": its copy was replaced by that of " + items[item.replacedBy].source
            + ", which got the same name";
    return item.source + ": " + item.reason;
}

} // namespace

std::string EndMessage(const std::vector<GuardItem>& items, int itemCount)
{
    std::size_t copied = 0;
    std::vector<std::string> missed;
    for (const GuardItem& item : items) {
        if (item.hasCopy())
            ++copied;
        else
            missed.push_back(WhyNoCopy(item, items));
    }
    if (missed.empty() && copied == static_cast<std::size_t>(itemCount))
        return "Done.";
    std::string text = "Done.\n\n" + std::to_string(copied) + " of " + std::to_string(itemCount) + " files copied.";
    if (!missed.empty())
        text += " Not copied:";
    for (std::size_t i = 0; i < missed.size() && i < NamedItems; ++i)
        text += "\n" + missed[i];
    if (missed.size() > NamedItems)
        text += "\n... and " + std::to_string(missed.size() - NamedItems) + " more.";
    return text;
}

} // namespace tarvos
