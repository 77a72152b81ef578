// The window's side of "Preview All New Names": opening it, and keeping it in step with
// the list and the boxes.
#include "shell/qt/form1.h"

#include "filelist/qt/file_list.h"
#include "filelist/qt/list_menu.h"
#include "rename/qt/preview_window.h"

#include <QLineEdit>

namespace tarvos {

void Form1::ListView1_Preview()
{
    if (!m_preview) {
        m_preview = new PreviewWindow(
            m_services.fileSystem,
            [this] {
                return BackgroundPreview::Request{m_controls.items->texts(), m_controls.Text1->text(),
                                                  m_controls.Text2->text(), m_controls.Text3->text()};
            },
            this);
    }
    m_preview->open();
}

// A run changes the destination and holds its lock: the preview is made again when the
// run ends, not during it.
void Form1::connectPreview()
{
    connect(m_listMenu, &ListMenu::previewChosen, this, &Form1::ListView1_Preview);
    const auto changed = [this] {
        if (m_preview && !m_renaming)
            m_preview->requestChanged();
    };
    for (QLineEdit* box : {m_controls.Text1, m_controls.Text2, m_controls.Text3})
        connect(box, &QLineEdit::textChanged, this, changed);
    QAbstractItemModel* items = m_controls.items;
    connect(items, &QAbstractItemModel::rowsInserted, this, changed);
    connect(items, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(items, &QAbstractItemModel::rowsMoved, this, changed);
    connect(items, &QAbstractItemModel::dataChanged, this, changed);
    connect(items, &QAbstractItemModel::modelReset, this, changed);
    connect(items, &QAbstractItemModel::layoutChanged, this, changed);
}

} // namespace tarvos
