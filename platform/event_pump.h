#pragma once

namespace tarvos {

// Lets the window handle its pending events from inside a long operation.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

// For work with no window to serve.
class NoEvents : public EventPump
{
public:
    void processPendingEvents() override {}
};

} // namespace tarvos
