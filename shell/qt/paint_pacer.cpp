/*
 * While active, the pacer filters the window's UpdateRequest events. The first one starts a 16 ms
 * single-shot timer and passes through, and any that arrive before the timer ends are dropped and
 * marked waiting. When the timer ends, one repaint is posted if any was dropped.
 */
#include "shell/qt/paint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tarvos {

namespace {

constexpr int FrameMilliseconds = 16;

} // namespace

PaintPacer::PaintPacer(QWidget& window)
    : m_window(window)
{
    m_frame.setSingleShot(true);
    m_frame.setInterval(FrameMilliseconds);
    connect(&m_frame, &QTimer::timeout, this, &PaintPacer::frameDue);
    m_window.installEventFilter(this);
}

PaintPacer::~PaintPacer()
{
    stop();
}

void PaintPacer::start()
{
    m_active = true;
}

void PaintPacer::stop()
{
    m_active = false;
    m_frame.stop();
    // Posting what waits here means no repaint is lost when pacing ends.
    frameDue();
}

// The window's repaint waits as a whole, so nothing is ever drawn half old, half new.
bool PaintPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (m_active && watched == &m_window && event->type() == QEvent::UpdateRequest) {
        if (m_frame.isActive()) {
            m_waiting = true;
            // Returning true drops the event, leaving m_waiting to bring it back later.
            return true;
        }
        m_frame.start();
    }
    return QObject::eventFilter(watched, event);
}

void PaintPacer::frameDue()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    // The posted request passes this filter again. The timer has stopped by then, so the request
    // goes through and starts the next frame.
    QCoreApplication::postEvent(&m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace tarvos
