#include "rename/guard_planner.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>

using namespace tarvos;

namespace {

// A run's items as a generated world: each either copied or waiting, with photos drawn
// from a few so that many items share them, and each waiting copy replacing one of them.
struct World
{
    std::vector<GuardItem> items;
};

GuardItem Item(bool waiting, int photo, int replaces)
{
    GuardItem item;
    item.state = waiting ? GuardItem::State::Waiting : GuardItem::State::Copied;
    item.photo = FileIdentity{1, static_cast<std::uint64_t>(photo), 0};
    item.heldAtTarget = FileIdentity{1, static_cast<std::uint64_t>(replaces), 0};
    return item;
}

World Generated(int mostPhotos, std::optional<int> items = std::nullopt)
{
    const int photos = *rc::gen::inRange(1, mostPhotos);
    const auto element =
        rc::gen::tuple(rc::gen::arbitrary<bool>(), rc::gen::inRange(0, photos), rc::gen::inRange(0, photos));
    const auto drawn = items ? *rc::gen::container<std::vector<std::tuple<bool, int, int>>>(std::size_t(*items), element)
                             : *rc::gen::container<std::vector<std::tuple<bool, int, int>>>(element);
    World world;
    for (const auto& [waiting, photo, replaces] : drawn)
        world.items.push_back(Item(waiting, photo, replaces));
    return world;
}

// Every photo of the world keeps a holder when the placed waiting copies take their names.
bool KeepsEveryPhoto(const std::vector<GuardItem>& items, const std::vector<bool>& placed)
{
    std::unordered_map<FileIdentity, int> holders;
    std::unordered_map<FileIdentity, bool> replaced;
    std::size_t choice = 0;
    for (const GuardItem& item : items) {
        holders.try_emplace(*item.photo, 0);
        if (item.state == GuardItem::State::Copied)
            ++holders[*item.photo];
        else if (placed[choice++])
            ++holders[*item.photo], replaced[item.heldAtTarget] = true;
    }
    for (const auto& [photo, copies] : holders) {
        if (copies + (replaced[photo] ? 0 : 1) < 1)
            return false;
    }
    for (const auto& [photo, gone] : replaced) {
        if (gone && !holders.contains(photo))
            return false;
    }
    return true;
}

std::vector<bool> Placed(const std::vector<PlacingChoice>& choices)
{
    std::vector<bool> placed;
    for (const PlacingChoice& choice : choices)
        placed.push_back(choice.place);
    return placed;
}

// Whether the plan keeps every photo and places as much as can be: a copy it refuses
// could not take its name as well without losing one. At most `tries` refusals are tried.
void CheckPlan(const World& world, std::size_t tries)
{
    const std::vector<bool> placed = Placed(PlanPlacing(world.items));
    RC_ASSERT(KeepsEveryPhoto(world.items, placed));
    for (std::size_t i = 0; i < placed.size() && tries > 0; ++i) {
        if (placed[i])
            continue;
        --tries;
        std::vector<bool> more = placed;
        more[i] = true;
        RC_ASSERT(!KeepsEveryPhoto(world.items, more));
    }
}

TEST(PlacingPropertyTest, KeepsEveryPhotoAndRefusesOnlyWhatItMust)
{
    EXPECT_TRUE(rc::check("planned placing", [] { CheckPlan(Generated(12), SIZE_MAX); }));
}

// Thousands of items sharing a few hundred photos, with long chains of refusals.
TEST(PlacingPropertyTest, KeepsEveryPhotoAtTheSizeOfAWholeCard)
{
    EXPECT_TRUE(rc::check("planned placing of thousands", [] {
        CheckPlan(Generated(400, *rc::gen::inRange(1000, 5000)), 40);
    }));
}

} // namespace
