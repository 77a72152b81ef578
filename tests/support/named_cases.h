#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

// Test tables: each case is a struct whose first member, name, says what it is. A test
// file brings PrintTo into its own namespace (using named_cases::PrintTo;) so that a
// failing case is printed by its name, and instantiates its table with
// INSTANTIATE_NAMED_CASES, which names each test after its case.
namespace named_cases {

template<typename Case>
concept Named = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string>;
};

template<Named Case>
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

struct ByName
{
    template<typename Info>
    std::string operator()(const Info& info) const
    {
        return std::string(info.param.name);
    }
};

} // namespace named_cases

#define INSTANTIATE_NAMED_CASES(prefix, fixture, cases) \
    INSTANTIATE_TEST_SUITE_P(prefix, fixture, ::testing::ValuesIn(cases), named_cases::ByName())
