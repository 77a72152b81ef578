#include "shell/form1_run_view.h"

#include "filelist/file_list.h"
#include "platform/desktop.h"
#include "platform/platform_error.h"
#include "shell/form1.h"

#include <QLineEdit>
#include <QProgressBar>

#include <cmath>

namespace {

// About one screen refresh.
constexpr int FrameMilliseconds = 16;

} // namespace

Form1RunView::Form1RunView(Form1& form, const Form1Controls& controls, Desktop& desktop)
    : m_form(form)
    , m_controls(controls)
    , m_desktop(desktop)
{
    m_nextFrame.setSingleShot(true);
    m_nextFrame.setInterval(FrameMilliseconds);
    QObject::connect(&m_nextFrame, &QTimer::timeout, &m_nextFrame, [this] { showBarNow(); });
}

Form1RunView::~Form1RunView()
{
    showBarNow();
}

int Form1RunView::itemCount() const
{
    return m_controls.items->count();
}

// Items can vanish while the run handles events, once the busy mark is gone.
std::string Form1RunView::itemText(int position) const
{
    if (position < 1 || position > m_controls.items->count())
        throw PlatformError::withNumber(PlatformError::InvalidArgument);
    return m_controls.items->itemText(position).toStdString();
}

std::string Form1RunView::prefix() const
{
    return m_controls.Text1->text().toStdString();
}

std::string Form1RunView::countFormat() const
{
    return m_controls.Text2->text().toStdString();
}

std::string Form1RunView::destination() const
{
    return m_controls.Text3->text().toStdString();
}

void Form1RunView::setBarText(const std::string& text)
{
    changeBar([&] { m_controls.ProgressBar1->setFormat(QString::fromStdString(text)); });
}

void Form1RunView::setBarPosition(double percent)
{
    changeBar([&] { m_controls.ProgressBar1->setValue(static_cast<int>(std::lround(percent))); });
}

void Form1RunView::setMousePointer(int pointer)
{
    m_busy = pointer == Hourglass;
    if (!m_busy)
        showBarNow();
    m_form.setMousePointer(pointer);
}

// Drawing the bar takes longer than copying a small photo, so while the run is busy
// the bar is drawn at most about once a frame; its text and position still change
// with every file, and the last change is always drawn.
void Form1RunView::changeBar(const std::function<void()>& change)
{
    QProgressBar* bar = m_controls.ProgressBar1;
    if (m_busy && m_nextFrame.isActive()) {
        bar->setUpdatesEnabled(false);
        change();
        return;
    }
    bar->setUpdatesEnabled(true);
    change();
    if (m_busy)
        m_nextFrame.start();
}

void Form1RunView::showBarNow()
{
    m_nextFrame.stop();
    m_controls.ProgressBar1->setUpdatesEnabled(true);
}

void Form1RunView::showMessage(const std::string& text)
{
    m_desktop.messageBox(QString::fromStdString(text), Desktop::OkOnly, m_form.appTitle());
}
