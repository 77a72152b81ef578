#pragma once

#include "rename/qt/background_preview.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QTableView;

namespace tarvos {

class FileSystem;
class PreviewModel;

// "Preview All New Names": what the run will do to every listed item, beside the main
// window, from the run's own plan. It follows the list and the boxes: a change makes it
// out of date and has it made again. Runs are started from the main window only.
class PreviewWindow : public QDialog
{
    Q_OBJECT
    Q_MOC_INCLUDE("rename/run_preview.h")

public:
    PreviewWindow(const FileSystem& fileSystem, std::function<BackgroundPreview::Request()> request,
                  QWidget* parent);

    // Shows the window and makes the preview for the list and boxes as they are now.
    void open();
    // The list or a box changed: the preview is out of date until it is made again.
    void requestChanged();

    const PreviewModel& model() const { return *m_model; }
    QString stateText() const;

signals:
    // A preview is shown whole, for the list and boxes as they were when it began.
    void planned();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void plan();
    void showNamed(std::shared_ptr<std::vector<PreviewRow>> rows);
    void showProgress(int percent);
    void showPreview(std::shared_ptr<RunPreview> preview);
    void buildLayout();
    void copySelectedRows();

    std::function<BackgroundPreview::Request()> m_request;
    BackgroundPreview m_background;
    PreviewModel* m_model;
    QTimer m_planSoon;
    QLabel* m_folder = nullptr;
    QLabel* m_state = nullptr;
    QCheckBox* m_onlyAttention = nullptr;
    QTableView* m_table = nullptr;
};

} // namespace tarvos
