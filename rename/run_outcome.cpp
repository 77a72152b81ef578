/*
 * Builds the message shown at the end of a run. It starts with "Done." and says where displaced
 * files went. When anything fell short, it adds the copied count, up to ten reasons for items
 * without a copy, notes that could not be removed and what recovery reported.
 */
#include "rename/run_outcome.h"

namespace tarvos {

namespace {

// The end-of-run message names at most this many items, so that it stays readable
// after a run of thousands that went wrong.
constexpr std::size_t NamedItems = 10;

std::string WhyNoCopy(const GuardItem& item, const std::vector<GuardItem>& items)
{
    // A replaced item names the item at replacedBy, an index into the same list, and adds its own
    // reason after a semicolon when it has one.
    if (item.state == GuardItem::State::Replaced)
        return item.source + ": its copy was replaced by that of " + items[item.replacedBy].source
            + ", which got the same name" + (item.reason.empty() ? "" : "; " + item.reason);
    return item.source + ": " + item.reason;
}

// The line after "Done." that says where the files that stood at the new names went.
std::string SetAsideText(const std::vector<GuardItem>& items)
{
    std::size_t trashed = 0;
    std::vector<std::string> kept;
    for (const GuardItem& item : items) {
        if (item.setAside == GuardItem::SetAside::Trash)
            ++trashed;
        else if (item.setAside == GuardItem::SetAside::Beside)
            kept.push_back(item.keptAs);
    }
    std::string text;
    if (trashed == 1)
        text += "\n1 file that stood at its new name went to the trash.";
    else if (trashed > 1)
        text += "\n" + std::to_string(trashed) + " files that stood at the new names went to the trash.";
    if (kept.size() == 1)
        text += "\n1 file that stood at its new name was kept beside it, as " + kept.front() + ".";
    else if (kept.size() > 1)
        text += "\n" + std::to_string(kept.size()) + " files that stood at the new names were kept beside them, as "
            + kept.front() + " and others named the same way.";
    return text;
}

} // namespace

std::string EndMessage(const std::vector<GuardItem>& items, int itemCount, const std::vector<std::string>& notesLeft,
                       const std::vector<Recovery>& recoveries)
{
    std::size_t copied = 0;
    std::vector<std::string> missed;
    for (const GuardItem& item : items) {
        if (item.hasCopy())
            ++copied;
        else
            missed.push_back(WhyNoCopy(item, items));
    }
    std::vector<std::string> recovered;
    for (const Recovery& recovery : recoveries) {
        // Recoveries with nothing to say are left out.
        if (std::string said = RecoveryText(recovery, RecoveredBy::Run); !said.empty())
            recovered.push_back(std::move(said));
    }
    // Every item is copied only when no reasons were gathered and the number of copies equals the
    // listed count.
    const bool allCopied = missed.empty() && copied == static_cast<std::size_t>(itemCount);
    std::string text = "Done." + SetAsideText(items);
    // The short message, still with its set-aside lines, is used only when there is nothing else
    // to say.
    if (allCopied && notesLeft.empty() && recovered.empty())
        return text;
    // With 12 listed and 10 copied this adds "10 of 12 files copied."
    if (!allCopied)
        text += "\n\n" + std::to_string(copied) + " of " + std::to_string(itemCount) + " files copied.";
    if (!missed.empty())
        text += " Not copied:";
    for (std::size_t i = 0; i < missed.size() && i < NamedItems; ++i)
        text += "\n" + missed[i];
    // With 13 missed, ten are listed and "... and 3 more." follows.
    if (missed.size() > NamedItems)
        text += "\n... and " + std::to_string(missed.size() - NamedItems) + " more.";
    for (const std::string& notes : notesLeft)
        text += "\n\nThe run's notes " + notes
            + " could not be removed; Tarvos checks them again when it next starts on that folder.";
    for (const std::string& said : recovered)
        text += "\n\n" + said;
    return text;
}

} // namespace tarvos
