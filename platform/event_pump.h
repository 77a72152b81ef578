#pragma once

namespace tarvos {

// Lets the window handle its pending events from inside a long operation.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

} // namespace tarvos
