#include "printing/form7.h"

#include "platform/core/files.h"
#include "platform/core/host.h"
#include "printing/batchprint.h"
#include "printing/employeeload.h"
#include "printing/statementpreview.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/toldonce.h"

#include <QFontMetrics>
#include <QStringList>
#include <optional>
#include <utility>

namespace printing
{

namespace
{
constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kRed = 0x000000FF;
constexpr const char* kLoadTitle = "データ呼出";

QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}
} // namespace

Form7::Form7() : Form("Form7")
{
    layOut();
    Command36.onClick = [this] { yearCode = Text10.text(); };
    Command5.onClick = [this] { load(); };
    Command3.onClick = [this] { fillPreview(); };
    Command4.onClick = [this] { decideSpouse(1); };
    Command6.onClick = [this] { decideSpouse(0); };
    Command7.onClick = [this] { clearPreview(); };
    Command8.onClick = [this] { readRemarks(); };
    Command9.onClick = [this] {
        Text3.setText(QString());
        Text6.setText(QString());
    };
    Command10.onClick = [this] { step(+1); };
    Command13.onClick = [this] { step(-1); };
    Command14.onClick = [this] { backToMainWindow(); };
    Command2.onClick = [this] { handOverToBatch(); };
    Command15.onClick = [] {
        platform::host().beep();
        platform::host().endProgram(0);
    };
    wirePrintButtons();
}

void Form7::Form_QueryUnload(int& cancel, int reason)
{
    (void)cancel;
    if (reason == 0) {
        platform::host().beep();
        platform::host().endProgram(0);
    }
}

void Form7::load()
{
    // Every load starts from nothing, so that no value of the employee
    // shown before can appear on this one's screen or sheets.
    loaded_ = EmployeePrint{};
    refusedStep_.forget();
    unreadable_.clear();
    unreadableRemarks_.clear();
    held_.reset();
    const auto company = records::parseCompanyCode(Text161.text().toStdString());
    const auto employee = records::parseEmployeeNumber(Text162.text().toStdString());
    if (!company || !employee || !records::validEmployee(*employee) || yearCode.isEmpty()) {
        clearPreview();
        platform::host().beep();
        return;
    }
    EmployeePrintLoad result = loadEmployeePrint(yearCode.toStdString(), *company, *employee);
    loaded_ = std::move(result.state);
    unreadable_ = result.unreadable;
    held_ = result.heldDeclaration;
    Command7.press();
    Text1.setText(qstr(loaded_.employee.name));
    Command3.press();
    // Told once per file and content in a run, whichever window told it:
    // stepping over the employee again repeats nothing.
    std::vector<std::string> fresh;
    for (std::size_t i = 0; i < result.unreadable.size(); ++i)
        if (i >= result.unreadablePaths.size() ||
            records::noteTelling(result.unreadablePaths[i], result.unreadable[i]))
            fresh.push_back(result.unreadable[i]);
    if (!fresh.empty())
        platform::warning(unreadableMessage(fresh), kLoadTitle);
    // A declaration the dependants window's opening holds is shown and
    // printed as stored; said once, unless its opening said it already.
    if (result.heldDeclaration) {
        const std::string words = heldDeclarationMessage(*result.heldDeclaration);
        if (records::noteTelling(records::yearFilePath(yearCode.toStdString(), loaded_.personKey,
                                                       records::YearFile::Dependants),
                                 words))
            platform::warning(words, kLoadTitle);
    }
}

void Form7::fillPreview()
{
    if (loaded_.personKey == 0) {
        clearPreview();
        return;
    }
    const StatementPreview preview = statementPreview(loaded_);
    showCaptions(preview.captions);
    Label32.setBackColor(preview.shortfall ? kRed : kButtonFace);
    if (preview.spousePresent)
        Command4.press();
    else
        Command6.press();
}

void Form7::decideSpouse(std::int32_t spouseFlag)
{
    loaded_.spouseFlag = spouseFlag;
    const SpouseCounts counts = spouseCounts(loaded_.dependants, spouseFlag);
    showCaptions(counts.captions);
}

void Form7::clearPreview()
{
    for (auto& [name, control] : controls()) {
        auto* label = dynamic_cast<platform::Label*>(control);
        if (label && fonts_.count(label))
            show(*label, {});
    }
    Text1.setText(QString());
    loaded_.remarks = {};
}

void Form7::readRemarks()
{
    // The remarks always belong to the loaded employee, whatever the key
    // boxes were given since.
    if (loaded_.personKey == 0)
        return;
    PrintRemarksLoad result = readPrintRemarks(loaded_.yearCode, loaded_.personKey);
    loaded_.remarks = result.remarks;
    unreadableRemarks_ = result.unreadable;
    show(Label42, loaded_.remarks.line1);
    show(Label43, loaded_.remarks.line2);
    // Told once per content, as the load tells the other files.
    if (!result.unreadable.empty() &&
        records::noteTelling(
            records::yearFilePath(loaded_.yearCode, loaded_.personKey, records::YearFile::Remarks),
            result.unreadable.front()))
        platform::warning(unreadableMessage(result.unreadable), "特記事項呼出");
}

bool Form7::filesRead(const std::string& title, bool withRemarks) const
{
    std::vector<std::string> files = unreadable_;
    if (withRemarks)
        files.insert(files.end(), unreadableRemarks_.begin(), unreadableRemarks_.end());
    if (files.empty())
        return true;
    // A sheet with a part left empty would pass for his true one: the batch
    // prints none of his sheets then, and neither does this window.
    platform::warning("印刷できませんでした。\n" + unreadableFilesReason(files) +
                          "\nそのファイルの画面で入力し直して登録するか、ファイルを直してから印刷"
                          "してください。",
                      title);
    return false;
}

void Form7::step(int direction)
{
    const auto current = records::parseEmployeeNumber(Text162.text().toStdString());
    const auto company = records::parseCompanyCode(Text161.text().toStdString());
    const int next = refusedStep_.next(company.value_or(0), current.value_or(0), direction);
    if (!current || !records::validEmployee(next)) {
        platform::host().beep();
        return;
    }
    // An employee whose record does not read is refused at every arrival,
    // as the main window's step refuses him, the window staying on the one
    // it shows; the same button pressed again goes on past him.
    if (const auto r =
            company ? employeeOnFile(*company, next) : records::Load<registry::EmployeeRecord>{};
        r.unreadable()) {
        platform::warning(
            records::refusedStepOnto(*records::personKey(*company, next), r.failure, direction),
            "個人呼び出し");
        refusedStep_.refused(*company, *current, direction, next);
        return;
    }
    for (const char* f : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6"})
        platform::hideForm(f);
    showForm();
    for (const char* f : {"Form8", "Form9", "Form10", "Form11", "Form12", "Form13", "Form14"})
        platform::hideForm(f);
    Text162.setText(QString::number(next));
    Command5.press();
    Command8.press();
}

void Form7::backToMainWindow()
{
    const auto current = records::parseEmployeeNumber(Text162.text().toStdString());
    platform::setText("Form1.Text162", current ? QString::number(*current) : Text162.text());
    platform::showForm("Form1");
    for (int n = 2; n <= 14; ++n)
        platform::hideForm("Form" + std::to_string(n));
    platform::press("Form1.Command11");
    // The selection opens the ledger in front; the operator came back to
    // the main window, and his next click is meant for it.
    platform::showForm("Form1");
}

void Form7::handOverToBatch()
{
    const std::string title = Command2.caption().toStdString();
    const auto company = records::parseCompanyCode(Text161.text().toStdString());
    if (!company) {
        platform::warning("会社が選ばれていません。", title);
        return;
    }
    const auto employee = records::parseEmployeeNumber(Text162.text().toStdString());
    const int number = employee ? *employee : loaded_.employeeNumber;
    // One attempt: a failure is reported and the batch window stays as it was.
    try {
        platform::setText("Form17.Text10", Text10.text());
        platform::setText("Form17.Text161", QString::number(*company));
        platform::setText("Form17.Text162", number > 0 ? QString::number(number) : QString());
        platform::press("Form17.Command36");
        platform::press("Form17.Command5");
        platform::showForm("Form17");
    } catch (const std::exception& e) {
        platform::warning(
            "全員の印刷の画面を開けませんでした。\n" + platform::failureDescription(e), title);
    }
}

namespace
{

// Whether every line of the text stands whole in the label in that font.
bool fitsIn(const platform::Label& label, const QFont& font, const QString& text)
{
    const QFontMetrics m(font);
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        if (m.horizontalAdvance(line) > label.width() - 4)
            return false;
    return m.height() * lines.size() <= label.height();
}

// A list ("特別障害者・老年者・特別寡婦・勤労学生") in as many lines as the
// label's width takes in that font, a line break in place of a "・"; none
// for a text that is no list.
std::optional<QString> inLines(const platform::Label& label, const QFont& font, const QString& text)
{
    const QStringList items = text.split(u'・');
    if (items.size() < 2)
        return std::nullopt;
    const QFontMetrics m(font);
    QString lines, line;
    for (const QString& item : items) {
        const QString longer = line.isEmpty() ? item : line + u'・' + item;
        if (!line.isEmpty() && m.horizontalAdvance(longer) > label.width() - 4) {
            lines += (lines.isEmpty() ? QString() : QStringLiteral("\n")) + line;
            line = item;
        } else {
            line = longer;
        }
    }
    return lines + (lines.isEmpty() ? QString() : QStringLiteral("\n")) + line;
}

} // namespace

void Form7::show(platform::Label& label, const std::string& text)
{
    QString t = qstr(text);
    const QFont full = fonts_.count(&label) ? fonts_[&label] : label.font();
    // Made smaller until it fits, down to 6 points; a list that one line
    // cannot hold even then runs over more.
    const auto shrunk = [&](const QString& shown) {
        QFont f = full;
        while (f.pointSizeF() > 6 && !fitsIn(label, f, shown))
            f.setPointSizeF(f.pointSizeF() - 0.5);
        return f;
    };
    QFont f = shrunk(t);
    if (!fitsIn(label, f, t))
        if (const auto broken = inLines(label, f, t)) {
            t = *broken;
            f = shrunk(t);
        }
    label.setFont(f);
    label.setCaption(t);
}

void Form7::showCaptions(const std::map<std::string, std::string>& captions)
{
    for (const auto& [name, text] : captions) {
        if (name == "Text1") {
            Text1.setText(qstr(text));
            continue;
        }
        if (auto* label = dynamic_cast<platform::Label*>(control(name)))
            show(*label, text);
    }
}

std::optional<std::pair<int, int>> Form7::statementShifts(const std::string& title)
{
    const auto right = parsePrintShift(Text3.text().toStdString());
    const auto down = parsePrintShift(Text6.text().toStdString());
    if (!right || !down) {
        platform::warning(std::string(!right ? "右側へ" : "下方へ") +
                              "移動する量は -32768 から 32767 までの数字 (mm) で入力してください。",
                          title);
        return std::nullopt;
    }
    return std::pair{*right, *down};
}

} // namespace printing
