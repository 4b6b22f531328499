#include "app/startup.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/cups.h"
#include "platform/qthost.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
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
    return a.exec();
}
