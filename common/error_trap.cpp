/*
 * Runs each statement of a handler inside a try block, and turns a std::exception into one report
 * with the trap's location text and the step number.
 */
#include "common/error_trap.h"

#include "platform/platform_error.h"

namespace tarvos {

ErrorTrap::ErrorTrap(ErrorReporter& reporter, std::string project, std::string object, std::string procedure)
    : m_reporter(reporter)
    , m_location("in " + project + "." + object + "." + procedure + " ")
{
}

bool ErrorTrap::step(int number, const std::function<void()>& statement)
{
    try {
        statement();
        return true;
    } catch (const std::exception& error) {
        report(number, error);
        return false;
    }
}

bool ErrorTrap::test(int number, const std::function<bool()>& condition)
{
    try {
        return condition();
    } catch (const std::exception& error) {
        report(number, error);
        // Answering true lets the statements the test guards still run.
        return true;
    }
}

void ErrorTrap::report(int number, const std::exception& error)
{
    m_reporter.reportError(error.what(), m_location, number);
}

} // namespace tarvos
