#pragma once

#include <QTreeView>

class FileList;

// The list control in report style: one column with a header, single selection,
// unsorted. It reports the Delete key and every double-click, on an item or not.
class FileListView : public QTreeView
{
    Q_OBJECT

public:
    FileListView(FileList* items, QWidget* parent = nullptr);

    // The selected item's position from 1, or 0 when none is selected.
    int selectedPosition() const;
    void selectPosition(int position);

signals:
    void deletePressed();
    void doubleClickedAnywhere();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
