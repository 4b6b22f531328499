#pragma once
// The program's application object. An exception that escapes a window's
// handler is shown as an error message, and the program goes on: record
// files are written whole through a temporary file, so a handler cut short
// leaves no file half written.

#include <QApplication>

namespace platform
{

class Application : public QApplication
{
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
