/*
 * Tests OneActionAtATime as a single-holder gate. start() gives a Hold only while no other Hold is
 * alive, and the hold ends when its last owner is gone. An optional callback hears true once when
 * the gate is taken and false once when it is free again.
 */
#include "shell/one_action_at_a_time.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tarvos;

namespace {

TEST(OneActionAtATimeTest, AnActionStartsOnlyWhileNoOtherHoldsTheWindow)
{
    OneActionAtATime actions;
    EXPECT_FALSE(actions.held());
    {
        auto first = actions.start();
        ASSERT_TRUE(first.has_value());
        EXPECT_TRUE(actions.held());
        EXPECT_FALSE(actions.start().has_value());
        EXPECT_TRUE(actions.held()) << "a refused start leaves the hold alone";
    }
    EXPECT_FALSE(actions.held());
    // The Hold returned here is a temporary that ends with this statement, so held() is false
    // again on the next line.
    EXPECT_TRUE(actions.start().has_value());
    EXPECT_FALSE(actions.held());
}

TEST(OneActionAtATimeTest, TheWindowIsToldOnceWhenHeldAndOnceWhenFreeAgain)
{
    std::vector<bool> told;
    OneActionAtATime actions([&](bool held) { told.push_back(held); });
    {
        auto hold = actions.start();
        auto refused = actions.start();
        // The hold is moved out and its emptied optional is reset, and neither step may end the
        // hold or call the callback a second time.
        OneActionAtATime::Hold handedOn = std::move(*hold);
        hold.reset();
        EXPECT_TRUE(actions.held()) << "a hold handed on still holds";
        EXPECT_EQ(told, std::vector<bool>({true}));
    }
    EXPECT_EQ(told, std::vector<bool>({true, false}));
}

} // namespace
