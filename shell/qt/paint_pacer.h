#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace tarvos {

// While active, lets a window paint at most about once a screen frame: a repaint asked
// for sooner waits for the frame, and then shows every change made meanwhile. Drawing
// the progress bar takes longer than copying a small photo, so a run over thousands of
// them would otherwise spend most of its time painting.
class PaintPacer : public QObject
{
public:
    explicit PaintPacer(QWidget& window);
    ~PaintPacer() override;

    void start();
    // Paints what is still waiting.
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frameDue();

    QWidget& m_window;
    QTimer m_frame;
    bool m_active = false;
    bool m_waiting = false;
};

} // namespace tarvos
