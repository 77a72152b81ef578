#include "platform/file_system.h"
#include "platform/photo_metadata.h"
#include "platform/qt/qt_desktop.h"
#include "shell/qt/form1.h"
#include "shell/qt/settings_store.h"

#include <QApplication>

#include <cstdio>
#include <string_view>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>

using namespace tarvos;

int main(int argc, char* argv[])
{
    // Asked from a shell or by a package's scripts: the version alone, and no window.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::fputs("Tarvos " TARVOS_VERSION "\n", stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QtDesktop desktop;
    SettingsStore settings;
    // The per-user data folder; a run that cannot make it is told so by its end message.
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quenlar/Tarvos");
    QDir().mkpath(dataFolder);
    Form1 form(Form1Services{desktop, settings, FileSystem::native(), PhotoMetadata::native(),
                             QCoreApplication::applicationDirPath(), MakerHomePage(), QDir::toNativeSeparators(dataFolder)});
    desktop.setDialogOwner(&form);
    form.move(form.screen()->availableGeometry().center() - form.rect().center());
    form.show();
    return app.exec();
}
