#pragma once

#include "platform/event_pump.h"

#include <chrono>
#include <optional>

namespace tarvos {

// Passes on at most one round of event handling per interval, the first at once: a walk
// over thousands of folders would otherwise spend longer handling the window's events
// than reading the disk, while a few milliseconds between rounds keep the window lively.
class PacedEvents : public EventPump
{
public:
    using Clock = std::chrono::steady_clock;

    PacedEvents(EventPump& events, Clock::duration interval)
        : m_events(events)
        , m_interval(interval)
    {
    }

    void processPendingEvents() override
    {
        const Clock::time_point now = Clock::now();
        if (m_last && now - *m_last < m_interval)
            return;
        m_events.processPendingEvents();
        m_last = Clock::now();
    }

private:
    EventPump& m_events;
    Clock::duration m_interval;
    std::optional<Clock::time_point> m_last;
};

} // namespace tarvos
