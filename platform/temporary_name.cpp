#include "platform/temporary_name.h"

#include <cstdlib>
#include <random>

namespace tarvos {

namespace {

constexpr std::string_view Prefix = ".tarvos-";
constexpr std::string_view Suffix = ".tmp";

} // namespace

std::string TemporaryName(std::uint64_t process)
{
    // Copies on several threads draw names at once.
    thread_local std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string name = std::string(Prefix) + std::to_string(process) + '-';
    for (int i = 0; i < 12; ++i)
        name += digits[random() & 15];
    return name + std::string(Suffix);
}

std::optional<std::uint64_t> TemporaryNameProcess(const std::string& name)
{
    if (!name.starts_with(Prefix) || !name.ends_with(Suffix))
        return std::nullopt;
    const std::size_t dash = name.find('-', Prefix.size());
    if (dash == std::string::npos || dash == Prefix.size())
        return std::nullopt;
    char* end = nullptr;
    const std::uint64_t process = std::strtoull(name.c_str() + Prefix.size(), &end, 10);
    if (end != name.c_str() + dash || process == 0)
        return std::nullopt;
    return process;
}

} // namespace tarvos
