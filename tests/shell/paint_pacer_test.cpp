/*
 * Checks that a started PaintPacer lets the first UpdateRequest of a frame reach the window and
 * holds the later ones. The held request is painted after stop() once pending events are
 * processed. A pacer that was never started passes every request through.
 */
#include "shell/qt/paint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

// Counts the repaint requests that reach the window itself.
class RepaintCounter : public QWidget
{
public:
    int repaints = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++repaints;
        return QWidget::event(event);
    }
};

void AskForRepaint(QWidget& window)
{
    QEvent request(QEvent::UpdateRequest);
    // Sent rather than posted, so the window sees it at once and counts it without running an
    // event loop.
    QCoreApplication::sendEvent(&window, &request);
}

TEST(PaintPacer, HoldsRepaintsWithinAFrameAndPaintsTheLastOnStop)
{
    RepaintCounter window;
    PaintPacer pacer(window);
    pacer.start();
    AskForRepaint(window);
    AskForRepaint(window);
    AskForRepaint(window);
    EXPECT_EQ(window.repaints, 1);

    pacer.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.repaints, 2);
}

TEST(PaintPacer, LeavesRepaintsAloneWhenNotStarted)
{
    RepaintCounter window;
    PaintPacer pacer(window);
    AskForRepaint(window);
    AskForRepaint(window);
    EXPECT_EQ(window.repaints, 2);
}

} // namespace
