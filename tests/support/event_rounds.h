#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>

namespace tarvos {

// Calls back at every round of event handling: it posts itself an event and, when that
// is delivered, posts the next one, which waits for the following round. A long
// operation that handles pending events (the rename run once per file) thus meets the
// callback once each time, as a user acting at that moment would.
class EventRounds : public QObject
{
public:
    explicit EventRounds(std::function<void(int round)> atRound)
        : m_atRound(std::move(atRound))
    {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

protected:
    void customEvent(QEvent*) override
    {
        m_atRound(++m_round);
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

private:
    std::function<void(int)> m_atRound;
    int m_round = 0;
};

} // namespace tarvos
