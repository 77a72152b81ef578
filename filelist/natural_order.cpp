#include "filelist/natural_order.h"

#include "platform/unicode_text.h"

#include <array>
#include <cstdint>

namespace tarvos {

namespace {

// The first byte of each piece of a key tells its kind, in the order the kinds sort.
enum KeyByte : unsigned char {
    FolderEnd = 0x01,
    // 0x02 to 0x43: spaces, punctuation and control characters of ASCII, by code.
    FirstAsciiSymbol = 0x02,
    // Followed by three bytes of the character's code.
    OtherSymbol = 0x44,
    // Followed by four bytes of its count of digits, then the digits without leading zeros.
    Number = 0x45,
    // 0x46 to 0x5F: A to Z.
    FirstLatinLetter = 0x46,
    // Followed by three bytes of the character's upper-case code.
    OtherLetter = 0x60,
};

// What each ASCII character other than a digit is in a key.
constexpr std::array<unsigned char, 128> AsciiKeyBytes = [] {
    std::array<unsigned char, 128> bytes {};
    unsigned char symbol = FirstAsciiSymbol;
    for (int c = 0; c < 128; ++c) {
        if (c >= 'a' && c <= 'z')
            bytes[c] = static_cast<unsigned char>(FirstLatinLetter + (c - 'a'));
        else if (c >= 'A' && c <= 'Z')
            bytes[c] = static_cast<unsigned char>(FirstLatinLetter + (c - 'A'));
        else if (c < '0' || c > '9')
            bytes[c] = symbol++;
    }
    return bytes;
}();

// The Latin letter under each letter with a diacritic of U+00C0 to U+017F; "." for the
// characters that are letters of their own (Æ, ß, Þ, Œ) or no letters (×, ÷).
constexpr std::string_view LatinBases = "AAAAAA.CEEEEIIII" "DNOOOOO.OUUUUY.." // U+00C0
                                        "AAAAAA.CEEEEIIII" "DNOOOOO.OUUUUY.Y" // U+00E0
                                        "AAAAAACCCCCCCCDD" "DDEEEEEEEEEEGGGG" // U+0100
                                        "GGGGHHHHIIIIIIII" "II..JJKK.LLLLLLL" // U+0120
                                        "LLLNNNNNNN..OOOO" "OO..RRRRRRSSSSSS" // U+0140
                                        "SSTTTTTTUUUUUUUU" "UUUUWWYYYZZZZZZ."; // U+0160
constexpr char32_t FirstWithBase = 0xC0;

// Where a byte starts no valid character, it sorts after every character.
constexpr char32_t InvalidCode = 0x110000;

char LatinBase(char32_t character)
{
    if (character < FirstWithBase || character >= FirstWithBase + LatinBases.size())
        return '.';
    return LatinBases[character - FirstWithBase];
}

bool IsCombiningMark(char32_t character)
{
    return character >= 0x300 && character <= 0x36F;
}

// Latin-1's signs and Unicode's general punctuation (dashes, quotation marks).
bool IsOtherSymbol(char32_t character)
{
    return (character >= 0x80 && character <= 0xBF) || character == 0xD7 || character == 0xF7
        || (character >= 0x2000 && character <= 0x206F);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c, PathStyle style)
{
    return c == Separator(style) || (style == PathStyle::Windows && c == '/');
}

// One piece of a path as it sorts: a character, a number, or the end of a folder's name.
struct Token
{
    enum class Kind { Character, Number, FolderEnd };
    Kind kind = Kind::Character;
    // A character: its key byte, and for the kinds followed by a code, that code.
    unsigned char keyByte = 0;
    char32_t code = 0;
    // A character: zero, or what tells it from the letter it sorts with.
    char32_t accent = 0;
    // A number: its digits without the leading zeros, and how many zeros led.
    std::string_view digits;
    std::size_t zeros = 0;
};

// Reads a path token by token.
class Tokens
{
public:
    Tokens(std::string_view path, PathStyle style)
        : m_path(path)
        , m_style(style)
    {
    }

    bool next(Token& token)
    {
        // Marks with no letter before them are left to the bytes to tell apart.
        while (m_at < m_path.size() && startsCombiningMark())
            readCharacter();
        if (m_at == m_path.size())
            return false;
        const char c = m_path[m_at];
        if (IsSeparator(c, m_style)) {
            ++m_at;
            token = Token();
            token.kind = Token::Kind::FolderEnd;
        } else if (IsDigit(c)) {
            token = readNumber();
        } else {
            token = readLetterOrSymbol();
        }
        return true;
    }

private:
    bool startsCombiningMark() const
    {
        if (static_cast<unsigned char>(m_path[m_at]) < 0x80)
            return false;
        std::size_t at = m_at;
        return IsCombiningMark(NextCharacter(m_path, at));
    }

    char32_t readCharacter() { return NextCharacter(m_path, m_at); }

    Token readNumber()
    {
        const std::size_t start = m_at;
        while (m_at < m_path.size() && m_path[m_at] == '0')
            ++m_at;
        const std::size_t significant = m_at;
        while (m_at < m_path.size() && IsDigit(m_path[m_at]))
            ++m_at;
        Token token;
        token.kind = Token::Kind::Number;
        token.digits = m_path.substr(significant, m_at - significant);
        token.zeros = significant - start;
        return token;
    }

    Token readLetterOrSymbol()
    {
        const char32_t character = readCharacter();
        Token token;
        if (character < 0x80) {
            token.keyByte = AsciiKeyBytes[character];
        } else if (const char base = LatinBase(character); base != '.') {
            token.keyByte = static_cast<unsigned char>(FirstLatinLetter + (base - 'A'));
            token.accent = UpperCase(character);
        } else if (IsOtherSymbol(character)) {
            token.keyByte = OtherSymbol;
            token.code = character;
        } else {
            token.keyByte = OtherLetter;
            token.code = character == InvalidCharacter ? InvalidCode : UpperCase(character);
        }
        while (m_at < m_path.size() && startsCombiningMark()) {
            const char32_t mark = readCharacter();
            if (token.accent == 0)
                token.accent = mark;
        }
        return token;
    }

    std::string_view m_path;
    PathStyle m_style;
    std::size_t m_at = 0;
};

void AppendBigEndian(std::string& key, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        key += static_cast<char>((value >> shift) & 0xFF);
}

void AppendToKey(std::string& key, const Token& token)
{
    switch (token.kind) {
    case Token::Kind::FolderEnd:
        key += static_cast<char>(FolderEnd);
        return;
    case Token::Kind::Number:
        key += static_cast<char>(Number);
        AppendBigEndian(key, static_cast<std::uint32_t>(token.digits.size()), 4);
        key += token.digits;
        return;
    case Token::Kind::Character:
        key += static_cast<char>(token.keyByte);
        if (token.keyByte == OtherSymbol || token.keyByte == OtherLetter)
            AppendBigEndian(key, token.code, 3);
        return;
    }
}

} // namespace

std::string NaturalSortKey(std::string_view path, PathStyle style)
{
    std::string key;
    key.reserve(path.size() + 8);
    Tokens tokens(path, style);
    for (Token token; tokens.next(token);)
        AppendToKey(key, token);
    return key;
}

// The tokens of two paths with equal keys pair up one to one.
bool NaturalTieLess(std::string_view left, std::string_view right, PathStyle style)
{
    Tokens leftTokens(left, style), rightTokens(right, style);
    Token l, r;
    int accentOrder = 0;
    int zerosOrder = 0;
    while (leftTokens.next(l) && rightTokens.next(r)) {
        if (accentOrder == 0 && l.accent != r.accent)
            accentOrder = l.accent < r.accent ? -1 : 1;
        if (zerosOrder == 0 && l.zeros != r.zeros)
            zerosOrder = l.zeros > r.zeros ? -1 : 1;
    }
    if (accentOrder != 0)
        return accentOrder < 0;
    if (zerosOrder != 0)
        return zerosOrder < 0;
    return left < right;
}

bool NaturalLess(std::string_view left, std::string_view right, PathStyle style)
{
    const std::string leftKey = NaturalSortKey(left, style);
    const std::string rightKey = NaturalSortKey(right, style);
    if (leftKey != rightKey)
        return leftKey < rightKey;
    return NaturalTieLess(left, right, style);
}

} // namespace tarvos
