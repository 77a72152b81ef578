#pragma once

#include "platform/file_system.h"
#include "rename/guard_item.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// The guard's decisions, made on what the run found as values and without touching the
// disk, so that they can be tested by themselves. The run carries them out and checks
// every file again on the spot before anything goes.

// What an item's new name held when the run came to it.
struct TakenName
{
    Entry entry;
    // The name is a listed item's path, or the file a listed item's path led to.
    bool listed = false;
    // The item whose copy, made or waiting, this file is.
    std::optional<std::size_t> copyOf;
    // The item whose copy waits for this same file's name.
    std::optional<std::size_t> waitingFor;
    // An unlisted file that holds the very bytes of the item's photo: they stay in the photo.
    bool sameBytesAsPhoto = false;
};

struct Decision
{
    enum class Kind {
        // Copy over an earlier copy of this run, whose photo has the later copy instead.
        CopyOver,
        // Copy once what the name holds (an unlisted file, a link) is set aside: to the
        // trash, or kept beside under a name that says what it is, never gone for good.
        SetAsideThenCopy,
        // Copy under a waiting name beside it; the placing gives it its name at the end.
        Wait,
        // The name already is the item's photo.
        InPlace,
        Refuse,
    };
    Kind kind = Kind::Refuse;
    std::string reason;
    // The earlier item whose copy or waiting copy this item's takes the place of, so that
    // the later copy stays.
    std::optional<std::size_t> supersedes;
};

Decision DecideTakenName(const GuardItem& item, const TakenName& taken, const std::vector<GuardItem>& items);

// Whether a waiting copy takes its new name in the placing, and why not.
struct PlacingChoice
{
    std::size_t item = 0;
    bool place = true;
    std::string whyNot;
};

// Every waiting copy takes its name unless that leaves a listed photo in no file: the
// photo at its name must be held by a copy that stays. Each refusal may leave another
// photo without the copy it counted on, and is followed up once, so the plan takes time
// in proportion to the items. Of all the ways to place, it finds the one that places the
// most: a set of placements that keeps every photo stays so when joined with another.
// Gives the waiting items in list order; every item's photo must be known.
std::vector<PlacingChoice> PlanPlacing(const std::vector<GuardItem>& items);

} // namespace tarvos
