#include "platform/file_system.h"
#include "platform/photo_metadata.h"
#include "platform/qt/qt_desktop.h"
#include "shell/qt/form1.h"
#include "shell/qt/settings_store.h"

#include <QApplication>
#include <QScreen>

using namespace tarvos;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtDesktop desktop;
    SettingsStore settings;
    Form1 form(Form1Services{desktop, settings, FileSystem::native(), PhotoMetadata::native(),
                             QCoreApplication::applicationDirPath()});
    desktop.setDialogOwner(&form);
    form.move(form.screen()->availableGeometry().center() - form.rect().center());
    form.show();
    return app.exec();
}
