#pragma once

#include <string>
#include <vector>

namespace tarvos {

// How a program started by a test ended.
struct ChildEnd
{
    bool killed = false;
    int signal = 0;
    int exitCode = 0;
    std::string output;
};

// Runs the program (first argument) with the rest as its arguments, waits for it and
// gives what it wrote to standard output.
ChildEnd RunChild(const std::vector<std::string>& arguments);

} // namespace tarvos
