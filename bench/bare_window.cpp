// The reference for the start-up measurement: a bare Qt window of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize((8040 + 7) / 15, (6990 + 7) / 15);
    window.show();
    return app.exec();
}
