#pragma once

#include "filelist/list_order.h"

#include <cstddef>
#include <optional>

namespace tarvos {

// The moves of the list's one selected item.
enum class ListMove { Up, Down, ToTop, ToBottom };

struct MovedItem
{
    ListOrder order;
    // Where the moved item is now, to stay selected there.
    std::size_t selected = 0;
};

// Whether the move changes the list of count items: an item at the top moves neither up
// nor to the top, one at the bottom neither down nor to the bottom, and a place past
// the list's end holds no item. The menu disables a move that cannot apply.
bool CanMove(std::size_t count, std::size_t selected, ListMove move);

// The list's order after the move; empty where it cannot apply (CanMove).
std::optional<MovedItem> MoveItem(std::size_t count, std::size_t selected, ListMove move);

} // namespace tarvos
