/*
 * Tests CardUpperCaseName, which raises a name to capitals character by character through a fixed
 * case table. The rows show where that table keeps apart characters that fuller case rules merge,
 * and show that invalid bytes pass through. A second test checks LookAlikeName against the
 * single-character CardUpperCase over the first plane.
 */
#include "platform/card_letter_case.h"
#include "platform/unicode_text.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct CardCase
{
    const char* name;
    std::string text;
    std::string upper;
};

class CardUpperCaseNameTest : public ::testing::TestWithParam<CardCase>
{
};

TEST_P(CardUpperCaseNameTest, FoldsAsTheCardsTableDoes)
{
    EXPECT_EQ(CardUpperCaseName(GetParam().text), GetParam().upper);
}

// The character beyond the first plane is left as it is, and a byte that is no UTF-8 stays in
// place while the letters around it are still raised.
const CardCase CardCases[] = {
    {"ascii", "Birthday-001.jpg", "BIRTHDAY-001.JPG"},
    {"turkish_dotless_i_stays_apart_from_i", "K\xC4\xB1\xC5\x9F-1.jpg", "K\xC4\xB1\xC5\x9E-1.JPG"},
    {"turkish_dotted_capital_stays", "\xC4\xB0stanbul", "\xC4\xB0STANBUL"},
    {"long_s_stays_apart_from_s", "\xC5\xBF.jpg", "\xC5\xBF.JPG"},
    {"micro_sign_stays_apart_from_mu", "\xC2\xB5m", "\xC2\xB5M"},
    {"greek_mu_takes_its_capital", "\xCE\xBC", "\xCE\x9C"},
    {"sharp_s_has_no_capital", "Stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},
    {"y_with_diaeresis_to_its_capital_far_away", "\xC3\xBF", "\xC5\xB8"},
    {"title_case_dz_stays", "\xC7\x85", "\xC7\x85"},
    {"small_dz_to_its_capital", "\xC7\x86", "\xC7\x84"},
    {"capital_a_with_stroke_to_its_small_letter", "\xC8\xBA", "\xE2\xB1\xA5"},
    {"kelvin_sign_stays", "\xE2\x84\xAA", "\xE2\x84\xAA"},
    {"greek_with_ypogegrammeni_to_prosgegrammeni", "\xE1\xBE\x80", "\xE1\xBE\x88"},
    {"cyrillic", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
     "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90"},
    {"cyrillic_extended_b_unknown_to_the_table", "\xEA\x99\x81", "\xEA\x99\x81"},
    {"georgian_small_to_capital", "\xE2\xB4\x80", "\xE1\x82\xA0"},
    {"fullwidth", "\xEF\xBD\x81", "\xEF\xBC\xA1"},
    {"beyond_the_first_plane_stays", "\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8"},
    {"invalid_byte_kept", "caf\xE9.jpg", "CAF\xE9.JPG"},
};
INSTANTIATE_NAMED_CASES(Table, CardUpperCaseNameTest, CardCases);

// The rename guard looks closer at names that LookAlikeName folds alike; it must not miss
// two spellings that a card takes for one file, whatever the system's own case table.
TEST(CardUpperCaseTest, LookAlikeNamesMeetWhereverTheCardMerges)
{
    // Covers every first-plane code point except the surrogates, which are no characters and
    // cannot be written as UTF-8.
    for (char32_t character = 1; character <= 0xFFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF)
            continue;
        std::string alone, card;
        AppendCharacter(alone, character);
        AppendCharacter(card, CardUpperCase(character));
        // Each character alone and its card capital must give the same look-alike key; a failure
        // prints the code point in hex.
        ASSERT_EQ(LookAlikeName(alone), LookAlikeName(card)) << "U+" << std::hex << static_cast<unsigned>(character);
    }
}

} // namespace
