#pragma once

#include <functional>
#include <optional>

namespace tarvos {

// One action at a time in the main window. An action that changes the list or the
// files, or lets the window handle its events while it works, holds the window from its
// start to its end; while one does, every other such action, even one that the window's
// events would start inside it, is held off and does nothing.
class OneActionAtATime
{
public:
    // The window held by one action; it is free again when the hold ends.
    class Hold
    {
    public:
        Hold(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;
        ~Hold();

    private:
        friend class OneActionAtATime;
        explicit Hold(OneActionAtATime& actions);

        OneActionAtATime* m_actions;
    };

    // heldChanged is told each time the window becomes held, and free again.
    explicit OneActionAtATime(std::function<void(bool held)> heldChanged = {});

    // The hold for an action that starts now; none while another action holds the window.
    [[nodiscard]] std::optional<Hold> start();
    // An action too short to handle events asks only this before it changes anything.
    bool held() const { return m_held; }

private:
    void setHeld(bool held);

    std::function<void(bool)> m_heldChanged;
    bool m_held = false;
};

} // namespace tarvos
