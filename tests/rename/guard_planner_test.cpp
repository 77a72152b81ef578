/*
 * Checks the rename guard's planning on hand-built items. PlanPlacing decides which waiting copies
 * may take their names, which they may only do when the photo now under that name is kept in
 * another copy. DecideTakenName decides what to do when an item's new name is already taken.
 * Helpers build items by photo number and read back only the place flags, in item order. A large
 * shifted series checks that refusals pass down a long chain and the result still has one choice
 * per item.
 */
#include "rename/guard_planner.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// Only the middle field varies, so two identities are equal exactly when their numbers are.
FileIdentity Photo(std::uint64_t number)
{
    return {1, number, 0};
}

// An item whose photo already has its copy; such a copy keeps that photo safe for others.
GuardItem Copied(std::uint64_t photo)
{
    GuardItem item;
    item.state = GuardItem::State::Copied;
    item.photo = Photo(photo);
    return item;
}

// An item whose copy waits to take a name now held by photo replaces.
GuardItem Waiting(std::uint64_t photo, std::uint64_t replaces)
{
    GuardItem item;
    item.state = GuardItem::State::Waiting;
    item.photo = Photo(photo);
    item.heldAtTarget = Photo(replaces);
    // The target text names the photo held there.
    item.target = "name of photo " + std::to_string(replaces);
    return item;
}

// Keeps only the place flags, in the order PlanPlacing returned them.
std::vector<bool> Placed(const std::vector<PlacingChoice>& choices)
{
    std::vector<bool> placed;
    for (const PlacingChoice& choice : choices)
        placed.push_back(choice.place);
    return placed;
}

// Which waiting copies take their names: the photo each replaces must stay in a copy.
struct PlanCase
{
    const char* name;
    std::vector<GuardItem> items;
    std::vector<bool> placed;
};

class PlanPlacingTest : public ::testing::TestWithParam<PlanCase>
{
};

TEST_P(PlanPlacingTest, PlacesWhatKeepsEveryPhoto)
{
    EXPECT_EQ(Placed(PlanPlacing(GetParam().items)), GetParam().placed);
}

const PlanCase PlanCases[] = {
    {"swap", {Waiting(1, 2), Waiting(2, 1)}, {true, true}},
    {"rotation_of_three", {Waiting(3, 1), Waiting(1, 2), Waiting(2, 3)}, {true, true, true}},
    {"the_only_copy_of_a_photo_is_never_replaced", {Waiting(1, 2)}, {false}},
    {"a_copy_elsewhere_keeps_the_photo", {Copied(2), Waiting(1, 2)}, {true}},
    // A chain whose last link is missing falls apart from its end to its start.
    {"a_shifted_series_whose_last_copy_is_missing", {Waiting(1, 2), Waiting(2, 3), Waiting(3, 4)},
     {false, false, false}},
    {"a_refusal_does_not_reach_a_photo_held_twice",
     {Copied(2), Waiting(1, 2), Waiting(2, 3), Waiting(3, 4)}, {true, false, false}},
    {"a_link_at_the_name_is_no_photo",
     {[] {
          GuardItem item = Waiting(1, 99);
          // The name holds a link, not photo 99, so replacing it loses no photo.
          item.replacesLink = true;
          return item;
      }()},
     {true}},
};
INSTANTIATE_NAMED_CASES(Plans, PlanPlacingTest, PlanCases);

// 8,000 waiting copies shifted by one, the last without a copy: each refusal leads to the
// next once, so the plan takes time in proportion to the items.
TEST(PlanPlacingSizeTest, ACascadeOfThousandsOfRefusalsIsFollowedOnceEach)
{
    // Photo 8001 is held by no item, so the refusal at the end reaches each of the 8,000 items in
    // turn.
    constexpr std::uint64_t Count = 8000;
    std::vector<GuardItem> items;
    for (std::uint64_t photo = 1; photo <= Count; ++photo)
        items.push_back(Waiting(photo, photo + 1));
    const std::vector<PlacingChoice> choices = PlanPlacing(items);
    ASSERT_EQ(choices.size(), Count);
    for (const PlacingChoice& choice : choices)
        ASSERT_FALSE(choice.place) << choice.item;
}

// What an item's taken new name leads to.
struct TakenCase
{
    const char* name;
    Entry::Kind kind;
    bool readOnly;
    bool isItsPhoto;
    bool listed;
    std::optional<GuardItem::State> copyOfItemIn;
    bool waitedFor;
    Decision::Kind decision;
};

class DecideTakenNameTest : public ::testing::TestWithParam<TakenCase>
{
};

TEST_P(DecideTakenNameTest, Decides)
{
    const TakenCase& c = GetParam();
    std::vector<GuardItem> items(2);
    // Item 0 only matters when taken points at it; otherwise its default Waiting state is never
    // read.
    items[0].state = c.copyOfItemIn.value_or(GuardItem::State::Waiting);
    items[1].photo = Photo(7);
    TakenName taken;
    taken.entry.kind = c.kind;
    taken.entry.readOnly = c.readOnly;
    // Identity 7 is the deciding item's own photo; 8 is any other photo.
    taken.entry.identity = c.isItsPhoto ? Photo(7) : Photo(8);
    taken.listed = c.listed;
    if (c.copyOfItemIn)
        taken.copyOf = 0;
    if (c.waitedFor)
        taken.waitingFor = 0;
    // items[1] decides, with items passed whole so that index 0 can be looked up.
    EXPECT_EQ(DecideTakenName(items[1], taken, items).kind, c.decision);
}

using Kind = Entry::Kind;
using State = GuardItem::State;
const TakenCase TakenCases[] = {
    {"a_folder", Kind::Folder, false, false, false, {}, false, Decision::Kind::Refuse},
    {"its_own_photo", Kind::File, false, true, true, {}, false, Decision::Kind::InPlace},
    {"a_link_to_its_own_photo_is_a_name", Kind::Link, false, true, false, {}, false,
     Decision::Kind::SetAsideThenCopy},
    {"an_unlisted_file", Kind::File, false, false, false, {}, false, Decision::Kind::SetAsideThenCopy},
    {"a_read_only_file", Kind::File, true, false, false, {}, false, Decision::Kind::Refuse},
    {"a_listed_photo", Kind::File, false, false, true, {}, false, Decision::Kind::Wait},
    {"a_listed_link", Kind::Link, false, false, true, {}, false, Decision::Kind::Wait},
    {"an_earlier_copy", Kind::File, false, false, false, State::Copied, false, Decision::Kind::CopyOver},
    {"a_waiting_copy_itself", Kind::File, false, false, false, State::Waiting, false, Decision::Kind::Refuse},
    {"a_photo_an_earlier_copy_waits_for", Kind::File, false, false, true, {}, true, Decision::Kind::Wait},
};
INSTANTIATE_NAMED_CASES(Names, DecideTakenNameTest, TakenCases);

} // namespace
