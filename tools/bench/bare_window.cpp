// A Qt window that shows and closes: what any Qt program pays to start.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("平成 18 年分"));
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    window.close();
    return 0;
}
