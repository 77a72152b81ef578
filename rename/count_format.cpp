/*
 * Turns a number into text by a count format in three steps. SplitSections cuts the format into
 * its positive, negative and zero sections at semicolons outside quotes. Tokenize turns the chosen
 * section into placeholders and literals, and WriteSection lays the number's digits into those
 * placeholders. WriteCount picks the section by the number's sign and decides whether a minus goes
 * in front; nothing is kept between calls.
 */
#include "rename/count_format.h"

#include <cstdlib>
#include <vector>

namespace tarvos {

namespace {

// One piece of a section: a placeholder kind, or Literal with the text to write as it stands.
struct Token
{
    enum Kind { Literal, Digit, Point, Comma, Percent } kind;
    std::string text; // the literal's text, or the placeholder character
};

// Quotes and backslash escapes stay in each section's text, for Tokenize to read again; here they
// only keep a semicolon inside them from splitting. Example: 0;"a;b"0 gives the sections 0 and
// "a;b"0. There is always at least one section.
std::vector<std::string> SplitSections(const std::string& format)
{
    std::vector<std::string> sections(1);
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == ';' && !quoted) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
        // Inside quotes a backslash is kept as text and escapes nothing. Outside quotes it carries
        // the next character into the section with it, so an escaped ; or " neither splits nor
        // opens a quote.
        if (c == '"')
            quoted = !quoted;
        else if (c == '\\' && !quoted && i + 1 < format.size())
            sections.back() += format[++i];
    }
    return sections;
}

// A backslash at the very end of a section writes nothing, and an unclosed quote takes the rest of
// the section as literal text.
std::vector<Token> Tokenize(const std::string& section)
{
    std::vector<Token> tokens;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
        case '0':
        case '#': tokens.push_back({Token::Digit, std::string(1, c)}); break;
        case '.': tokens.push_back({Token::Point, "."}); break;
        case ',': tokens.push_back({Token::Comma, ","}); break;
        case '%': tokens.push_back({Token::Percent, "%"}); break;
        case '\\':
            if (i + 1 < section.size())
                tokens.push_back({Token::Literal, std::string(1, section[++i])});
            break;
        case '"': {
            const size_t close = section.find('"', i + 1);
            const size_t end = close == std::string::npos ? section.size() : close;
            tokens.push_back({Token::Literal, section.substr(i + 1, end - i - 1)});
            // i stops on the closing quote, so the loop's ++i moves past it.
            i = end;
            break;
        }
        default: tokens.push_back({Token::Literal, std::string(1, c)});
        }
    }
    return tokens;
}

// A comma counts as a thousands separator only between two integer placeholders.
bool IsGroupingComma(const std::vector<Token>& tokens, size_t at, size_t integerEnd)
{
    // Placeholders before the comma are sought from the section's start, and those after it only
    // up to integerEnd. So a comma followed only by fraction placeholders does not group.
    bool digitBefore = false, digitAfter = false;
    for (size_t i = 0; i < at; ++i)
        digitBefore = digitBefore || tokens[i].kind == Token::Digit;
    for (size_t i = at + 1; i < integerEnd; ++i)
        digitAfter = digitAfter || tokens[i].kind == Token::Digit;
    return digitBefore && digitAfter;
}

// Puts a comma before each run of three digits counted from the right: 1234567 becomes 1,234,567,
// and 123 stays as it is.
std::string Grouped(const std::string& digits)
{
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

std::string WriteSection(unsigned long long value, const std::vector<Token>& tokens)
{
    size_t integerEnd = tokens.size();
    size_t integerPlaceholders = 0, minimumDigits = 0;
    bool grouping = false, zeroSeen = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Each percent sign multiplies again: 0%% writes 5 as 50000%%.
        if (tokens[i].kind == Token::Percent)
            value *= 100;
        if (tokens[i].kind == Token::Point && integerEnd == tokens.size())
            integerEnd = i;
    }
    for (size_t i = 0; i < integerEnd; ++i) {
        if (tokens[i].kind == Token::Digit) {
            ++integerPlaceholders;
            zeroSeen = zeroSeen || tokens[i].text == "0";
            // Every placeholder from the first 0 onward counts toward the minimum, # ones
            // included: #0# gives a minimum of 2, so 7 is padded to 07.
            minimumDigits += zeroSeen ? 1 : 0;
        } else if (tokens[i].kind == Token::Comma) {
            grouping = grouping || IsGroupingComma(tokens, i, integerEnd);
        }
    }

    // Zero with no required digit gets no digits at all, so the format # writes 0 as empty text.
    std::string digits = value == 0 && minimumDigits == 0 ? std::string() : std::to_string(value);
    if (digits.size() < minimumDigits)
        digits.insert(0, minimumDigits - digits.size(), '0');
    if (grouping)
        digits = Grouped(digits);

    // Digits fill the integer placeholders from the right; the first one takes the rest.
    std::string result;
    size_t placeholder = 0;
    const size_t spare = digits.size() > integerPlaceholders ? digits.size() - integerPlaceholders : 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (i < integerEnd && token.kind == Token::Digit) {
            // With grouping, the grouped digits, commas and all, go at the first integer
            // placeholder and the others write nothing. Every comma of the integer part is then
            // dropped, because the grouped digits carry their own.
            if (grouping) {
                if (placeholder++ == 0)
                    result += digits;
                continue;
            }
            // Without grouping, the placeholder with slotsLeft slots from itself to the right
            // takes the digit that many places from the end, or nothing when the number is
            // shorter. Example: 12345 in 00 leaves a spare of 3, so the first placeholder writes
            // 123 then 4, and the second writes 5.
            const size_t slotsLeft = integerPlaceholders - placeholder;
            if (placeholder == 0)
                result += digits.substr(0, spare);
            if (digits.size() - spare >= slotsLeft)
                result += digits[digits.size() - slotsLeft];
            ++placeholder;
        } else if (i < integerEnd && token.kind == Token::Comma && grouping) {
            continue;
        } else if (token.kind == Token::Digit) {
            // Fraction placeholders: a whole number has no fraction digits, so 0 writes "0" and #
            // writes nothing.
            result += token.text == "0" ? "0" : "";
        } else {
            // Literals, the point, percent signs and, without grouping, commas are written as
            // their text.
            result += token.text;
        }
    }
    return result;
}

bool HasDigitPlaceholder(const std::vector<Token>& tokens)
{
    for (const Token& token : tokens) {
        if (token.kind == Token::Digit)
            return true;
    }
    return false;
}

} // namespace

std::string WriteCount(long long number, const std::string& countFormat)
{
    // The empty format writes the sign too, as std::to_string does.
    if (countFormat.empty())
        return std::to_string(number);

    const std::vector<std::string> sections = SplitSections(countFormat);
    std::string section = sections[0];
    std::string sign;
    // A negative section of its own writes only the magnitude, so its sign must come from its
    // literals: 0;(0) writes -5 as (5). Without one, the positive section is used with a minus in
    // front.
    if (number < 0) {
        if (sections.size() > 1 && !sections[1].empty())
            section = sections[1];
        else
            sign = "-";
    } else if (number == 0 && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    }

    const std::vector<Token> tokens = Tokenize(section);
    // Negating in unsigned arithmetic also gives the magnitude of the lowest long long, which has
    // no positive long long.
    const unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                                    : static_cast<unsigned long long>(number);
    // A section of literals alone writes them without the minus sign.
    if (!HasDigitPlaceholder(tokens))
        return WriteSection(magnitude, tokens);
    return sign + WriteSection(magnitude, tokens);
}

} // namespace tarvos
