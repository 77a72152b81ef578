/*
 * Encodes and checks the fields of a journal line. Names are escaped so that no tab or line break
 * can split a line, and digests are written as a decimal size and 16 hex digits. A test checks
 * that a name is one plain name. Each reader returns nothing rather than guess at text not in the
 * writer's form.
 */
#include "rename/note_fields.h"

#include "platform/path_parts.h"
#include "rename/journal_notes.h"

#include <cinttypes>
#include <cstdio>

namespace tarvos {

namespace {

// Only uppercase, as EscapedField writes; lowercase hex after a percent sign is refused.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string EscapedField(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        // The percent sign is escaped too, so each one in the output starts a code: a tab becomes
        // %09 and a percent sign becomes %25.
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> UnescapedField(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain += text[i];
            continue;
        }
        // A percent sign needs two characters after it, so %0 at the end of a field fails.
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return plain;
}

std::optional<std::vector<std::string>> UnescapedFields(const std::vector<std::string>& fields)
{
    // One bad field fails them all.
    std::vector<std::string> plain;
    for (const std::string& field : fields) {
        std::optional<std::string> unescaped = UnescapedField(field);
        if (!unescaped)
            return std::nullopt;
        plain.push_back(std::move(*unescaped));
    }
    return plain;
}

std::string NoteLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line + "\n";
}

std::string DigestFields(const ContentDigest& digest)
{
    char hash[17];
    // Zero-padded to 16 lowercase hex digits, the only form DigestOfFields takes.
    std::snprintf(hash, sizeof hash, "%016" PRIx64, digest.hash);
    return std::to_string(digest.size) + "\t" + hash;
}

std::optional<ContentDigest> DigestOfFields(const std::string& size, const std::string& hash)
{
    // Eighteen decimal digits at most always fit in a long long, so stoll cannot throw or overflow
    // here. Signs, spaces and uppercase hex are refused.
    if (size.empty() || size.size() > 18 || hash.size() != 16
        || size.find_first_not_of("0123456789") != std::string::npos
        || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return ContentDigest{std::stoll(size), std::stoull(hash, nullptr, 16)};
}

bool IsPlainName(const std::string& name)
{
    // A slash is refused even where the platform's separator is another character.
    return !name.empty() && name != "." && name != ".." && name.size() <= MostNameBytes
        && name.find('/') == std::string::npos && name.find(Separator()) == std::string::npos
        && name.find('\0') == std::string::npos;
}

} // namespace tarvos
