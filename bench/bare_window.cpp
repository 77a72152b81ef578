// The reference for the start-up measurement: a Qt window of the main window's size that
// draws one line of text, so that both sides load the fonts before their first picture.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize((8040 + 7) / 15, (6990 + 7) / 15);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Rename Preview:"), &window));
    window.show();
    return app.exec();
}
