#include "rename/run_outcome.h"

namespace tarvos {

namespace {

// The end-of-run message names at most this many items, so that it stays readable
// after a run of thousands that went wrong.
constexpr std::size_t NamedItems = 10;

std::string WhyNoCopy(const ItemOutcome& outcome, const std::vector<ItemOutcome>& outcomes)
{
    if (outcome.state == ItemOutcome::State::Replaced)
        return outcome.source + ": its copy was replaced by that of " + outcomes[outcome.replacedBy].source
            + ", which got the same name";
    return outcome.source + ": " + outcome.reason;
}

} // namespace

std::string EndMessage(const std::vector<ItemOutcome>& outcomes, int itemCount)
{
    std::size_t copied = 0;
    std::vector<std::string> missed;
    for (const ItemOutcome& outcome : outcomes) {
        if (outcome.state == ItemOutcome::State::Copied || outcome.state == ItemOutcome::State::InPlace)
            ++copied;
        else
            missed.push_back(WhyNoCopy(outcome, outcomes));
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
