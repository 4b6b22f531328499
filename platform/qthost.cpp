#include "platform/qthost.h"

#include "platform/cups.h"
#include "platform/keytracker.h"
#include "platform/leakcheck.h"
#include "platform/printer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <tuple>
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

// While a box is open, a key that was already held down when it opened (the
// Enter that pressed the print button) does not answer it: its repeats would
// close the box before the clerk has seen it. They pass the box by until the
// key is let go of; a key struck in the box repeats as usual, so a held
// Backspace goes on deleting.
class HeldKeysPassBy final : public InputGate
{
  public:
    explicit HeldKeysPassBy(QWidget& box) : box_(box), opened_(keyTracker().mark())
    {
        keyTracker().addGate(*this);
    }
    ~HeldKeysPassBy() { keyTracker().removeGate(*this); }

    bool holdsBack(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() == &box_ &&
               keyTracker().heldSince(*static_cast<QKeyEvent*>(e), opened_);
    }

  private:
    QWidget& box_;
    const KeyTracker::Mark opened_;
};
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
    {
        HeldKeysPassBy heldKeys(box);
        box.exec();
    }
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
    HeldKeysPassBy heldKeys(box);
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
    checkLeaksAtTheEnd();
    std::_Exit(code);
}

void QtHost::shellOpen(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(q(url)));
}

namespace
{
constexpr const char* kDefaultPrinterKey = "printer/default";

// Which version of a file stands at a path, if any: QSettings writes its
// file anew and renames it into place, so a write gives another one.
std::optional<std::tuple<dev_t, ino_t, time_t, long, off_t>> fileVersion(const std::string& path)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::tuple{st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}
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
    if (pdfChoice_)
        return *pdfChoice_;
    const QSettings settings(q(settingsFile_), QSettings::IniFormat);
    return settings.value(QString::fromUtf8(kDefaultPrinterKey)).toString() ==
           QStringLiteral("PDF");
}

std::string QtHost::keepChoice(const std::string& name)
{
    const bool chosen = name == "PDF";
    pdfChoice_ = chosen;
    QSettings settings(q(settingsFile_), QSettings::IniFormat);
    const QString key = QString::fromUtf8(kDefaultPrinterKey);
    // A file that already says so is left alone: one the clerk may read but
    // not write keeps the choice all the same.
    if (settings.status() == QSettings::NoError &&
        (settings.value(key).toString() == QStringLiteral("PDF")) == chosen)
        return {};
    const auto before = fileVersion(settingsFile_);
    if (chosen)
        settings.setValue(key, QStringLiteral("PDF"));
    else
        settings.remove(key);
    settings.sync();
    // A file that did not read as settings leaves its FormatError standing
    // whatever the write did; the file itself tells whether it was written.
    const auto after = fileVersion(settingsFile_);
    if (settings.status() == QSettings::NoError ||
        (settings.status() == QSettings::FormatError && after && after != before))
        return {};
    return "設定をファイル「" + settingsFile_ + "」に保存できませんでした。\n選んだプリンタ「" +
           name + "」は、このプログラムを終えるまで使います。";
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
    if (choice.name.empty())
        choice.missing = answer.defaultQueue;
    return choice;
}

DefaultPrinterChange QtHost::setDefaultPrinter(const std::string& name)
{
    if (name == "PDF")
        return {true, keepChoice(name)};
    const std::string refused = "「" + name + "」を通常使うプリンタにできませんでした。";
    try {
        CupsSession().makeDefault(name);
    } catch (const PrintError& e) {
        const std::string cause = e.what();
        return {false, cause.empty() ? refused : refused + "\n" + cause};
    }
    return {true, keepChoice(name)};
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
