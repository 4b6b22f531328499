#include "app/startup.h"
#include "platform/controls.h"
#include "platform/qthost.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication a(argc, argv);
    a.setApplicationName(QStringLiteral("rakumore"));
    a.setFont(platform::vbFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    platform::setHost(std::make_unique<platform::QtHost>());
    app::registerAllForms();
    app::startProgram();
    return a.exec();
}
