// A drag source for the end-to-end tests: a small window that, when the mouse is pressed
// on it, drags the urls or the text it was given by XDND, offering Copy and Move with
// Move proposed (as a file manager does for a drag on the same disk), and prints the
// action the drop target chose: CopyAction, MoveAction, LinkAction or IgnoreAction.
// It keeps running afterwards until it is ended: the target asks the source for the
// dropped data after the drop, as XDND has it.
//
//   tarvos_drag_source FILE...
//   tarvos_drag_source --text TEXT

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {

const char* ActionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "CopyAction";
    case Qt::MoveAction:
        return "MoveAction";
    case Qt::LinkAction:
        return "LinkAction";
    default:
        return "IgnoreAction";
    }
}

QMimeData* DataFromArguments(const QStringList& arguments)
{
    auto* data = new QMimeData;
    if (arguments.size() == 2 && arguments.first() == QLatin1String("--text")) {
        data->setText(arguments.last());
        return data;
    }
    QList<QUrl> urls;
    for (const QString& path : arguments)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

class DragSourceWindow : public QLabel
{
public:
    explicit DragSourceWindow(QStringList arguments)
        : QLabel(QStringLiteral("Press here to drag"))
        , m_arguments(std::move(arguments))
    {
        setWindowTitle(QStringLiteral("tarvos_drag_source"));
        setAlignment(Qt::AlignCenter);
        setFixedSize(160, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        drag->setMimeData(DataFromArguments(m_arguments));
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        std::printf("%s\n", ActionName(action));
        std::fflush(stdout);
    }

private:
    QStringList m_arguments;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    DragSourceWindow window(arguments);
    window.move(20, 20);
    window.show();
    return app.exec();
}
