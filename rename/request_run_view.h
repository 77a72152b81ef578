#pragma once

#include "rename/rename_run_view.h"

#include <string>
#include <vector>

namespace tarvos {

// What "Start Renaming Images" is asked to do: the list and the three boxes as they stand.
struct RunRequest
{
    std::vector<std::string> items;
    std::string prefix;
    std::string countFormat;
    std::string destination;
};

// The main window as a run of a request without a window sees it: the list and the boxes
// from the request, nothing shown, and no stop asked for.
class RequestRunView : public RenameRunView
{
public:
    explicit RequestRunView(const RunRequest& request)
        : m_request(request)
    {
    }

    int itemCount() const override { return static_cast<int>(m_request.items.size()); }
    std::string itemText(int position) const override
    {
        return m_request.items.at(static_cast<std::size_t>(position - 1));
    }
    std::string prefix() const override { return m_request.prefix; }
    std::string countFormat() const override { return m_request.countFormat; }
    std::string destination() const override { return m_request.destination; }
    bool stopRequested() const override { return false; }

    void setBarText(const std::string&) override {}
    void setBarPosition(double) override {}
    void setBusy(bool) override {}
    void showMessage(const std::string&) override {}

private:
    const RunRequest& m_request;
};

} // namespace tarvos
