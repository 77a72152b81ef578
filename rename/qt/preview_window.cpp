/*
 * Shows a non-modal window of what a run would do to each item, kept in step with the main
 * window's list and boxes. plan reads the request through m_request and hands it to m_background.
 * named fills the table with pending rows, progressed updates the state line, and finished brings
 * the summary and final rows, followed by planned. requestChanged only arms a short single-shot
 * timer that calls plan; hiding the window cancels the work and drops the rows.
 */
#include "rename/qt/preview_window.h"

#include "rename/qt/preview_model.h"
#include "rename/run_preview.h"

#include "platform/path_parts.h"
#include "platform/qt/path_text.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QHideEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvos {

namespace {

// A pause in typing before the preview is made again, so that a word typed into a box
// costs one plan, not one for each letter.
constexpr int QuietBeforePlanMs = 250;

QString AttentionText(const RunPreview& preview)
{
    // Sums the counts of every kind that needs attention; counts is indexed by the kind's value.
    std::size_t attention = 0;
    for (std::size_t kind = 0; kind < PreviewRow::KindCount; ++kind) {
        if (NeedsAttention(static_cast<PreviewRow::Kind>(kind)))
            attention += preview.counts[kind];
    }
    if (attention == 0)
        return QStringLiteral("Nothing needs attention.");
    return attention == 1 ? QStringLiteral("1 item needs attention.")
                          : QStringLiteral("%1 items need attention.").arg(attention);
}

QString SummaryText(const RunPreview& preview)
{
    QStringList lines;
    // The counts line appears only when there are rows. Three rows, one of them needing attention,
    // read "3 items: ", then the counts text, then "1 item needs attention."
    if (!preview.rows.empty())
        lines.append(QStringLiteral("%1 %2: %3. %4")
                         .arg(preview.rows.size())
                         .arg(preview.rows.size() == 1 ? QStringLiteral("item") : QStringLiteral("items"),
                              QString::fromStdString(CountsText(preview.counts)), AttentionText(preview)));
    if (!preview.stopMessage.empty())
        lines.append(QStringLiteral("The run will stop before it copies anything: \u201c%1\u201d")
                         .arg(PathToText(preview.stopMessage)));
    // Only the first error is quoted; when there are more, their number is given as well.
    if (preview.errors.size() == 1)
        lines.append(QStringLiteral("The run will report an error: %1").arg(PathToText(preview.errors.front())));
    else if (preview.errors.size() > 1)
        lines.append(QStringLiteral("The run will report %1 errors, the first: %2")
                         .arg(preview.errors.size())
                         .arg(PathToText(preview.errors.front())));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

PreviewWindow::PreviewWindow(const FileSystem& fileSystem, std::function<BackgroundPreview::Request()> request,
                             QWidget* parent)
    : QDialog(parent)
    , m_request(std::move(request))
    , m_background(fileSystem)
    , m_model(new PreviewModel(this))
{
    setObjectName(QStringLiteral("PreviewAllNewNames"));
    setWindowTitle(QStringLiteral("Preview All New Names"));
    setModal(false);
    buildLayout();
    // The timer is single-shot and requestChanged restarts it on each change, so it fires once
    // changes pause for QuietBeforePlanMs.
    m_planSoon.setSingleShot(true);
    m_planSoon.setInterval(QuietBeforePlanMs);
    connect(&m_planSoon, &QTimer::timeout, this, &PreviewWindow::plan);
    // The background signals are emitted on the window's thread, so these slots touch widgets
    // directly.
    connect(&m_background, &BackgroundPreview::named, this, &PreviewWindow::showNamed);
    connect(&m_background, &BackgroundPreview::progressed, this, &PreviewWindow::showProgress);
    connect(&m_background, &BackgroundPreview::finished, this, &PreviewWindow::showPreview);
    resize(960, 540);
}

void PreviewWindow::buildLayout()
{
    m_folder = new QLabel(this);
    m_folder->setObjectName(QStringLiteral("PreviewFolder"));
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("PreviewState"));
    m_state->setWordWrap(true);
    m_onlyAttention = new QCheckBox(QStringLiteral("Only what needs &attention"), this);
    m_onlyAttention->setObjectName(QStringLiteral("OnlyWhatNeedsAttention"));
    connect(m_onlyAttention, &QCheckBox::toggled, m_model, &PreviewModel::setOnlyAttention);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("PreviewTable"));
    m_table->setAccessibleName(QStringLiteral("New names"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    m_table->setTabKeyNavigation(false);
    m_table->setTextElideMode(Qt::ElideMiddle);
    // Fixed row heights and set column widths: nothing is measured row by row, so that a
    // hundred thousand rows show at once.
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels over the font height leaves a little room above and below the text.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(true);
    // Widths are counted in digits of the table's font, so they scale with it: 8 for the position,
    // 40 for the photo and 22 for the new name. The last column stretches to fill the rest.
    const int digit = m_table->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_table->setColumnWidth(PreviewModel::Position, digit * 8);
    m_table->setColumnWidth(PreviewModel::Photo, digit * 40);
    m_table->setColumnWidth(PreviewModel::NewName, digit * 22);

    auto* copy = new QAction(QStringLiteral("&Copy"), m_table);
    copy->setShortcut(QKeySequence::Copy);
    // Copy answers only while the table has focus, so it does not take the key from other widgets;
    // the same action fills the table's right-click menu.
    copy->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(copy);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &PreviewWindow::copySelectedRows);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_folder);
    layout->addWidget(m_state);
    layout->addWidget(m_onlyAttention);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    setTabOrder(m_onlyAttention, m_table);
    setTabOrder(m_table, buttons->button(QDialogButtonBox::Close));
}

void PreviewWindow::copySelectedRows()
{
    std::vector<int> rows;
    for (const QModelIndex& row : m_table->selectionModel()->selectedRows())
        rows.push_back(row.row());
    // selectedRows comes in selection order, so sorting puts the copied lines in table order.
    // These are table positions, which textOf maps through the shown rows.
    std::sort(rows.begin(), rows.end());
    QGuiApplication::clipboard()->setText(m_model->textOf(rows));
}

void PreviewWindow::open()
{
    show();
    raise();
    activateWindow();
    m_table->setFocus();
    // Plans at once, not through the timer.
    plan();
}

void PreviewWindow::requestChanged()
{
    // A hidden window holds no rows and plans nothing; open plans afresh.
    if (!isVisible())
        return;
    m_state->setText(QStringLiteral("Out of date: the list or the boxes changed. Working out the new names again\u2026"));
    // Restarts the wait, so changes at 0, 100 and 200 ms lead to a single plan at 450 ms.
    m_planSoon.start();
}

QString PreviewWindow::stateText() const
{
    return m_state->text();
}

// A closed preview plans nothing more and lets go of its rows, which a long list makes large.
void PreviewWindow::hideEvent(QHideEvent* event)
{
    m_planSoon.stop();
    m_background.cancel();
    m_model->setRows({});
    QDialog::hideEvent(event);
}

void PreviewWindow::plan()
{
    // Stopping the timer keeps an open that comes right after a change from planning twice.
    m_planSoon.stop();
    const BackgroundPreview::Request request = m_request();
    m_folder->setText(QStringLiteral("Into the folder: %1").arg(request.destination));
    m_state->setText(QStringLiteral("Working out what the run will do\u2026"));
    // start cancels the job under way, so only this request's answers reach the slots.
    m_background.start(request);
}

void PreviewWindow::showNamed(std::shared_ptr<std::vector<PreviewRow>> rows)
{
    // Moves the rows out of the shared vector instead of copying a long list.
    m_model->setRows(std::move(*rows));
}

void PreviewWindow::showProgress(int percent)
{
    m_state->setText(QStringLiteral("Working out what the run will do: %1%\u2026").arg(percent));
}

void PreviewWindow::showPreview(std::shared_ptr<RunPreview> preview)
{
    // The summary is made before the rows are moved out, since it counts them from preview.rows.
    m_state->setText(SummaryText(*preview));
    m_model->setRows(std::move(preview->rows));
    emit planned();
}

} // namespace tarvos
