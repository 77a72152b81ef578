#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tarvos {

// One listed item of a rename run: what the run knows of it and what became of it.
struct GuardItem
{
    // Each item moves through these states, and only along these arrows:
    //
    //   Listed  -> Copying    its new name was free in the destination's listing: a worker copies
    //   Listed  -> Copied     its new name held an unlisted file or an earlier item's copy: replaced
    //   Listed  -> Waiting    its new name holds a listed photo: the copy waits beside it
    //   Listed  -> InPlace    its new name already is its photo
    //   Listed  -> NotCopied  a step failed, or the name may not be replaced (reason)
    //   Copying -> Copied     the worker made the copy
    //   Copying -> Listed     the name was taken meanwhile: it is decided again as a taken name
    //   Copying -> NotCopied  the copy failed (reason)
    //   Copied  -> Replaced   a later item's copy took the same name (replacedBy)
    //   InPlace -> Replaced   a later item's waiting copy took the name in the placing
    //   Waiting -> Replaced   a later item waits for the same name; this copy is taken back
    //   Waiting -> Copied     the placing gave the copy its new name
    //   Waiting -> NotCopied  the placing refused it or failed; taken back or kept (reason)
    //
    // Copied, InPlace, NotCopied and Replaced end a run; Listed, Copying and Waiting never do.
    enum class State { Listed, Copying, Copied, Waiting, InPlace, NotCopied, Replaced };

    State state = State::Listed;
    std::string source;
    std::string target;
    // The file the source path reached when the run looked at it; empty until then.
    std::optional<FileIdentity> photo;
    // Copied and Waiting: the file that holds the copy.
    FileIdentity copy;
    // Waiting: the visible name the copy waits under, and the listed file at its new name
    // that the placing replaces.
    std::string waitingPath;
    ContentDigest waitingDigest;
    FileIdentity heldAtTarget;
    // The name held a link, a name only: replacing it loses no photo.
    bool replacesLink = false;
    // Where the file that stood at the new name went before the copy took the name: to
    // the trash, or beside it under a name that says what it is; None when it held none
    // of another's.
    enum class SetAside { None, Trash, Beside };
    SetAside setAside = SetAside::None;
    // Beside: the name it is kept under; Trash: where in the trash, where the system tells.
    std::string keptAs;
    std::string trashedPath;
    // Replaced: the later item whose copy took the name.
    std::size_t replacedBy = 0;
    // NotCopied: why, in plain words; for others, what the user should know beside.
    std::string reason;

    // Whether the item ended with its photo under its new name.
    bool hasCopy() const { return state == State::Copied || state == State::InPlace; }
};

} // namespace tarvos
