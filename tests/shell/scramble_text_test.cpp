/*
 * Table-tests ScrambleText and UnscrambleText. Each byte is shifted by the key byte at its
 * position, cycling through the key, and sums above 255 lose 255, so no output byte is 0;
 * unscrambling undoes this. CountingPump counts processPendingEvents calls to check one call per
 * character.
 */
#include "shell/sample_record.h"
#include "shell/scramble_text.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using namespace std::string_literals;

class CountingPump : public EventPump
{
public:
    void processPendingEvents() override { ++count; }
    int count = 0;
};

struct ScrambleCase
{
    const char* name;
    std::string text;
    std::string key;
    std::string scrambled;
};

class ScrambleTextTest : public ::testing::TestWithParam<ScrambleCase>
{
protected:
    CountingPump m_events;
};

TEST_P(ScrambleTextTest, ShiftsEachByteByTheKeyAndBack)
{
    const ScrambleCase& c = GetParam();
    // Each row is checked in both directions, so it also tests the round trip.
    EXPECT_EQ(ScrambleText(c.text, c.key, m_events), c.scrambled);
    EXPECT_EQ(UnscrambleText(c.scrambled, c.key, m_events), c.text);
}

// "l" is 108: 148 + 108 = 256 wraps to 1; 255 + 255 = 510 wraps to 255.
const ScrambleCase ScrambleCases[] = {
    {"empty_stays_empty", "", SampleKey, ""},
    {"key_positions_run_in_turn", "abc", SampleKey, "\xcd\xc3\xd1"},
    {"key_starts_again_after_eight", "AAAAAAAAAA", SampleKey, "\xad\xa2\xaf\xb5\xa6\xb3\xaf\xb4\xad\xa2"},
    {"sum_256_wraps_to_1", "\x94", SampleKey, "\x01"},
    {"sum_510_wraps_to_255", "\xff", "\xff", "\xff"},
    {"sum_255_stays", "\x93", SampleKey, "\xff"},
    {"utf8_bytes_scrambled_one_by_one", "/Fête/é.jpg", SampleKey, "\x9b\xa7\x32\x1f\xd9\xd7\x9d\x37\x16\x8f\xd8\xe4\xcc"},
};
INSTANTIATE_NAMED_CASES(Tables, ScrambleTextTest, ScrambleCases);

// Codes 1..255 repeated eight times put every code under every key position (255 and 8
// share no factor).
TEST(ScrambleText, EveryCodeFrom1To255ComesBackAtEveryKeyPosition)
{
    std::string text;
    for (int round = 0; round < 8; ++round)
        for (int code = 1; code <= 255; ++code)
            text += static_cast<char>(code);
    CountingPump events;
    const std::string scrambled = ScrambleText(text, SampleKey, events);
    ASSERT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(scrambled.find('\0'), std::string::npos) << "a scrambled byte is never 0";
    EXPECT_EQ(UnscrambleText(scrambled, SampleKey, events), text);
}

TEST(ScrambleText, TheWindowIsServedOncePerCharacter)
{
    CountingPump events;
    ScrambleText("0123456789", SampleKey, events);
    // Ten characters give ten calls, and the count carries over, so three more characters make 13.
    EXPECT_EQ(events.count, 10);
    UnscrambleText("abc", SampleKey, events);
    EXPECT_EQ(events.count, 13);
}

} // namespace
