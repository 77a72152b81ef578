/*
 * Checks WriteCount's expected output for one number and format per case. The cases come in two
 * tables, both fed to the same test, and each checks the exact string produced.
 */
#include "rename/count_format.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct CountCase
{
    const char* name;
    const char* format;
    long long number;
    const char* expected;
};


class CountFormatTest : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(CountFormatTest, WritesTheNumber)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(WriteCount(c.number, c.format), c.expected);
}

// Each zero is a digit that is always written, padding with 0; a number wider than the zeros keeps
// every digit, so 1000 under "-000" is "-1000".
const CountCase DocumentedCases[] = {
    {"dash_three_zeros_pads", "-000", 1, "-001"},
    {"dash_three_zeros_two_digits", "-000", 12, "-012"},
    {"dash_three_zeros_full", "-000", 999, "-999"},
    {"wider_number_is_never_cut", "-000", 1000, "-1000"},
    {"two_zeros", "00", 7, "07"},
    {"parentheses_around_zeros", "(000)", 7, "(007)"},
    {"hash_shows_digits_only", "#", 12, "12"},
    {"empty_format_plain_digits", "", 10, "10"},
};
INSTANTIATE_NAMED_CASES(Documented, CountFormatTest, DocumentedCases);

// Some cases show the rules: "0.##" with 5 gives "5." because hashes add nothing for missing
// fraction digits. Sections split by ";" choose positive, negative and zero, and "%" multiplies by
// 100, so 3 becomes "300%".
const CountCase FurtherPatternCases[] = {
    {"hash_then_zero_minimum_one", "#0", 5, "5"},
    {"hashes_show_nothing_for_missing_digits", "###", 5, "5"},
    {"plus_dollar_blank_literal", "+$ 00", 3, "+$ 03"},
    {"literal_between_placeholders", "0-0", 5, "0-5"},
    {"backslash_escapes_a_placeholder", "\\#00", 4, "#04"},
    {"quoted_text_without_quotes", "\"No.\" 000", 4, "No. 004"},
    {"quoted_zero_is_literal", "\"0\"0", 4, "04"},
    {"decimal_point_with_zeros", "0.00", 5, "5.00"},
    {"decimal_point_with_hashes", "0.##", 5, "5."},
    {"thousands_separator", "#,##0", 1234567, "1,234,567"},
    {"thousands_separator_small_number", "#,##0", 12, "12"},
    {"comma_not_between_placeholders_is_literal", "0,", 5, "5,"},
    {"percent_multiplies", "0%", 3, "300%"},
    {"first_section_for_positive", "000;(000);zero", 7, "007"},
    {"third_section_for_zero", "000;(000);\"zero\"", 0, "zero"},
    {"unknown_letters_stand_as_typed", "IMG_0000", 42, "IMG_0042"},
    {"no_placeholder_same_text_for_every_number", "-x-", 42, "-x-"},
    {"trailing_backslash_is_dropped", "00\\", 4, "04"},
};
INSTANTIATE_NAMED_CASES(FurtherPatterns, CountFormatTest, FurtherPatternCases);

} // namespace
