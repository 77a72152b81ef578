/*
 * Tests NaturalLess, the comparison that sorts paths as a reader expects. Digit runs compare by
 * value, and letter case, accents and leading zeros only break ties, in a fixed order of steps.
 * Folders compare one name at a time, and with Windows style a backslash also separates them. Each
 * pair is checked both ways, so the comparison must be strict for it. Further tests check that a
 * path is never less than itself, that distinct paths never tie, and that a shuffled card listing
 * sorts back into shooting order.
 */
#include "filelist/natural_order.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

constexpr PathStyle Win = PathStyle::Windows;
constexpr PathStyle Posix = PathStyle::Posix;

struct PairCase
{
    const char* name;
    std::string earlier;
    std::string later;
    // Posix is the default, so only rows that need Windows separators name a style.
    PathStyle style = Posix;
};

class NaturalOrderTest : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(NaturalOrderTest, PutsTheEarlierPathFirst)
{
    const PairCase& c = GetParam();
    EXPECT_TRUE(NaturalLess(c.earlier, c.later, c.style));
    // The reverse must be false as well, so the two paths are ordered strictly and not tied.
    EXPECT_FALSE(NaturalLess(c.later, c.earlier, c.style));
}

// Tie-breaks, worked: IMG_02 and IMG_2 both hold the value 2, so the one with more leading zeros
// goes first. In a01_2 against a1_02 both number runs are equal in value, and the first run whose
// zeros differ decides. Twenty nines against a one and twenty zeros can only be ordered if the
// digits are compared without converting them to a fixed-width integer. In 1.5 against 1.10 the
// dot splits the digits into separate numbers, and 5 is less than 10.
const PairCase PairCases[] = {
    // Numbers.
    {"digits_compare_as_numbers", "IMG_2", "IMG_10"},
    {"a_longer_number_is_larger", "IMG_99", "IMG_100"},
    {"numbers_beyond_any_integer_type", "x99999999999999999999", "x100000000000000000000"},
    {"a_number_before_its_equal_with_fewer_zeros_last", "IMG_2", "IMG_003"},
    {"more_leading_zeros_first_on_equal_numbers", "IMG_02", "IMG_2"},
    {"zero_written_twice_before_once", "IMG_00", "IMG_0"},
    {"the_first_number_with_other_zeros_decides", "a01_2", "a1_02"},
    {"a_dot_between_numbers_is_punctuation", "1.5", "1.10"},
    // Letter case.
    {"case_is_ignored", "apple", "Banana"},
    {"case_is_ignored_beside_numbers", "IMG_5", "img_6"},
    {"upper_case_first_on_otherwise_equal_names", "IMG_5", "img_5"},
    // Accents.
    {"an_accented_letter_sorts_with_its_letter", "école", "Zebra"},
    {"the_letters_decide_before_the_accents", "écoleA", "ecoleB"},
    {"no_accent_first_on_otherwise_equal_names", "ecole", "école"},
    {"accents_in_the_order_of_their_codes", "rèsume", "résume"},
    {"the_first_accent_decides", "resumé", "résume"},
    {"accents_decide_before_leading_zeros", "e2", "é02"},
    {"letter_case_of_an_accent_is_ignored_until_the_bytes", "Émile", "émile"},
    {"a_following_accent_sorts_with_its_letter", "e\u0301cole", "ecolf"},
    {"no_accent_before_a_following_accent", "ecole", "e\u0301cole"},
    {"a_letter_of_its_own_after_z", "zz", "æble"},
    {"a_letter_with_a_stroke_sorts_with_its_letter", "Łodz", "Lyon"},
    // Kinds of characters.
    {"space_before_digits", "photo 1", "photo1"},
    {"punctuation_before_letters", "a_b", "ab"},
    {"digits_before_letters", "2020", "April"},
    {"the_extension_dot_before_digits", "a.jpg", "a1.jpg"},
    {"a_shorter_name_first", "IMG", "IMG_1"},
    {"latin1_signs_after_ascii_punctuation", "_x", "«x"},
    {"latin1_signs_before_digits", "«1»", "1"},
    {"other_scripts_after_latin", "Zeta", "Ωmega"},
    {"case_ignored_in_other_scripts", "αβ", "ΑΓ"},
    {"bytes_of_no_character_last", "zz", "\xFF"},
    // Folders.
    {"folders_compare_one_name_at_a_time", "a/z.jpg", "a b/a.jpg"},
    {"a_folders_files_and_sub_folders_by_name", "a/b/c.jpg", "a/z.jpg"},
    {"a_folder_before_a_longer_name", "a/b/c", "a/bc"},
    {"numbers_in_folder_names", "2/x.jpg", "10/x.jpg"},
    {"both_windows_separators", "C:\\a/z.jpg", "C:\\a b\\a.jpg", Win},
    {"a_backslash_is_a_character_on_posix", "a b/z.jpg", "a\\b.jpg"},
};
INSTANTIATE_NAMED_CASES(Pairs, NaturalOrderTest, PairCases);

TEST(NaturalOrder, OnlyEqualPathsAreEqual)
{
    // Covers an empty path, leading zeros, a decomposed accent, a byte that is no character, and a
    // folder separator.
    for (const std::string path : {"", "IMG_02", "e\u0301cole", "\xFF", "a/b"}) {
        // A path is never less than itself.
        EXPECT_FALSE(NaturalLess(path, path, Posix)) << path;
        // Adding one character must make the two paths compare one way or the other, never tie.
        EXPECT_TRUE(NaturalLess(path, path + "x", Posix) || NaturalLess(path + "x", path, Posix)) << path;
    }
}

// A card's folders as a camera and a phone fill them, with copies the system named; a
// space and a bracket come before the extension's dot, as in any plain text order.
TEST(NaturalOrder, ACardsPhotosSortAsTheyWereShot)
{
    // Already in the expected order: a camera's folders by number, then a phone folder whose copy
    // suffix sorts before the plain name.
    const std::vector<std::string> ordered = {
        "DCIM/100CANON/IMG_0009.JPG", "DCIM/100CANON/img_0010 (2).jpg", "DCIM/100CANON/IMG_0010.JPG",
        "DCIM/100CANON/IMG_0100.JPG", "DCIM/101CANON/IMG_0001.JPG", "DCIM/Camera/20230105_093000(1).jpg",
        "DCIM/Camera/20230105_093000.jpg", "DCIM/Camera/20230105_093001.jpg",
    };
    // The list is reversed and then rotated by three, which gives a fixed mix rather than a plain
    // reversal.
    std::vector<std::string> shuffled(ordered.rbegin(), ordered.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
    // Sorting with NaturalLess must give back the original order exactly.
    std::sort(shuffled.begin(), shuffled.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b, Posix); });
    EXPECT_EQ(shuffled, ordered);
}

} // namespace
