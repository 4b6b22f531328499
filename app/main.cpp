#include "app/startup.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/cups.h"
#include "platform/form.h"
#include "platform/qthost.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int main(int argc, char** argv)
{
    platform::ignoreBrokenPipes();
    platform::Application a(argc, argv);
    a.setApplicationName(QStringLiteral("rakumore"));
    // Qt's own texts (a text box's context menu and the like) in Japanese,
    // when the system has Qt's translations.
    QTranslator qtJapanese;
    if (qtJapanese.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        a.installTranslator(&qtJapanese);
    a.setFont(platform::vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    platform::setHost(std::make_unique<platform::QtHost>());
    app::registerAllForms();
    app::startProgram();
    // A test of the program's own end (the leak check of a sanitizer build
    // is made there) has the main window's 終了 pressed once it runs.
    if (qEnvironmentVariableIsSet("RAKUMORE_PRESS_END"))
        QTimer::singleShot(0, &a, [] { platform::press("Form1.Command8"); });
    return a.exec();
}
