/*
 * Prints one of four sheets for many employees of a company, one job per employee on a printer
 * shared by the run. The constructor lays out the controls and wires each visible button, which
 * picks the employee numbers, to run with that sheet's hidden print button. run loads each
 * employee by pressing Command5 and skips any with unreadable files. It then presses the print
 * button, whose handler draws through printOne from loaded(). While runPrinter_ is set, printOne
 * gathers failures, cut items and held declarations into the members run cleared, and run reports
 * them in one message at the end.
 */
#include "printing/form17.h"

#include "platform/core/host.h"
#include "platform/printers.h"
#include "printing/formsheets.h"
#include "printing/printaction.h"
#include "printing/statement.h"
#include "records/amounts.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"

namespace printing
{

namespace
{
constexpr std::uint32_t kPaleYellow = 0x00C0FFFF;
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
} // namespace

Form17::Form17() : Form("Form17")
{
    layOut();
    // load and run read yearCode, not Text10, so this must be pressed after Text10 is written; the
    // hand-over from the print window does it before pressing Command5.
    Command36.onClick = [this] { yearCode = Text10.text(); };
    Command5.onClick = [this] { load(); };
    Command8.onClick = [this] { readRemarks(); };
    Command7.onClick = [this] { scanLastNumber(); };
    Command14.onClick = [this] {
        Text1.setText(QString());
        Text3.setText(QString());
    };
    Command15.onClick = [this] { sameAsStart(); };
    // The window is made again, hidden, with every box as it first was.
    Command6.onClick = [] {
        platform::unloadForm("Form17");
        platform::hideForm("Form17");
    };

    struct Sheet {
        platform::CommandButton *all, *range, *print;
    };
    // Each entry pairs a sheet's all button and range button with its hidden print button; the
    // lambdas copy the Sheet because the braced list is gone once the constructor returns.
    for (const Sheet& s :
         {Sheet{&Command2, &Command9, &Command12}, Sheet{&Command1, &Command10, &Command16},
          Sheet{&Command3, &Command11, &Command17}, Sheet{&Command4, &Command13, &Command18}}) {
        s.all->onClick = [this, s] { runAll(*s.all, *s.print); };
        s.range->onClick = [this, s] { runRange(*s.range, *s.print); };
    }
    // The batch statement is the complete statement with the short note, no
    // shift and the year digits of this window's year.
    Command12.onClick = [this] {
        const StatementOptions options{StatementNote::FixedRateOnly, std::nullopt,
                                       Text9.text().toStdString()};
        printOne(Command12.caption().toStdString(), employeeJob(kStatementSheet, loaded()),
                 [&](SheetWriter& w) { drawStatement(w, loaded(), options); });
    };
    for (const auto& [button, sheet] :
         {std::pair{&Command16, &kLedgerSheet}, std::pair{&Command17, &kDependantsSheet},
          std::pair{&Command18, &kInsuranceSheet}}) {
        // The init-captures copy the two pointers out of the loop's bindings, so each button keeps
        // its own sheet after the list is gone.
        button->onClick = [this, button = button, sheet = sheet] {
            printOne(button->caption().toStdString(), employeeJob(sheet->name, loaded()),
                     [&](SheetWriter& w) { sheet->draw(w, loaded()); });
        };
    }
}

void Form17::layOut()
{
    setCaption(QStringLiteral("全員の印刷"));
    // Sizes and places are in twips, as every place() call below uses them.
    setSizeTwips(8535, 3375);
    setBackColor(kPaleYellow);

    Frame1.setCaption(QStringLiteral("全員の一括印刷"));
    Frame1.place(240, 240, 3255, 2295);
    Frame2.setCaption(QStringLiteral("特定の印刷"));
    Frame2.place(3720, 240, 4575, 2775);
    for (platform::Frame* f : {&Frame1, &Frame2}) {
        f->setBackColor(kPaleYellow);
        f->setVbFont(kGothic, 9);
    }
    struct Button {
        platform::CommandButton* button;
        const char* caption;
        int left, top, width, height;
    };
    for (const Button& b : {Button{&Command2, "源泉徴収票", 360, 360, 2535, 495},
                            Button{&Command1, "源泉徴収簿", 360, 960, 2535, 375},
                            Button{&Command3, "扶養控除等申告書", 360, 1320, 2535, 375},
                            Button{&Command4, "保険控除 兼 配偶者", 360, 1680, 2535, 375},
                            Button{&Command14, "Ｃ", 3840, 360, 255, 375},
                            Button{&Command15, "同", 4080, 360, 255, 375},
                            Button{&Command9, "源泉徴収票", 1080, 840, 2535, 495},
                            Button{&Command10, "源泉徴収簿", 1080, 1440, 2535, 375},
                            Button{&Command11, "扶養控除等申告書", 1080, 1800, 2535, 375},
                            Button{&Command13, "保険控除 兼 配偶者", 1080, 2160, 2535, 375},
                            Button{&Command6, "ＥＮＤ", 2640, 2760, 735, 375}}) {
        b.button->setCaption(QString::fromUtf8(b.caption));
        b.button->place(b.left, b.top, b.width, b.height);
        // Only the two statement buttons, which are also the two taller ones, get the 15.75-point
        // font.
        const bool big = b.button == &Command2 || b.button == &Command9;
        b.button->setVbFont(kGothic, big ? 15.75 : 9, big);
    }
    Text1.place(240, 360, 495, 330);
    Text3.place(1680, 360, 495, 330);
    Text6.place(240, 2760, 615, 375);
    for (platform::TextBox* t : {&Text1, &Text3, &Text6})
        t->setRightAligned(true);
    struct Caption {
        platform::TextBox* box;
        const char* text;
        int left, top, width, height;
    };
    // These boxes serve as fixed captions: locked, unfocusable and frameless, so they read as
    // labels.
    for (const Caption& c : {Caption{&Text4, "人目から", 720, 360, 975, 330},
                             Caption{&Text5, "人目までの印刷", 2160, 360, 1695, 330},
                             Caption{&Text7, "人目を印刷中", 840, 2760, 1455, 375}}) {
        c.box->place(c.left, c.top, c.width, c.height);
        c.box->setText(QString::fromUtf8(c.text));
        c.box->setLocked(true);
        c.box->setFocusPolicy(Qt::NoFocus);
        c.box->setFrame(false);
        c.box->setBackColor(kPaleYellow);
        c.box->setVbFont(kGothic, 9);
    }

    // The hidden boxes and buttons are driven only through setText and press, by the hand-over and
    // by run itself.
    for (platform::TextBox* t : {&Text10, &Text161, &Text162, &Text11, &Text9})
        t->hide();
    struct Hidden {
        platform::CommandButton* button;
        const char* caption;
    };
    for (const Hidden& h :
         {Hidden{&Command36, "nenGO"}, Hidden{&Command5, "データ呼出"},
          Hidden{&Command8, "特記事項呼出"}, Hidden{&Command7, "ラストナンバーの取得"},
          Hidden{&Command12, "源泉徴収票"}, Hidden{&Command16, "源泉徴収簿"},
          Hidden{&Command17, "扶養控除等申告書"},
          Hidden{&Command18, "保険控除 兼 配偶者特別控除申告書"}}) {
        h.button->setCaption(QString::fromUtf8(h.caption));
        h.button->hide();
    }
    for (platform::PictureBox* p : {&Picture1, &Picture2, &Picture3})
        p->hide();
}

void Form17::load()
{
    // Every employee is loaded from empty values: nothing of the one
    // printed before can reach this one's sheet.
    loaded_ = EmployeePrintLoad{};
    // The year digits are written before the key check, so even a refused load leaves Text9
    // holding them for the batch statement's options.
    Text9.setText(QString::fromStdString(yearDigits(yearCode.toStdString())));
    const auto company = records::parseCompanyCode(Text161.text().toStdString());
    const auto employee = records::parseEmployeeNumber(Text162.text().toStdString());
    // On a bad key loaded_ stays the empty value, whose personKey is 0, which readRemarks then
    // refuses.
    if (!company || !employee || yearCode.isEmpty())
        return;
    loaded_ = loadBatchEmployee(yearCode.toStdString(), *company, *employee);
}

void Form17::readRemarks()
{
    // Only the loaded employee's remarks, never another one's beside his values.
    if (loaded_.state.personKey == 0)
        return;
    EmployeePrint& s = loaded_.state;
    s.remarks = readPrintRemarks(s.yearCode, s.personKey).remarks;
}

void Form17::scanLastNumber()
{
    // The box is emptied first, so a company that does not parse or has no employee found leaves
    // it empty, which runAll reads as 0.
    Text11.setText(QString());
    const auto company = records::parseCompanyCode(Text161.text().toStdString());
    if (!company)
        return;
    if (const int last = lastEmployeeNumber(*company); last > 0)
        Text11.setText(QString::number(last));
}

void Form17::sameAsStart()
{
    // Copies the first number into the last, so the range is that one employee; text that is not a
    // whole number only beeps and leaves Text3 as it was.
    const auto start = records::tryParseWhole(Text1.text().toStdString());
    if (!start) {
        platform::host().beep();
        return;
    }
    Text3.setText(QString::number(static_cast<qlonglong>(*start)));
}

void Form17::runAll(platform::CommandButton& runButton, platform::CommandButton& printButton)
{
    // Pressing Command7 refreshes Text11 for the company now in Text161 before its number is read.
    Command7.press();
    const int last = Text11.text().toInt();
    std::vector<int> numbers;
    for (int n = records::kMinEmployee; n <= last; ++n)
        numbers.push_back(n);
    run(runButton, numbers, printButton);
}

void Form17::runRange(platform::CommandButton& runButton, platform::CommandButton& printButton)
{
    const auto range = batchRange(Text1.text().toStdString(), Text3.text().toStdString());
    if (!range) {
        platform::host().beep();
        return;
    }
    std::vector<int> numbers;
    // Both ends are included: a range with first 3 and second 5 gives the numbers 3, 4 and 5.
    for (int n = range->first; n <= range->second; ++n)
        numbers.push_back(n);
    run(runButton, numbers, printButton);
}

void Form17::run(platform::CommandButton& runButton, const std::vector<int>& numbers,
                 platform::CommandButton& printButton)
{
    // The run button's caption is the title of the printer job and of every message of the run.
    const std::string caption = runButton.caption().toStdString();
    const auto company = records::parseCompanyCode(Text161.text().toStdString());
    if (!company || yearCode.isEmpty()) {
        platform::host().beep();
        return;
    }
    // One look for the printer before the first employee; every sheet of
    // the run is then a job of its own on it.
    runPrinter_ = platform::openDefaultPrinter(caption);
    if (!runPrinter_)
        return;
    // The four result members are cleared so the end message names only this run's employees.
    failures_.clear();
    cuts_.clear();
    held_.clear();
    stoppedAt_.reset();
    // The printer is released on every way out of run, exceptions included, so a later single
    // press of a print button takes printOne's own path.
    struct EndOfRun {
        Form17& f;
        ~EndOfRun() { f.runPrinter_.reset(); }
    } endOfRun{*this};
    // A failure that cuts the run short (no memory left) is the program's
    // error box; the files the run wrote are named all the same.
    struct CutShort {
        Form17& f;
        const std::string& caption;
        // Holds the count of exceptions in flight when run began; a larger count in the destructor
        // means the loop is being left by an exception.
        const int failing = std::uncaught_exceptions();
        ~CutShort()
        {
            // On a normal end runPrinter_ was already moved out, so this returns and the files are
            // told only once.
            if (std::uncaught_exceptions() == failing || !f.runPrinter_)
                return;
            try {
                platform::tellPdfFiles(*f.runPrinter_, caption, platform::PrintScope::BatchRun);
            } catch (...) {
            }
        }
    } cutShort{*this, caption};
    for (const int n : numbers) {
        const auto onFile = employeeOnFile(*company, n);
        // A number with no employee record is passed over without a report.
        if (onFile.missing())
            continue;
        if (onFile.unreadable()) {
            const std::int32_t key = *records::personKey(*company, n);
            failures_.push_back({n, unreadableFilesReason({records::unreadableLine(
                                        records::employeeRecordName(key), onFile.failure)})});
            continue;
        }
        // Writing the number and pressing Command5 runs load, which refills loaded_ for this
        // employee.
        Text162.setText(QString::number(n));
        Command5.press();
        // A sheet with a part left empty by a damaged file would pass for
        // the employee's true sheet: it is not printed. The remarks are
        // the statement's alone.
        std::vector<std::string> unreadable = loaded_.unreadable;
        // The remarks print only on the statement, so their unreadable files stop only the
        // statement's button.
        if (&printButton == &Command12)
            unreadable.insert(unreadable.end(), loaded_.unreadableRemarks.begin(),
                              loaded_.unreadableRemarks.end());
        if (!unreadable.empty()) {
            failures_.push_back({n, unreadableFilesReason(unreadable)});
            continue;
        }
        // The press ends in printOne, which sets stoppedAt_ when the printer is lost, and the loop
        // stops at that employee.
        printButton.press();
        if (stoppedAt_)
            break;
    }
    // Moving the printer out empties runPrinter_ while keeping it here for tellPdfFiles below.
    const std::unique_ptr<platform::Printer> printer = std::move(runPrinter_);
    try {
        std::string message = stoppedAt_ ? batchStopMessage(*stoppedAt_, failures_, cuts_)
                                         : batchRunMessage(failures_, cuts_);
        if (const std::string held = batchHeldMessage(held_); !held.empty())
            message += (message.empty() ? "" : "\n\n") + held;
        if (!message.empty())
            platform::warning(message, caption);
    } catch (...) {
        platform::tellPdfFiles(*printer, caption, platform::PrintScope::BatchRun);
        throw;
    }
    // One box for the whole run, not one per sheet.
    platform::tellPdfFiles(*printer, caption, platform::PrintScope::BatchRun);
}

void Form17::printOne(const std::string& caption, const SheetJob& job,
                      const std::function<void(SheetWriter&)>& sheet)
{
    // Outside a run, a statement whose declaration is held prints only when heldStatementPrints
    // agrees; other sheets print directly.
    if (!runPrinter_) {
        if (job.sheet != kStatementSheet || heldStatementPrints(loaded_.heldDeclaration, caption))
            printOnDefaultPrinter(caption, job, sheet);
        return;
    }
    // In a run a failed or cut sheet is reported together at its end.
    const SheetOutcome outcome = tryPrintSheet(*runPrinter_, job, sheet);
    // A lost printer records where the run stopped and whether this sheet may have printed;
    // otherwise a failure or a cut sheet is kept for the end message.
    if (outcome.printerLost)
        stoppedAt_ =
            BatchStop{{loaded_.state.employeeNumber, *outcome.failure}, outcome.mayHavePrinted};
    else if (outcome.failure)
        failures_.push_back({loaded_.state.employeeNumber, *outcome.failure});
    else if (!outcome.cutItems.empty())
        cuts_.push_back({loaded_.state.employeeNumber, job.sheet, outcome.cutItems});
    // Printed as the one employee's print prints it, and told at the end; a
    // sheet that did not go out is told as that alone.
    if (!outcome.failure && loaded_.heldDeclaration)
        held_.push_back(
            {loaded_.state.employeeNumber, *loaded_.heldDeclaration, job.sheet == kStatementSheet});
}

} // namespace printing
