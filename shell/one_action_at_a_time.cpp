/*
 * Lets only one action hold the window at a time: start sets the held flag and reports the change
 * through the callback. The Hold it returns clears the flag and reports again when destroyed,
 * unless the Hold was moved from.
 */
#include "shell/one_action_at_a_time.h"

#include <utility>

namespace tarvos {

OneActionAtATime::Hold::Hold(OneActionAtATime& actions)
    : m_actions(&actions)
{
}

// The moved-from Hold is left empty, so only the last owner frees the window when it is destroyed.
OneActionAtATime::Hold::Hold(Hold&& other) noexcept
    : m_actions(std::exchange(other.m_actions, nullptr))
{
}

OneActionAtATime::Hold::~Hold()
{
    if (m_actions != nullptr)
        m_actions->setHeld(false);
}

OneActionAtATime::OneActionAtATime(std::function<void(bool held)> heldChanged)
    : m_heldChanged(std::move(heldChanged))
{
}

std::optional<OneActionAtATime::Hold> OneActionAtATime::start()
{
    if (m_held)
        return std::nullopt;
    setHeld(true);
    return Hold(*this);
}

void OneActionAtATime::setHeld(bool held)
{
    m_held = held;
    if (m_heldChanged)
        m_heldChanged(held);
}

} // namespace tarvos
