// A rename run, or the take back of the last one, in a process of its own, for tests
// that kill it at a chosen moment:
//   tarvos_rename_child DESTINATION PREFIX COUNT-FORMAT WHEN LIST-FILE
//   tarvos_rename_child --take-back DATA-FOLDER WHEN
// WHEN is "copy:N", "pause:N", "move:N", "remove:N", "restore:N" or "never"; LIST-FILE
// holds one source path a line. The end message goes to standard output.

#include "platform/error_reporter.h"
#include "common/error_trap.h"
#include "platform/event_pump.h"
#include "rename/rename_run.h"
#include "rename/rename_run_view.h"
#include "rename/take_back.h"
#include "support/killing_file_system.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace tarvos;

namespace {

class ChildView : public RenameRunView
{
public:
    ChildView(std::vector<std::string> items, std::string prefix, std::string countFormat, std::string destination)
        : m_items(std::move(items))
        , m_prefix(std::move(prefix))
        , m_countFormat(std::move(countFormat))
        , m_destination(std::move(destination))
    {
    }

    int itemCount() const override { return static_cast<int>(m_items.size()); }
    std::string itemText(int position) const override { return m_items.at(static_cast<std::size_t>(position - 1)); }
    std::string prefix() const override { return m_prefix; }
    std::string countFormat() const override { return m_countFormat; }
    std::string destination() const override { return m_destination; }
    bool stopRequested() const override { return false; }
    void setBarText(const std::string&) override {}
    void setBarPosition(double) override {}
    void setBusy(bool) override {}
    void showMessage(const std::string& text) override { std::cout << text << std::endl; }

private:
    std::vector<std::string> m_items;
    std::string m_prefix;
    std::string m_countFormat;
    std::string m_destination;
};

class StandardErrorReporter : public ErrorReporter
{
public:
    void reportError(const std::string& description, const std::string& location, int step) override
    {
        std::cerr << description << " " << location << "at line " << step << std::endl;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--take-back") {
        const KillingFileSystem fileSystem(argv[3]);
        TakeBack takeBack(fileSystem, argv[2]);
        NoEvents events;
        std::cout << (takeBack.refusal().empty() ? takeBack.carryOut(events) : takeBack.refusal()) << std::endl;
        return 0;
    }
    if (argc != 6) {
        std::cerr << "usage: tarvos_rename_child DESTINATION PREFIX COUNT-FORMAT WHEN LIST-FILE\n";
        return 2;
    }
    std::vector<std::string> items;
    std::ifstream list(argv[5]);
    for (std::string line; std::getline(list, line);)
        items.push_back(line);
    ChildView view(items, argv[2], argv[3], argv[1]);
    const KillingFileSystem fileSystem(argv[4]);
    NoEvents events;
    StandardErrorReporter reporter;
    ErrorTrap trap(reporter, Form1Project, "Form1", "PushButton2_Click");
    RenameRun(fileSystem, events, view).run(trap);
    return 0;
}
