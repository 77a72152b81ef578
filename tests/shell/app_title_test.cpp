/*
 * Checks ShortenedAppTitle against rows of a title and its exact expected result, one named test
 * per row. Long titles lose whole words from the end, while a single word or an empty title comes
 * back as given.
 */
#include "shell/app_title.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct TitleCase
{
    const char* name;
    const char* productTitle;
    const char* expected;
};


class AppTitleTest : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(AppTitleTest, CutsWordsFromTheEnd)
{
    EXPECT_EQ(ShortenedAppTitle(GetParam().productTitle), GetParam().expected);
}

// The first row is only 36 characters and still loses its last word, so the cut is not decided by
// the forty-character length alone.
const TitleCase TitleCases[] = {
    {"five_words_36_characters_lose_one", "Tarvos Photo Batch Renamer Free 2021", "Tarvos Photo Batch Renamer Free"},
    {"long_title_cut_to_forty_or_less", "Tarvos the quick and tidy renamer of every photo on a card",
     "Tarvos the quick and tidy renamer of"},
    {"exactly_forty_after_cut_stops", "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeee", "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd"},
    {"single_word_kept_whole", "Tarvos", "Tarvos"},
    {"empty_stays_empty", "", ""},
};
INSTANTIATE_NAMED_CASES(Table, AppTitleTest, TitleCases);

} // namespace
