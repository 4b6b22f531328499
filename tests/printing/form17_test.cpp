// The batch print window as the program runs it: handed over from the print
// window over the records of a small company, then run over every employee
// or a range of them.

#include "app/startup.h"
#include "platform/form.h"
#include "platform/printer.h"
#include "printing/batchprint.h"
#include "printing/form17.h"
#include "records/paths.h"
#include "records/registration.h"
#include "tests/support/scopedhost.h"
#include "tests/support/tempdrive.h"
#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using platform::press;
using platform::setText;

namespace
{

std::string get(const std::string& path)
{
    return platform::text(path).toStdString();
}

// Company 12 with employees 1 (every file of the year), 2 (his register
// record only), 4 and 5; no 3; company 13 with an employee 1.
class BatchWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.lay(RAKUMORE_GOLDEN_DIR "/batch-print-company/seed.txt")) << "no seed";
        app::registerAllForms();
        platform::form("Form1");
    }
    void TearDown() override { platform::unloadAllForms(); }

    // The main window's employee 1 of company 12, its print window, and the
    // hand-over to the batch window.
    void openBatchWindow()
    {
        setText("Form1.Text161", "12");
        press("Form1.Command12");
        setText("Form1.Text162", "1");
        press("Form1.Command11");
        press("Form1.Command6");
        press("Form7.Command2");
        events();
    }
    printing::Form17& window() { return platform::formAs<printing::Form17>("Form17"); }
    std::vector<std::string> events() { return drive.host().takeEvents(); }
    std::vector<std::string> prints() { return drive.host().takePrints(); }
    // The one box that ends a run on "PDF": the folder and how many files
    // went there.
    std::string pdfRunBox(const std::string& caption, int files) const
    {
        return "box title=" + caption + " text=PDF ファイル " + std::to_string(files) +
               " 件を次のフォルダに保存しました。\\n" + (drive.root() / "年末調整印刷").string() +
               " buttons=OK icon=information reply=OK";
    }
    std::size_t pdfFileCount() const
    {
        std::error_code ec;
        const std::filesystem::directory_iterator files(drive.root() / "年末調整印刷", ec);
        return ec ? 0 : static_cast<std::size_t>(std::distance(begin(files), end(files)));
    }
    // The jobs of a run, one list of lines each.
    std::vector<std::vector<std::string>> jobs()
    {
        std::vector<std::vector<std::string>> out;
        for (const std::string& l : prints()) {
            if (l == "job begin")
                out.emplace_back();
            else if (!out.empty() && l != "job end")
                out.back().push_back(l);
        }
        return out;
    }
    static bool prints(const std::vector<std::string>& job, const std::string& text)
    {
        return std::any_of(job.begin(), job.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // Employee 2's declaration holds a 寡婦's amount his register does not
    // explain: his statement marks no 寡婦, and is worth 380,000円 beside a
    // stored 650,000円. Employee 4's types a disabled dependant beyond a
    // head count of 0, which the computation refuses: his statement shows
    // him, at the stored total.
    void storeHeldDeclarations()
    {
        yearend::DependantsRecord widow;
        widow.amounts[2] = 270000;
        widow.amounts[16] = 380000;
        widow.amounts[17] = 650000;
        yearend::DependantsRecord beyond;
        beyond.amounts[10] = 270000;
        beyond.amounts[16] = 380000;
        beyond.amounts[17] = 650000;
        beyond.dependantCounts[yearend::kRowDisabled] = 1;
        for (const auto& [key, record] : {std::pair{1202, widow}, std::pair{1204, beyond}})
            ASSERT_TRUE(records::saveRecord(
                records::yearFilePath("H18", key, records::YearFile::Dependants),
                yearend::dependantsRecord(record), "test"));
    }
    inline static const std::string kHeldAsRecorded =
        "次の人は、扶養控除等の申告を画面で開くと、記録された合計のまま保留されるファイルです。"
        "記録のとおりに印刷しました。扶養控除等の画面で確かめてください。";
    inline static const std::string kHeldOtherwise =
        "次の人の源泉徴収票は、記録のとおりではありません。扶養控除等の申告が、画面で開くと記録"
        "された合計のまま保留されるファイルで、印刷した人数と〇の控除額がその合計と合いません。"
        "扶養控除等の画面で確かめ、正しく登録してから印刷し直してください。";

    testing_support::TempDrive drive;
};

// The scripted host on a printer "Office" whose nth job fails as it goes
// out, as a print server's refusal or silence fails it.
class FailingPrinterHost : public platform::ScriptHost
{
  public:
    FailingPrinterHost(int failingJob, std::function<void()> fail)
        : failingJob_(failingJob), fail_(std::move(fail))
    {
        setPrinters({"Office"});
        setDefaultPrinter("Office");
        takeEvents();
    }
    std::function<void(std::string)> printRecorder() override
    {
        return [this](std::string line) {
            if (line == "job end" && ++ended_ == failingJob_)
                fail_();
            recordPrint(std::move(line));
        };
    }

  private:
    int failingJob_, ended_ = 0;
    std::function<void()> fail_;
};

} // namespace

TEST_F(BatchWindow, HandOverFillsTheWindowAndLoadsTheEmployee)
{
    openBatchWindow();
    EXPECT_TRUE(window().visibleForm());
    EXPECT_EQ(get("Form17.Text10"), "H18");
    EXPECT_EQ(get("Form17.Text161"), "12");
    EXPECT_EQ(get("Form17.Text162"), "1");
    EXPECT_EQ(get("Form17.Text9"), "18");
    EXPECT_EQ(window().loaded().employee.name, "山田 太郎");
    EXPECT_EQ(window().loaded().remarks,
              (registry::Remarks{"前職 株式会社サンプル 支払 1,200,000円", "二行目の摘要"}));

    // Without a company there is nothing to hand over.
    platform::unloadForm("Form17");
    setText("Form7.Text161", "");
    press("Form7.Command2");
    const auto e = events();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("title=全員の一括印刷"), std::string::npos) << e[0];
    EXPECT_EQ(platform::existingForm("Form17"), nullptr);
}

// The batch statement is the print window's complete statement of the same
// employee, but for the shorter note: same data, remarks, texts and rules.
TEST_F(BatchWindow, BatchStatementIsThePrintWindowsStatementButForTheNote)
{
    openBatchWindow();
    setText("Form7.Text3", "0");
    setText("Form7.Text6", "0");
    press("Form7.Command12");
    auto single = jobs();
    setText("Form17.Text1", "1");
    setText("Form17.Text3", "1");
    press("Form17.Command9");
    auto batch = jobs();
    const auto e = events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1], pdfRunBox("源泉徴収票", 1));
    ASSERT_EQ(single.size(), 1u);
    ASSERT_EQ(batch.size(), 1u);

    auto notes = [](std::vector<std::string>& job) {
        std::vector<std::string> out;
        for (auto it = job.begin(); it != job.end();) {
            if (it->find("年調定率控除額") != std::string::npos) {
                out.push_back(*it);
                it = job.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    };
    const auto singleNotes = notes(single[0]);
    const auto batchNotes = notes(batch[0]);
    EXPECT_EQ(batch[0], single[0]);
    ASSERT_EQ(singleNotes.size(), 4u);
    EXPECT_NE(singleNotes[0].find("国民年金等の額"), std::string::npos);
    EXPECT_EQ(batchNotes,
              (std::vector<std::string>{"text 23.00 49.00 年調定率控除額  12,000  円",
                                        "text 170.00 49.00 年調定率控除額  12,000  円",
                                        "text 23.00 152.00 年調定率控除額  12,000  円",
                                        "text 170.00 152.00 年調定率控除額  12,000  円"}));
}

TEST_F(BatchWindow, EveryEmployeeOfTheCompanyPrintsOnHisOwnValues)
{
    openBatchWindow();
    press("Form17.Command4"); // the insurance declaration for everyone
    const auto sheets = jobs();
    // One box for the run, not one per sheet.
    EXPECT_EQ(events(), std::vector<std::string>{pdfRunBox("保険控除 兼 配偶者", 4)});
    EXPECT_EQ(pdfFileCount(), 4u);
    ASSERT_EQ(sheets.size(), 4u); // 1, 2, 4, 5
    const char* names[] = {"山田 太郎", "鈴木 次郎", "佐藤 四郎", "伊藤 五郎"};
    for (std::size_t i = 0; i < sheets.size(); ++i)
        EXPECT_TRUE(prints(sheets[i], names[i])) << names[i];
    EXPECT_FALSE(prints(sheets[0], "他社 一郎"));
    // Employee 2 has no declarations: nothing of employee 1's spouse or policies.
    EXPECT_TRUE(prints(sheets[0], "山田 花子"));
    for (std::size_t i = 1; i < sheets.size(); ++i)
        EXPECT_FALSE(prints(sheets[i], "山田")) << names[i];
    EXPECT_EQ(get("Form17.Text11"), "5");
    EXPECT_EQ(get("Form17.Text162"), "5");
}

TEST_F(BatchWindow, DamagedRecordsAreNamedAtTheEndAndTheRunGoesOn)
{
    drive.writeRecord("年末調整/個人名/1204.txt", {"4", "\"サトウ\""});
    drive.writeRecord("年末調整/H18年末調整/12050.txt", {"1"});
    openBatchWindow();
    press("Form17.Command1"); // the ledger sheet for everyone
    const auto sheets = jobs();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_TRUE(prints(sheets[0], "山田 太郎"));
    EXPECT_TRUE(prints(sheets[1], "鈴木 次郎"));
    const auto e = events();
    // The warning, then where the sheets that did print went.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1], pdfRunBox("源泉徴収簿", 2));
    EXPECT_EQ(pdfFileCount(), 2u);
    // Each file by its one name and cause, the register record as the
    // year file.
    EXPECT_EQ(e[0], "box title=源泉徴収簿 text=次の人は印刷できませんでした。"
                    "\\n4 人目: 読み取れないファイルがあります: 個人コード 4 (1204.txt): "
                    "壊れているか、途中で切れています。"
                    "\\n5 人目: 読み取れないファイルがあります: H18\\12050.txt: "
                    "壊れているか、途中で切れています。 buttons=OK icon=exclamation reply=OK");
}

// Only the statement prints the remarks: a remarks file that does not read
// refuses his statements, in the batch as in the print window, and every
// other sheet of his prints.
TEST_F(BatchWindow, AnUnreadableRemarksFileRefusesOnlyHisStatements)
{
    drive.writeRecord("年末調整/H18年末調整/12014.txt", {"\"一行だけ\""});
    openBatchWindow();
    setText("Form17.Text1", "1");
    setText("Form17.Text3", "1");
    const std::string reason =
        "読み取れないファイルがあります: H18\\12014.txt: 壊れているか、途中で切れています。";
    struct Case {
        const char *batch, *window;
        bool prints;
    } cases[] = {
        {"Form17.Command9", "Form7.Command12", false},
        {nullptr, "Form7.Command11", false},
        {"Form17.Command10", "Form7.Command16", true},
        {"Form17.Command11", "Form7.Command17", true},
        {"Form17.Command13", "Form7.Command18", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        if (c.batch) {
            press(c.batch);
            EXPECT_EQ(jobs().size(), c.prints ? 1u : 0u);
            const auto e = events();
            ASSERT_EQ(e.size(), 1u);
            if (c.prints)
                EXPECT_EQ(e[0], pdfRunBox(get(c.batch), 1));
            else
                EXPECT_NE(e[0].find("\\n1 人目: " + reason + " buttons="), std::string::npos)
                    << e[0];
        }
        press(c.window);
        EXPECT_EQ(jobs().size(), c.prints ? 1u : 0u);
        const auto e = events();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].find("text=印刷できませんでした。\\n" + reason) != std::string::npos,
                  !c.prints)
            << e[0];
    }
}

// A declaration that the dependants window's opening holds (here a 寡婦's
// amount under a register that names no condition) prints as the one
// employee's print prints it, and the end of the run names him and his
// file: where his statement shows persons and marks that are not worth the
// stored total, with both totals; on another sheet, which prints what is
// stored, as recorded.
TEST_F(BatchWindow, AHeldDeclarationIsNamedAtTheEndAndPrints)
{
    storeHeldDeclarations();
    // Told already where the main window chose them: the run names them
    // all the same.
    for (const char* n : {"2", "4"}) {
        setText("Form1.Text161", "12");
        press("Form1.Command12");
        setText("Form1.Text162", n);
        press("Form1.Command11");
    }
    ASSERT_FALSE(events().empty());
    openBatchWindow();
    setText("Form17.Text1", "1");
    setText("Form17.Text3", "5");
    press("Form17.Command9");
    const auto sheets = jobs();
    EXPECT_EQ(sheets.size(), 4u);
    const auto e = events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], "box title=源泉徴収票 text=" + kHeldAsRecorded +
                        "\\n4 人目: H18\\12042.txt\\n\\n" + kHeldOtherwise +
                        "\\n2 人目: H18\\12022.txt（記録された合計 650,000円、源泉徴収票の人数と〇"
                        "では 380,000円） buttons=OK icon=exclamation reply=OK");
    // The same run again names him again: each run tells its own.
    press("Form17.Command9");
    jobs();
    EXPECT_NE(events()[0].find("2 人目: H18\\12022.txt（"), std::string::npos);
    // The ledger sheet prints what is stored.
    press("Form17.Command10");
    EXPECT_EQ(jobs().size(), 4u);
    EXPECT_EQ(events()[0], "box title=源泉徴収簿 text=" + kHeldAsRecorded +
                               "\\n2 人目: H18\\12022.txt\\n4 人目: H18\\12042.txt buttons=OK "
                               "icon=exclamation reply=OK");
    // His statement pressed alone, outside a run, asks as the print window does.
    setText("Form17.Text162", "2");
    press("Form17.Command5");
    drive.host().queueReply(platform::Reply::Cancel);
    press("Form17.Command12");
    const auto asked = events();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(
        asked[0].find("源泉徴収票は記録のとおりではありません。記録されている扶養控除額合計は "
                      "650,000円 ですが、源泉徴収票に印刷する人数と〇の控除額は 380,000円 です。"),
        std::string::npos)
        << asked[0];
    EXPECT_NE(asked[0].find("このまま印刷しますか。 buttons=OKCancel"), std::string::npos)
        << asked[0];
    EXPECT_TRUE(prints().empty());
}

// A held employee's sheet that the printer refused, or that the run lost
// with its printer, did not go out as recorded: he is told as that alone,
// never among those printed from a held declaration.
TEST_F(BatchWindow, AHeldEmployeeIsNamedAsPrintedOnlyWhenHisSheetWentOut)
{
    storeHeldDeclarations();
    openBatchWindow();
    const std::string refused = "プリンタ「Office」は印刷を受け付けませんでした。";
    const std::string silent = "印刷サーバー（CUPS）が応答しません。";
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string told;
        std::size_t printed;
    } cases[] = {
        {"refused", [&] { throw platform::PrintError(refused); },
         "次の人は印刷できませんでした。\\n2 人目: " + refused + "\\n\\n" + kHeldAsRecorded +
             "\\n4 人目: H18\\12042.txt",
         3},
        {"never sent", [&] { throw platform::PrinterLost(silent); },
         "印刷できませんでした。\\n" + silent + "\\n2 人目から後は印刷していません。", 1},
        {"may have printed", [&] { throw platform::JobMayPrint(silent); },
         "印刷できたかどうか分かりません。\\n" + silent + "\\n2 人目の後は印刷していません。", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::ScopedHost<FailingPrinterHost> host(2, c.fail);
        setText("Form17.Text1", "1");
        setText("Form17.Text3", "5");
        press("Form17.Command9");
        std::size_t printed = 0;
        for (const std::string& l : host->takePrints())
            printed += l == "job end";
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(host->takeEvents(),
                  std::vector<std::string>{"box title=源泉徴収票 text=" + c.told +
                                           " buttons=OK icon=exclamation reply=OK"});
    }
}

TEST_F(BatchWindow, ItemsCutToFitAreNamedAtTheEndAndEverySheetPrints)
{
    // Employee 4's name is far longer than any box of the sheet takes.
    std::vector<std::string> record;
    for (const auto& [path, lines] :
         testing_support::TempDrive::readSeed(RAKUMORE_GOLDEN_DIR "/batch-print-company/seed.txt"))
        if (path == "年末調整/個人名/1204.txt")
            record = lines;
    ASSERT_GT(record.size(), 3u);
    std::string name(60, 'X');
    for (int i = 0; i < 40; ++i)
        name += "佐藤";
    record[2] = "\"" + name + "\"";
    drive.writeRecord("年末調整/個人名/1204.txt", record);
    openBatchWindow();
    press("Form17.Command1"); // the ledger sheet for everyone
    const auto sheets = jobs();
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_TRUE(prints(sheets[2], "XXXX"));
    const auto e = events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1], pdfRunBox("源泉徴収簿", 4));
    EXPECT_NE(e[0].find("title=源泉徴収簿"), std::string::npos) << e[0];
    EXPECT_NE(e[0].find("4 人目: 源泉徴収簿 氏名"), std::string::npos) << e[0];
    EXPECT_EQ(e[0].find("印刷できませんでした"), std::string::npos) << e[0];
}

TEST_F(BatchWindow, AnItemCutInEveryCopyOfTheStatementIsNamedOnceInTheEmployeesLine)
{
    // Employee 1's spouse and first dependant have names far longer than
    // their place on the line of 摘要, in each of the statement's copies.
    yearend::DependantsRecord d;
    d.grid[1] = "長谷川部左衛門太郎兵衛之助五郎丸八幡";
    d.grid[9] = "長谷川部左衛門太郎兵衛之助五郎丸八郎";
    // Both of the head count, and his registered 特別障害者, as the window
    // stores them.
    d.categoryCounts[yearend::kHeadCountCategory] = 2;
    d.amounts[yearend::kEmployeeSpecialDisabled] = 400000;
    d.amounts[yearend::kBasicAmount] = 3 * 380000;
    d.amounts[yearend::kTotalAmount] = 3 * 380000 + 400000;
    ASSERT_TRUE(
        yearend::dependantsRecord(d).writeTo(drive.root() / "年末調整/H18年末調整/12012.txt"));
    openBatchWindow();
    setText("Form17.Text1", "1");
    setText("Form17.Text3", "1");
    press("Form17.Command9");
    ASSERT_EQ(jobs().size(), 1u);
    const auto e = events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1], pdfRunBox("源泉徴収票", 1));
    EXPECT_NE(e[0].find("\\n1 人目: 源泉徴収票 控除対象配偶者の氏名、扶養親族1の氏名 buttons="),
              std::string::npos)
        << e[0];
}

// A run that writes no PDF file says nothing of files: on another printer,
// or when no one of the range is on file.
TEST_F(BatchWindow, ARunThatWritesNoPdfFileShowsNoFolderBox)
{
    openBatchWindow();
    drive.host().setPrinters({"Office", "PDF"});
    ASSERT_TRUE(drive.host().setDefaultPrinter("Office").made);
    events();
    press("Form17.Command1");
    EXPECT_EQ(jobs().size(), 4u);
    EXPECT_TRUE(events().empty());

    ASSERT_TRUE(drive.host().setDefaultPrinter("PDF").made);
    events();
    setText("Form17.Text1", "3");
    setText("Form17.Text3", "3");
    press("Form17.Command10");
    EXPECT_TRUE(jobs().empty());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(pdfFileCount(), 0u);
}

TEST(BatchRules, TheEndOfARunNamesFailuresThenCuts)
{
    using printing::batchRunMessage;
    EXPECT_EQ(batchRunMessage({}, {}), "");
    EXPECT_EQ(batchRunMessage({{3, "理由"}}, {}), "次の人は印刷できませんでした。\n3 人目: 理由");
    EXPECT_EQ(batchRunMessage({}, {{4, "源泉徴収簿", {"氏名", "住所(1行目)"}}}),
              "次の人は欄に収まらない項目を、入るところまで印刷しました。\n4 人目: 源泉徴収簿 "
              "氏名、住所(1行目)");
    EXPECT_EQ(
        batchRunMessage({{3, "理由"}}, {{4, "源泉徴収票", {"氏名"}}}),
        "次の人は印刷できませんでした。\n3 人目: 理由\n\n"
        "次の人は欄に収まらない項目を、入るところまで印刷しました。\n4 人目: 源泉徴収票 氏名");
}

TEST_F(BatchWindow, LastNumberIsFoundAfreshOnEachScan)
{
    openBatchWindow();
    press("Form17.Command7");
    EXPECT_EQ(get("Form17.Text11"), "5");
    // Company 14 has no one: an empty box, not the 5 of company 12.
    setText("Form17.Text161", "14");
    press("Form17.Command7");
    EXPECT_EQ(get("Form17.Text11"), "");
    setText("Form17.Text161", "13");
    press("Form17.Command7");
    EXPECT_EQ(get("Form17.Text11"), "1");
}

TEST(BatchRules, RangesAndYearDigits)
{
    struct Case {
        const char *start, *end;
        std::optional<std::pair<int, int>> range;
    } cases[] = {
        {"1", "5", std::pair{1, 5}}, {"3", "1", std::pair{3, 1}},  {"99", "99", std::pair{99, 99}},
        {"", "5", std::nullopt},     {"1", "", std::nullopt},      {"0", "5", std::nullopt},
        {"1", "100", std::nullopt},  {"101", "101", std::nullopt}, {"x", "2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing::batchRange(c.start, c.end), c.range) << c.start << "-" << c.end;
    EXPECT_EQ(printing::yearDigits("H18"), "18");
    EXPECT_EQ(printing::yearDigits("H13"), "13");
}
