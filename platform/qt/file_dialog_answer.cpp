#include "platform/qt/file_dialog_answer.h"

#include "platform/platform_error.h"

#include <QDir>
#include <QFileInfo>

namespace tarvos {

namespace {

bool IsInside(const QString& folder, const QString& path)
{
    return !QDir(folder).relativeFilePath(path).startsWith(QStringLiteral(".."));
}

// Files picked in one folder share it; files picked from a search or a recent list may
// not, and then the names are given from the deepest folder that holds them all.
QString CommonFolder(const QStringList& paths)
{
    QString folder = QFileInfo(paths.first()).absolutePath();
    for (const QString& path : paths) {
        while (!IsInside(folder, path)) {
            const QString parent = QFileInfo(folder).absolutePath();
            if (parent == folder)
                return folder;
            folder = parent;
        }
    }
    return folder;
}

} // namespace

QString FileDialogAnswer(const QStringList& selectedFiles)
{
    QString answer;
    if (selectedFiles.size() == 1) {
        answer = QDir::toNativeSeparators(selectedFiles.first());
    } else if (selectedFiles.size() > 1) {
        const QString folder = CommonFolder(selectedFiles);
        const QDir base(folder);
        answer = QDir::toNativeSeparators(folder);
        for (const QString& path : selectedFiles)
            answer += QChar(0) + QDir::toNativeSeparators(base.relativeFilePath(path));
    }
    if (answer.size() > FileDialogAnswerLimit)
        throw PlatformError(PlatformError::FileNamesTooLong, "Buffer too small");
    return answer;
}

// Qt reads a filter's patterns from its last parentheses; the description keeps its own
// text, shown whole because the dialog hides the appended pattern list.
QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

} // namespace tarvos
