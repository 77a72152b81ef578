/*
 * Makes and recognizes names for temporary copy files. A name is Prefix, the process number in
 * decimal, a dash, RandomDigits lowercase hexadecimal digits, then Suffix. IsTemporaryName accepts
 * only that exact shape.
 */
#include "platform/temporary_name.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace tarvos {

namespace {

constexpr std::string_view Prefix = ".tarvos-";
constexpr std::string_view Suffix = ".tmp";
constexpr std::size_t RandomDigits = 12;
constexpr char Digits[] = "0123456789abcdef";

bool AllOf(std::string_view text, std::string_view allowed)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) { return allowed.find(c) != allowed.npos; });
}

} // namespace

std::string TemporaryName(std::uint64_t process)
{
    // Copies on several threads draw names at once.
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = std::string(Prefix) + std::to_string(process) + '-';
    for (std::size_t i = 0; i < RandomDigits; ++i)
        name += Digits[random() & 15];
    return name + std::string(Suffix);
}

bool IsTemporaryName(const std::string& name)
{
    if (!name.starts_with(Prefix) || !name.ends_with(Suffix))
        return false;
    // The part between Prefix and Suffix; for ".tarvos-12-….tmp" this is "12-" followed by the
    // digits.
    const std::string_view middle =
        std::string_view(name).substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == middle.npos)
        return false;
    const std::string_view process = middle.substr(0, dash);
    const std::string_view random = middle.substr(dash + 1);
    // The process part must be all decimal digits with no leading zero. The random part must be
    // exactly twelve characters from Digits, so a second dash fails the test.
    return AllOf(process, "0123456789") && process.front() != '0' && random.size() == RandomDigits
        && AllOf(random, Digits);
}

} // namespace tarvos
