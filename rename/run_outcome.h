#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvos {

// What became of one listed item in a rename run.
struct ItemOutcome
{
    enum class State {
        Copied,
        // Its new name already is the photo itself: nothing to copy.
        InPlace,
        NotCopied,
        // Its copy was replaced by that of a later item that got the same name.
        Replaced,
    };

    State state = State::NotCopied;
    std::string source;
    // Why there is no copy, in plain words.
    std::string reason;
    // The later item whose copy took the name, for Replaced.
    std::size_t replacedBy = 0;
};

// The message that ends a run: "Done." alone when every one of itemCount items got its
// copy; otherwise also how many did, and which did not and why.
std::string EndMessage(const std::vector<ItemOutcome>& outcomes, int itemCount);

} // namespace tarvos
