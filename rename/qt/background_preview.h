#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tarvos {

class FileSystem;
struct PreviewRow;
struct RunPreview;

// Makes a run's preview on a thread of its own, so that the window answers while a long
// list is planned. A newer request cancels the older one, whose answers no longer come.
class BackgroundPreview : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("rename/run_preview.h")

public:
    // The list and the boxes as the window holds them; turned into paths on the thread.
    struct Request
    {
        QStringList items;
        QString prefix;
        QString countFormat;
        QString destination;
    };

    BackgroundPreview(const FileSystem& fileSystem, QObject* parent = nullptr);
    // Cancels what is under way and waits for it to stop, which it does within moments.
    ~BackgroundPreview() override;

    void start(const Request& request);
    // Cancels what is under way; its answers no longer come.
    void cancel();

signals:
    // Each item with its new name, before the plan is made.
    void named(std::shared_ptr<std::vector<tarvos::PreviewRow>> rows);
    void progressed(int percent);
    void finished(std::shared_ptr<tarvos::RunPreview> preview);

private:
    // A preview on its thread.
    struct Job;

    void work(Job& job, const Request& request, int generation);
    void joinEnded();

    const FileSystem& m_fileSystem;
    std::vector<std::unique_ptr<Job>> m_jobs;
    int m_generation = 0;
};

} // namespace tarvos
