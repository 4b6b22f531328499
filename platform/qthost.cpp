#include "platform/qthost.h"

#include "platform/cups.h"
#include "platform/printer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace platform
{

namespace
{
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}
QString orAppTitle(const std::string& title)
{
    return title.empty() ? QString::fromUtf8(kApplicationTitle) : q(title);
}
} // namespace

Reply QtHost::messageBox(const std::string& text, const std::string& title, Buttons buttons,
                         Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(orAppTitle(title));
    box.setText(q(text));
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (buttons) {
    case Buttons::OK:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case Buttons::OKCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        break;
    case Buttons::YesNoCancel:
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        [[fallthrough]];
    case Buttons::YesNo:
        yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        break;
    }
    box.exec();
    auto* clicked = qobject_cast<QPushButton*>(box.clickedButton());
    if (clicked && clicked == yes)
        return Reply::Yes;
    if (clicked && clicked == no)
        return Reply::No;
    if (clicked && clicked == ok)
        return Reply::OK;
    if (cancel)
        return Reply::Cancel;
    return buttons == Buttons::YesNo ? Reply::No : Reply::OK;
}

std::optional<std::string> QtHost::inputBox(const std::string& prompt, const std::string& title,
                                            const std::string& initial)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(orAppTitle(title));
    box.setLabelText(q(prompt));
    box.setTextValue(q(initial));
    // Named here like the message boxes' buttons, whatever translations
    // the system has.
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("キャンセル"));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue().toStdString();
}

void QtHost::beep()
{
    QApplication::beep();
}

void QtHost::endProgram(int code)
{
    // Every record is written whole and closed inside its handler, so there
    // is nothing left to flush but the standard streams.
    std::fflush(nullptr);
    std::_Exit(code);
}

void QtHost::shellOpen(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(q(url)));
}

namespace
{
constexpr const char* kDefaultPrinterKey = "printer/default";
} // namespace

QtHost::QtHost()
    : QtHost(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 .append(QStringLiteral("/rakumore/rakumore.conf"))
                 .toStdString())
{
}

QtHost::QtHost(std::string settingsFile) : settingsFile_(std::move(settingsFile)) {}

bool QtHost::pdfChosen() const
{
    const QSettings settings(q(settingsFile_), QSettings::IniFormat);
    return settings.value(QString::fromUtf8(kDefaultPrinterKey)).toString() ==
           QStringLiteral("PDF");
}

void QtHost::choosePdf(bool chosen)
{
    QSettings settings(q(settingsFile_), QSettings::IniFormat);
    if (chosen)
        settings.setValue(QString::fromUtf8(kDefaultPrinterKey), QStringLiteral("PDF"));
    else
        settings.remove(QString::fromUtf8(kDefaultPrinterKey));
}

PrinterList QtHost::printers()
{
    CupsSession session;
    const CupsAnswer answer = session.askQueues(false);
    PrinterList list{offeredPrinters(answer.queues), {}};
    if (answer.configured && !answer.answered)
        list.failure = answer.failure;
    return list;
}

PrinterChoice QtHost::choosePrinter()
{
    PrinterChoice choice;
    const bool pdf = pdfChosen();
    CupsAnswer answer;
    // The PDF printer needs no server: it is not asked.
    if (!pdf) {
        choice.session = std::make_shared<CupsSession>();
        answer = choice.session->askQueues(true);
        if (answer.configured && !answer.answered) {
            choice.failure = answer.failure;
            return choice;
        }
    }
    choice.name = defaultPrinterFrom(answer, pdf);
    return choice;
}

std::optional<std::string> QtHost::setDefaultPrinter(const std::string& name)
{
    if (name == "PDF") {
        choosePdf(true);
        return std::nullopt;
    }
    const std::string refused = "「" + name + "」を通常使うプリンタにできませんでした。";
    try {
        CupsSession().makeDefault(name);
    } catch (const PrintError& e) {
        const std::string cause = e.what();
        return cause.empty() ? refused : refused + "\n" + cause;
    }
    choosePdf(false);
    return std::nullopt;
}

std::vector<std::string> QtHost::drives()
{
    std::vector<std::string> out;
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QDir::home().dirName();
    const QStringList bases = {QStringLiteral("/media/") + user,
                               QStringLiteral("/run/media/") + user, QStringLiteral("/mnt")};
    for (const QString& base : bases) {
        QDir d(base);
        for (const QString& e : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            out.push_back((base + QLatin1Char('/') + e).toStdString());
    }
    return out;
}

} // namespace platform
