/*
 * Reorders the file list by a chosen kind and moves the selected item one place. ListView1_Order
 * takes the one-action lock, takes the listed paths, and reads dates on several threads under
 * ReadingShown. ReadingShown shows the hourglass, reports progress in the bar, paces painting, and
 * restores the bar when done. The new order is then applied in one step, followed by a note when
 * some files had no date taken. ListView1_Move does nothing while an action holds the lock.
 */
#include "shell/qt/form1.h"

#include "common/error_trap.h"
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "platform/qt/desktop.h"
#include "platform/qt/path_text.h"
#include "shell/qt/paint_pacer.h"

#include <QProgressBar>

#include <cmath>
#include <thread>

namespace tarvos {

namespace {

// Reading dates waits on the disk as much as on the processor.
int ReadingThreads()
{
    // hardware_concurrency gives 0 when it cannot tell, so 0 becomes 2, while 8 stays 8.
    return static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
}

// While the dates are read: the hourglass, the count read in the bar, the window painted
// at its own pace; the bar as it was afterwards.
class ReadingShown
{
public:
    // The bar's text and value are saved here so the destructor can put them back.
    ReadingShown(Form1& window, const Form1Controls& controls, EventPump& events)
        : m_window(window)
        , m_controls(controls)
        , m_events(events)
        , m_pacer(window)
        , m_text(controls.ProgressBar1->format())
        , m_value(controls.ProgressBar1->value())
    {
        m_pacer.start();
        m_window.setMousePointer(Form1::Hourglass);
    }
    // The bar is restored before the pacer stops, because stop paints whatever is waiting and
    // should show the restored bar.
    ~ReadingShown()
    {
        m_controls.setBarText(m_text);
        m_controls.ProgressBar1->setValue(m_value);
        m_pacer.stop();
        m_window.setMousePointer(Form1::DefaultPointer);
    }
    ReadingShown(const ReadingShown&) = delete;
    ReadingShown& operator=(const ReadingShown&) = delete;

    ReadingProgress progress()
    {
        // For 3 of 8 done the bar shows lround(37.5) = 38. Pumping events keeps the window
        // responsive during a long read. The callback always returns true.
        return [this](std::size_t done, std::size_t total) {
            m_controls.setBarText(QStringLiteral("Reading dates: %1 of %2").arg(done).arg(total));
            m_controls.ProgressBar1->setValue(static_cast<int>(std::lround(100.0 * double(done) / double(total))));
            m_events.processPendingEvents();
            return true;
        };
    }

private:
    Form1& m_window;
    const Form1Controls& m_controls;
    EventPump& m_events;
    PaintPacer m_pacer;
    QString m_text;
    int m_value;
};

} // namespace

std::vector<std::string> Form1::listedPaths() const
{
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(m_controls.items->count()));
    // List positions are 1-based, from 1 up to count inclusive.
    for (int position = 1; position <= m_controls.items->count(); ++position)
        paths.push_back(TextToPath(m_controls.items->itemText(position)));
    return paths;
}

// The new order replaces the old in one step, once every date is read.
void Form1::ListView1_Order(ListOrderKind kind)
{
    // The lock is held until the function returns, and a second action started meanwhile returns
    // here at once.
    const auto action = m_oneAction.start();
    if (!action)
        return;
    ErrorTrap trap = trapFor("ListView1_Order");
    const std::vector<std::string> paths = listedPaths();
    // The value stays empty when the trapped step does not complete, and the list is then left as
    // it was.
    std::optional<OrderedList> ordered;
    {
        // The inner scope makes ReadingShown restore the bar and pointer before the reorder and
        // the message box.
        ReadingShown reading(*this, m_controls, *this);
        trap.step(100, [&] {
            ordered = OrderList(kind, paths, {m_services.photoMetadata, m_services.fileSystem, ReadingThreads()},
                                reading.progress());
        });
    }
    if (!ordered)
        return;
    trap.step(102, [&] { m_controls.items->reorder(ordered->order); });
    // A note is shown only when at least one file had no date taken.
    if (ordered->withoutDateTaken > 0)
        trap.step(104, [&] {
            m_services.desktop.messageBox(PathToText(WithoutDateTakenNote(*ordered, paths.size())),
                                          Desktop::OkOnly, m_appTitle);
        });
}

void Form1::ListView1_Move(ListMove move)
{
    if (m_oneAction.held())
        return;
    const int selected = m_controls.ListView1->selectedPosition();
    // Position 0 means nothing is selected.
    if (selected == 0)
        return;
    // The view's position is 1-based and MoveItem works 0-based. Selected position 3 goes in as
    // index 2, and a result of index 1 selects position 2.
    const auto moved = MoveItem(static_cast<std::size_t>(m_controls.items->count()),
                                static_cast<std::size_t>(selected - 1), move);
    if (!moved)
        return;
    m_controls.items->reorder(moved->order);
    m_controls.ListView1->selectPosition(static_cast<int>(moved->selected) + 1);
    // Scrolling keeps the moved item in sight.
    m_controls.ListView1->scrollTo(m_controls.ListView1->currentIndex());
}

} // namespace tarvos
