#include "filelist/list_move.h"

#include <algorithm>
#include <numeric>

namespace tarvos {

namespace {

// Where the item goes; called only for an item of a list.
std::size_t Destination(std::size_t count, std::size_t selected, ListMove move)
{
    switch (move) {
    case ListMove::Up:
        return selected == 0 ? 0 : selected - 1;
    case ListMove::Down:
        return std::min(selected + 1, count - 1);
    case ListMove::ToTop:
        return 0;
    case ListMove::ToBottom:
        return count - 1;
    }
    return selected;
}

} // namespace

bool CanMove(std::size_t count, std::size_t selected, ListMove move)
{
    return selected < count && Destination(count, selected, move) != selected;
}

// The items between the two places shift by one toward the place the item left.
std::optional<MovedItem> MoveItem(std::size_t count, std::size_t selected, ListMove move)
{
    if (!CanMove(count, selected, move))
        return std::nullopt;
    const std::size_t destination = Destination(count, selected, move);
    ListOrder order(count);
    std::iota(order.begin(), order.end(), std::size_t {0});
    const auto at = [&](std::size_t place) { return order.begin() + static_cast<std::ptrdiff_t>(place); };
    if (destination < selected)
        std::rotate(at(destination), at(selected), at(selected + 1));
    else
        std::rotate(at(selected), at(selected + 1), at(destination + 1));
    return MovedItem {std::move(order), destination};
}

} // namespace tarvos
