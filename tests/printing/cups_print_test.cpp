// Printing through a real CUPS server: a cupsd of the test's own (its
// configuration, spool, logs and socket in a temporary folder) with cups-pdf
// queues, one whose driver declares no margins, one with about 4 mm, one that
// rejects jobs. Every sheet printed through the system printer must come out
// A4 landscape with every word of the PDF printer's sheet where it belongs,
// inside the printable area; a queue that does not take the job, a missing
// default or a server that does not answer is a warning, never a PDF file.
// A server that refuses says what it answered, at once; one that asks for a
// password and offers a way to give it is told as such, and no password is
// ever asked for; one that knows the user by his credentials on its socket
// takes the job, as it does lp's. A default the user chose that is gone is
// named.
//
// cups-pdf writes files only when cupsd runs as root, so elsewhere, or
// without cupsd, cups-pdf or poppler's tools, the tests are skipped.

#include "platform/cups.h"
#include "platform/printers.h"
#include "platform/qthost.h"
#include "printing/forms.h"
#include "printing/formsheets.h"
#include "printing/printaction.h"
#include "printing/statement.h"
#include "tests/printing/cupsserver.h"
#include "tests/support/scopedhost.h"
#include "tests/support/scopedvariable.h"
#include "tests/support/tempdrive.h"
#include "tests/support/unwritable.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cmath>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace printing;
namespace fs = std::filesystem;

namespace
{

using namespace cups_testing;

[[maybe_unused]] auto* const clientEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClientEnvironment);

// ---- what a PDF shows

// The words of a PDF page, in mm from its top-left corner as it is shown.
struct Word {
    std::string text;
    double left, top, right, bottom;
};

std::string unescape(std::string s)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (auto [from, to] : entities)
        for (std::size_t at; (at = s.find(from)) != std::string::npos;)
            s.replace(at, std::strlen(from), to);
    return s;
}

std::vector<Word> wordsOf(const fs::path& pdf)
{
    const ToolRun text =
        run("pdftotext",
            {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(text.output.begin(), text.output.end(), word);
         it != std::sregex_iterator(); ++it) {
        const auto& w = *it;
        words.push_back({unescape(w[5]), std::stod(w[1]) * kMmPerPoint,
                         std::stod(w[2]) * kMmPerPoint, std::stod(w[3]) * kMmPerPoint,
                         std::stod(w[4]) * kMmPerPoint});
    }
    return words;
}

// The paper's size in mm as its PDF gives it, and the quarter turns it is
// shown with.
struct Paper {
    double width = 0, height = 0;
    int rotation = 0;
};

Paper paperOf(const fs::path& pdf)
{
    const ToolRun info = run("pdfinfo", {QString::fromStdString(pdf.string())});
    Paper p;
    std::smatch m;
    if (std::regex_search(info.output, m,
                          std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) {
        p.width = std::stod(m[1]) * kMmPerPoint;
        p.height = std::stod(m[2]) * kMmPerPoint;
    }
    if (std::regex_search(info.output, m, std::regex(R"(Page rot:\s+([0-9]+))")))
        p.rotation = std::stoi(m[1]) % 360;
    return p;
}

// Text printed through cups-pdf has passed through PostScript and is no
// longer text that a tool can read back, so the printed page is compared as
// a picture: 300 dots per inch, grey.
constexpr double kDotsPerMm = 300 / 25.4;

QImage picture(const fs::path& pdf)
{
    const fs::path pgm = pdf.parent_path() / (pdf.stem().string() + "-picture");
    run("pdftoppm", {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                     QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()),
                     QString::fromStdString(pgm.string())});
    QImage image(QString::fromStdString(pgm.string() + ".pgm"));
    fs::remove(pgm.string() + ".pgm");
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The inked dots of a picture, and the dots next to ink (one dot around),
// which is how near a printed dot must come to the PDF printer's.
struct Ink {
    int width = 0, height = 0;
    std::vector<char> at, near;

    explicit Ink(const QImage& image) : width(image.width()), height(image.height())
    {
        at.assign(std::size_t(width) * height, 0);
        near = at;
        for (int y = 0; y < height; ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < width; ++x)
                at[index(x, y)] = row[x] < 160;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at[index(x, y)])
                    for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
                            near[index(nx, ny)] = 1;
    }
    std::size_t index(int x, int y) const { return std::size_t(y) * width + x; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool inkAt(int x, int y) const { return inside(x, y) && at[index(x, y)]; }
    bool nearInk(int x, int y) const { return inside(x, y) && near[index(x, y)]; }
};

int dots(double mm)
{
    return int(std::lround(mm * kDotsPerMm));
}

// A printed page turned to be read as a landscape sheet, with the printable
// area of its paper on it (mm).
struct Landscape {
    QImage image;
    double left, top, right, bottom;
};

// The ways the printed page can be read as a landscape sheet: as it is shown
// when that is landscape, else turned a quarter either way. Which edges of
// the upright paper become the sheet's left and top depends on the turn.
std::vector<Landscape> landscapesOf(const QImage& shown, const Paper& paper, const Margins& m)
{
    std::vector<Landscape> out;
    const double w = std::max(paper.width, paper.height), h = std::min(paper.width, paper.height);
    for (int turn : {0, 90, 270}) {
        const QImage image = turn ? shown.transformed(QTransform().rotate(turn)) : shown;
        if (image.width() < image.height())
            continue;
        // The picture is whole dots, a fraction more than the paper; turned,
        // that fraction comes first.
        const double moreX = turn == 90 ? image.width() / kDotsPerMm - w : 0;
        const double moreY = turn == 270 ? image.height() / kDotsPerMm - h : 0;
        // A quarter clockwise from upright paper puts its bottom edge on the
        // left and its left edge on top; anticlockwise its top edge on the
        // left and its right edge on top.
        const int total = (paper.rotation + turn) % 360;
        if (total == 90)
            out.push_back(
                {image, m.bottom + moreX, m.left + moreY, w - m.top + moreX, h - m.right + moreY});
        else if (total == 270)
            out.push_back(
                {image, m.top + moreX, m.right + moreY, w - m.bottom + moreX, h - m.left + moreY});
    }
    return out;
}

// Compares one word of the PDF printer's sheet with the printed page: its
// ink printed where the printable area's corner moves the word to (within
// about 0.25 mm), inside the printable area. Empty when it is so, else why not.
std::string compareWord(const Ink& reference, const Landscape& printed, const Ink& ink,
                        const Word& w)
{
    constexpr double pad = 0.3;
    int refDots = 0, bestMet = -1;
    // Rasterised on the way through PostScript, a glyph may move by a dot
    // or two.
    for (int sy = -2; sy <= 2; ++sy)
        for (int sx = -2; sx <= 2; ++sx) {
            const int dx = dots(printed.left) + sx, dy = dots(printed.top) + sy;
            int all = 0, met = 0;
            for (int y = dots(w.top - pad); y <= dots(w.bottom + pad); ++y)
                for (int x = dots(w.left - pad); x <= dots(w.right + pad); ++x)
                    if (reference.inkAt(x, y)) {
                        ++all;
                        met += ink.nearInk(x + dx, y + dy);
                    }
            refDots = all;
            bestMet = std::max(bestMet, met);
        }
    std::ostringstream s;
    s << "\"" << w.text << "\" at (" << w.left << ", " << w.top << ") mm";
    if (bestMet < refDots * 0.9)
        s << ": of its " << refDots << " dots of ink " << bestMet << " are printed";
    else if (w.left < -0.05 || w.top < -0.05 || w.right + printed.left > printed.right + 0.05 ||
             w.bottom + printed.top > printed.bottom + 0.05)
        s << " lies outside the printable area";
    else
        return {};
    return s.str();
}

// Ink on the printed page farther than 0.3 mm outside its printable area, in
// dots: a rule on the sheet's very edge reaches out by half its width.
int inkOutside(const Landscape& p, const Ink& ink)
{
    const int left = dots(p.left - 0.3), top = dots(p.top - 0.3);
    const int right = dots(p.right + 0.3), bottom = dots(p.bottom + 0.3);
    int outside = 0;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            outside += ink.inkAt(x, y) && (x < left || x >= right || y < top || y >= bottom);
    return outside;
}

// ---- the sheets

EmployeePrint employee()
{
    using G = DependantsPrintValues;
    EmployeePrint d;
    d.companyCode = 12;
    d.employeeNumber = 1;
    d.company.taxPlace = "東京都港区芝公園4-2-8";
    d.company.companyName = "株式会社ラクモア商事";
    d.company.phone = "03-1234-5678";
    d.employee.name = "山田 太郎";
    d.employee.furigana = "ヤマダ タロウ";
    d.employee.address1 = "東京都千代田区千代田1-1";
    d.employee.address2 = "千代田ハイツ101";
    d.employee.position = "取締役";
    d.employee.birthEra = "昭和";
    d.employee.birthYear = 45;
    d.employee.birthMonth = 3;
    d.employee.birthDay = 7;
    d.employee.payKind[3] = "給与";
    d.remarks.line1 = "前職分を含む";
    for (int m = 1; m <= 12; ++m) {
        d.ledger.at(m, ledger::GrossPay) = 300000;
        d.ledger.at(m, ledger::SocialInsuranceWithheld) = 43000;
        d.ledger.at(m, ledger::PayAfterSocialInsurance) = 257000;
        d.ledger.at(m, ledger::DependantCount) = 2;
        d.ledger.at(m, ledger::WithholdingTax) = 6000;
        d.payDays[std::size_t(m - 1)] = "25";
    }
    d.ledger.at(13, ledger::GrossPay) = 3600000;
    d.ledger.at(13, ledger::WithholdingTax) = 72000;
    auto& y = d.yearEnd.y;
    y[1] = 3600000;
    y[3] = 3600000;
    y[7] = 2340000;
    y[8] = 516000;
    y[16] = 1426000;
    y[29] = 12000;
    y[30] = 65400;
    auto& g = d.dependants.grid;
    const char* spouse[] = {"山田 花子", "妻", "S47.5.5", "", "パート", "同上", "", ""};
    for (int c = 1; c <= 8; ++c)
        g[std::size_t(G::cell(1, c))] = spouse[c - 1];
    g[std::size_t(G::cell(2, G::Name))] = "山田 一郎";
    g[std::size_t(G::cell(2, G::Relationship))] = "長男";
    d.spouseFlag = 1;
    d.insurance.lifeTexts[1] = "日本生命";
    d.insurance.lifeTexts[4] = "終身保険";
    d.insurance.lifePremium = {0, 120000, 0, 0, 120000, 50000};
    d.insurance.lifeDeductionTotal = 50000;
    d.insurance.mutualAidPremium = 24000;
    d.spouseHousing.spouseName = "山田 花子";
    d.spouseHousing.spouseFurigana = "ヤマダ ハナコ";
    return d;
}

struct Sheet {
    const char* title;
    const char* caption;
    std::function<void(SheetWriter&)> draw;
};

std::vector<Sheet> sheets(const EmployeePrint& d)
{
    StatementOptions complete;
    complete.yearDigits = "18";
    return {
        {"源泉徴収票 12-1", "源泉徴収票の印刷",
         [=](SheetWriter& w) { drawStatement(w, d, complete); }},
        {"源泉徴収票データ 12-1", "データのみ印刷",
         [=](SheetWriter& w) { drawStatementData(w, d, StatementShift{}); }},
        {"源泉徴収票フォーム", "源泉徴収票のフォームのみ印刷",
         [](SheetWriter& w) { drawBlankStatement(w, "18"); }},
        {"源泉徴収簿 12-1", "源泉徴収簿", [=](SheetWriter& w) { drawLedgerSheet(w, d); }},
        {"扶養控除等申告書 12-1", "扶養控除等申告書",
         [=](SheetWriter& w) { drawDependantsDeclaration(w, d); }},
        {"保険料控除申告書 12-1", "保険控除 兼 配偶者特別控除申告書",
         [=](SheetWriter& w) { drawInsuranceDeclaration(w, d); }},
    };
}

// ---- the fixture: one server for the printing tests

struct Queue {
    const char* name;
    Margins margins;
};
const Queue kFlat{"flat", {}};
// About 4 mm, different on each side, so that a sheet turned the wrong way
// or placed from the wrong corner shows.
const Queue kMargins{"margins", {4.0, 3.0, 5.0, 4.5}};
// An office inkjet: 12.45 mm at the bottom of the upright paper, where it
// leaves the printer, which is the left of the landscape sheet.
const Queue kInkjet{"inkjet", {3.4, 12.45, 3.4, 3.4}};

class CupsPrinting : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        skip_ = missingPrerequisite();
        if (!skip_.empty())
            return;
        serverChoice_.emplace();
        server_ = new CupsServer;
        setup_ = server_->start();
        if (!setup_.empty())
            return;
        server_->use();
        for (const Queue& q : {kFlat, kMargins, kInkjet, Queue{"refuse", {}}})
            if (setup_.empty())
                setup_ = server_->addQueue(q.name, q.margins);
        if (setup_.empty()) {
            ToolRun r = run("cupsreject", {QStringLiteral("refuse")});
            if (r.exitCode != 0)
                setup_ = "cupsreject: " + r.output;
        }
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
        serverChoice_.reset();
    }
    void SetUp() override
    {
        if (!skip_.empty())
            GTEST_SKIP() << skip_;
        ASSERT_TRUE(setup_.empty()) << setup_;
        registerPrintingForms();
    }

    // Waits until CUPS has finished the job; empty when it completed. The
    // clock runs from the start, or from the job finished before: each
    // queue prints its jobs one after the other, so a busy machine
    // stretches the whole run and not any one job much.
    static std::string waitForJob(int job, QElapsedTimer& clock)
    {
        while (clock.elapsed() < 120000) {
            cups_job_t* jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
            ipp_jstate_t state = IPP_JSTATE_PENDING;
            for (int i = 0; i < n; ++i)
                if (jobs[i].id == job)
                    state = jobs[i].state;
            cupsFreeJobs(n, jobs);
            if (state == IPP_JSTATE_COMPLETED)
                return {};
            if (state > IPP_JSTATE_COMPLETED || state == IPP_JSTATE_STOPPED)
                return "job " + std::to_string(job) + " ended in state " + std::to_string(state);
            QThread::msleep(100);
        }
        return "job " + std::to_string(job) + " did not finish in time";
    }

    // cups-pdf names its file "job_ID-TITLE.pdf".
    static fs::path outputFile(const std::string& queue, int job)
    {
        const std::string prefix = "job_" + std::to_string(job) + "-";
        for (const auto& e : fs::directory_iterator(server_->outputOf(queue)))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                return e.path();
        return {};
    }

    // The id of the job the queue was given last; 0 when it has none.
    static int newestJob(const std::string& queue)
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        int newest = 0;
        for (int i = 0; i < n; ++i)
            newest = std::max(newest, jobs[i].id);
        cupsFreeJobs(n, jobs);
        return newest;
    }

    static std::string jobTitle(int job)
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        std::string title;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id == job)
                title = jobs[i].title;
        cupsFreeJobs(n, jobs);
        return title;
    }

    static inline std::string skip_;
    static inline std::string setup_;
    static inline CupsServer* server_ = nullptr;
    // The print server chosen before the suite, put back after it.
    static inline std::optional<ServerChoiceKept> serverChoice_;
};

TEST_F(CupsPrinting, EverySheetPrintsWholeInA4LandscapeOnEachQueue)
{
    testing_support::TempDrive drive;
    const EmployeePrint d = employee();
    platform::PdfPrinter pdf(platform::pdfFolder());

    struct Job {
        const Sheet* sheet;
        const Queue* queue;
        int id;
    };
    struct Reference {
        std::vector<Word> words;
        Ink ink;
    };
    const std::vector<Sheet> all = sheets(d);
    std::vector<Job> jobs;
    std::map<std::string, Reference> reference;
    std::map<std::string, platform::SystemPrinter> printers;
    for (const Queue* q : {&kFlat, &kMargins})
        printers.emplace(q->name, q->name);
    for (const Sheet& sheet : all) {
        pdf.setJobTitle(sheet.title);
        ASSERT_TRUE(printSheet(pdf, sheet.caption, {sheet.title}, sheet.draw));
        const fs::path written = pdf.writtenFiles().back();
        reference.emplace(sheet.title, Reference{wordsOf(written), Ink(picture(written))});
        ASSERT_GT(reference.at(sheet.title).words.size(), 10u) << sheet.title;
        for (const Queue* q : {&kFlat, &kMargins}) {
            platform::SystemPrinter& printer = printers.at(q->name);
            printer.setJobTitle(sheet.title);
            ASSERT_TRUE(printSheet(printer, sheet.caption, {sheet.title}, sheet.draw))
                << sheet.title << " on " << q->name << ": " << drive.host().takeEvents().front();
            jobs.push_back({&sheet, q, newestJob(q->name)});
        }
    }
    EXPECT_TRUE(drive.host().takeEvents().empty());

    QElapsedTimer clock;
    clock.start();
    for (const Job& job : jobs) {
        SCOPED_TRACE(std::string(job.sheet->title) + " on " + job.queue->name);
        const std::string failure = waitForJob(job.id, clock);
        ASSERT_TRUE(failure.empty()) << failure << "\n" << server_->log();
        clock.restart();
        EXPECT_EQ(jobTitle(job.id), job.sheet->title);
        const fs::path file = outputFile(job.queue->name, job.id);
        ASSERT_FALSE(file.empty()) << "no file of job " << job.id << "\n" << server_->log();
        if (const char* dir = std::getenv("RAKUMORE_PICTURE_DIR"))
            fs::copy_file(file,
                          fs::path(dir) / (std::string("cups-") + job.queue->name + " " +
                                           job.sheet->title + ".pdf"),
                          fs::copy_options::overwrite_existing);

        // A4 paper...
        const Paper paper = paperOf(file);
        EXPECT_NEAR(std::min(paper.width, paper.height), 210.0, 0.5);
        EXPECT_NEAR(std::max(paper.width, paper.height), 297.0, 0.5);
        // ...that reads as the landscape sheet, every word where the PDF
        // printer puts it, moved to the printable area.
        const Reference& ref = reference.at(job.sheet->title);
        const auto views = landscapesOf(picture(file), paper, job.queue->margins);
        const Landscape* best = nullptr;
        std::size_t bestFound = 0;
        std::vector<std::string> misses;
        for (const Landscape& view : views) {
            const Ink ink(view.image);
            std::vector<std::string> missed;
            for (const Word& w : ref.words)
                if (std::string why = compareWord(ref.ink, view, ink, w); !why.empty())
                    missed.push_back(why);
            if (!best || ref.words.size() - missed.size() > bestFound) {
                best = &view;
                bestFound = ref.words.size() - missed.size();
                misses = missed;
            }
        }
        ASSERT_NE(best, nullptr) << "the printed page cannot be read as landscape";
        EXPECT_EQ(bestFound, ref.words.size())
            << misses.size() << " words are not as on the PDF printer's sheet, among them:\n"
            << (misses.empty() ? "" : misses.front()) << "\n"
            << (misses.size() < 2 ? "" : misses[1]);
        EXPECT_EQ(inkOutside(*best, Ink(best->image)), 0);
    }
}

TEST_F(CupsPrinting, AQueueThatDoesNotTakeTheJobIsAWarningAndPrintsNothing)
{
    testing_support::TempDrive drive;
    const Sheet sheet = sheets(employee()).front();
    const struct {
        const char* queue;
        const char* cause;
    } cases[] = {
        {"refuse", "プリンタ「refuse」は印刷を受け付けていません。"},
        {"gone", "プリンタ「gone」がありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        platform::SystemPrinter printer(c.queue);
        printer.setJobTitle(sheet.title);
        EXPECT_FALSE(printSheet(printer, sheet.caption, {sheet.title}, sheet.draw));
        EXPECT_EQ(drive.host().takeEvents(),
                  std::vector<std::string>{std::string("box title=") + sheet.caption +
                                           " text=印刷できませんでした。\\n" + c.cause +
                                           " buttons=OK icon=exclamation reply=OK"});
        EXPECT_EQ(newestJob(c.queue), 0);
    }
    // Past the question, CUPS itself refuses the job and gives no job id.
    EXPECT_THROW(platform::CupsSession().submitPdf("refuse", "源泉徴収票 12-1", "%PDF-1.4\n"),
                 platform::PrintError);
    EXPECT_TRUE(fs::is_empty(server_->outputOf("refuse")));
}

TEST_F(CupsPrinting, ASheetThePrintableAreaCannotHoldIsNotSent)
{
    testing_support::TempDrive drive;
    const std::vector<Sheet> all = sheets(employee());
    platform::SystemPrinter printer(kInkjet.name);
    // The statement's right-hand side lies past the inkjet's printable area.
    const Sheet& statement = all.front();
    printer.setJobTitle(statement.title);
    EXPECT_FALSE(printSheet(printer, statement.caption, {statement.title}, statement.draw));
    EXPECT_EQ(drive.host().takeEvents(),
              std::vector<std::string>{std::string("box title=") + statement.caption +
                                       " text=印刷できませんでした。\\n用紙がプリンタ「inkjet」の"
                                       "印刷できる範囲に収まりません。 buttons=OK icon=exclamation "
                                       "reply=OK"});
    EXPECT_EQ(newestJob(kInkjet.name), 0);
}

// ---- the default printer as CUPS answers

TEST(CupsDefaultPrinter, PdfOnlyWithoutQueuesNoPrinterForAMissingDefaultAndAWarningForNoServer)
{
    if (const std::string why = missingPrerequisite(); !why.empty())
        GTEST_SKIP() << why;
    const ClientFolders client;
    testing_support::TempDrive drive;
    const fs::path settings = drive.root() / "settings.conf";
    const testing_support::ScopedHost<CupsHost> host(settings);
    const std::string noPrinter =
        "box title=源泉徴収簿 text=プリンタがありません。「プリンタ変更」で"
        "プリンタを選んでください。 buttons=OK icon=critical reply=OK";
    using Names = std::vector<std::string>;
    const platform::DefaultPrinterChange made{true, ""};

    const ServerChoiceKept kept;
    CupsServer server;
    ASSERT_EQ(server.start(), "");
    server.use();
    // A server without a queue: the PDF printer.
    EXPECT_EQ(host->choosePrinter().name, "PDF");
    EXPECT_EQ(host->printers().names, Names{"PDF"});

    ASSERT_EQ(server.addQueue("flat", {}), "");
    // A queue of CUPS's own called "PDF" is the program's PDF printer, offered once.
    ASSERT_EQ(server.addQueue("PDF", {}), "");
    EXPECT_EQ(host->printers().names, (Names{"flat", "PDF"}));
    // Queues but no default: no printer, whatever the PDF printer could do.
    EXPECT_EQ(host->choosePrinter().name, "");
    EXPECT_EQ(platform::openDefaultPrinter("源泉徴収簿"), nullptr);
    EXPECT_EQ(host->takeEvents(), Names{noPrinter});

    // The operator's choice, as lpoptions keeps it.
    EXPECT_EQ(host->setDefaultPrinter("flat"), made);
    EXPECT_EQ(host->choosePrinter().name, "flat");

    // The chosen queue is removed while another remains: the warning names
    // it, as it names one that LPDEST or PRINTER names ("lp" stands for
    // none).
    ASSERT_EQ(server.addQueue("other", {}), "");
    ASSERT_EQ(run("lpadmin", {QStringLiteral("-x"), QStringLiteral("flat")}).exitCode, 0);
    EXPECT_EQ(host->printers().names, (Names{"other", "PDF"}));
    const struct {
        const char* variable;
        const char* value;
        const char* missing;
    } gone[] = {
        {"LPDEST", nullptr, "flat"},
        {"LPDEST", "gone", "gone"},
        {"PRINTER", "gone", "gone"},
        {"PRINTER", "lp", "flat"},
    };
    for (const auto& g : gone) {
        SCOPED_TRACE(std::string(g.variable) + "=" + (g.value ? g.value : ""));
        const testing_support::ScopedVariable named(
            g.variable, g.value ? std::optional<std::string>(g.value) : std::nullopt);
        EXPECT_EQ(host->choosePrinter().name, "");
        EXPECT_EQ(platform::openDefaultPrinter("源泉徴収簿"), nullptr);
        EXPECT_EQ(host->takeEvents(),
                  Names{"box title=源泉徴収簿 text=プリンタ「" + std::string(g.missing) +
                        "」がありません。「プリンタ変更」でプリンタを選んでください。 "
                        "buttons=OK icon=critical reply=OK"});
    }
    const auto refused = host->setDefaultPrinter("gone");
    EXPECT_FALSE(refused.made);
    EXPECT_EQ(refused.warning.rfind("「gone」を通常使うプリンタにできませんでした。\n", 0), 0u)
        << refused.warning;

    // The operator's own choice of the PDF printer holds, also for the next
    // start of the program, and the server is then not asked at all.
    EXPECT_EQ(host->setDefaultPrinter("PDF"), made);
    EXPECT_EQ(host->choosePrinter().name, "PDF");
    server.stop();
    EXPECT_EQ(platform::QtHost(settings.string()).choosePrinter().name, "PDF");
    EXPECT_NE(platform::openDefaultPrinter("源泉徴収簿"), nullptr);
    EXPECT_TRUE(host->takeEvents().empty());

    // A queue chosen again takes the place of the PDF printer.
    ASSERT_EQ(server.start(), "");
    server.use();
    ASSERT_EQ(server.addQueue("flat", {}), "");
    EXPECT_EQ(host->setDefaultPrinter("flat"), made);
    EXPECT_EQ(platform::QtHost(settings.string()).choosePrinter().name, "flat");

    // A settings file that cannot keep the choice of a queue over the PDF
    // printer: a warning names it, and the next print goes to the queue.
    EXPECT_EQ(host->setDefaultPrinter("PDF"), made);
    {
        const testing_support::Unwritable lock(settings);
        if (lock.locked()) {
            const auto change = host->setDefaultPrinter("flat");
            EXPECT_TRUE(change.made);
            EXPECT_NE(change.warning.find("「" + settings.string() + "」"), std::string::npos)
                << change.warning;
            EXPECT_EQ(host->choosePrinter().name, "flat");
        }
    }

    // A server that does not answer: the warning of a failed job, and only
    // the PDF printer to choose.
    server.stop();
    EXPECT_EQ(host->choosePrinter().failure, "印刷サーバー（CUPS）が応答しません。");
    EXPECT_EQ(host->printers().names, Names{"PDF"});
    EXPECT_EQ(host->printers().failure, "印刷サーバー（CUPS）が応答しません。");
    EXPECT_EQ(platform::openDefaultPrinter("源泉徴収簿"), nullptr);
    EXPECT_EQ(host->takeEvents(),
              Names{"box title=源泉徴収簿 text=印刷できませんでした。\\n印刷サーバー（CUPS）が"
                    "応答しません。 buttons=OK icon=exclamation reply=OK"});
    EXPECT_FALSE(fs::exists(platform::pdfFolder()));
}

// cups-pdf names its queue "PDF": as CUPS's default it is the program's own
// PDF printer, whose file the clerk is told of, and the queue gets no job.
TEST(CupsDefaultPrinter, ADefaultQueueNamedPdfWritesTheProgramsPdfFile)
{
    if (const std::string why = missingPrerequisite(); !why.empty())
        GTEST_SKIP() << why;
    const ClientFolders client;
    testing_support::TempDrive drive;
    const testing_support::ScopedHost<CupsHost> host(drive.root() / "settings.conf");
    const ServerChoiceKept kept;
    CupsServer server;
    ASSERT_EQ(server.start(), "");
    server.use();
    ASSERT_EQ(server.addQueue("PDF", {}), "");
    // The clerk's default, as lpoptions keeps it.
    platform::CupsSession().makeDefault("PDF");
    EXPECT_EQ(host->choosePrinter().name, "PDF");

    EXPECT_TRUE(printOnDefaultPrinter("源泉徴収簿", SheetJob{"源泉徴収簿", 12, 1},
                                      [](SheetWriter& w) { w.text(20, 20, "山田 太郎"); }));
    const fs::path file = platform::pdfFolder() / "20070115-100000-1 源泉徴収簿 12-1.pdf";
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(host->takeEvents(), std::vector<std::string>{
                                      "box title=源泉徴収簿 text=PDF ファイルを次の場所に保存しまし"
                                      "た。\\n" +
                                      file.string() + " buttons=OK icon=information reply=OK"});
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "PDF", 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    EXPECT_EQ(n, 0);
}

// ---- a server that refuses

// Standard input holding a line for a scope, as one typed ahead at a
// terminal: a prompt for a password would take it.
class InputLine
{
  public:
    explicit InputLine(const std::string& line) : saved_(::dup(0))
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        [[maybe_unused]] const auto n = ::write(pipe[1], line.data(), line.size());
        ::close(pipe[1]);
        ::dup2(pipe[0], 0);
        ::close(pipe[0]);
    }
    ~InputLine()
    {
        ::dup2(saved_, 0);
        ::close(saved_);
    }
    InputLine(const InputLine&) = delete;
    InputLine& operator=(const InputLine&) = delete;

    // What is left of it; the pipe is closed behind the line, so this never waits.
    std::string left() const
    {
        std::string out;
        char buffer[256];
        for (ssize_t n; (n = ::read(0, buffer, sizeof buffer)) > 0;)
            out.append(buffer, std::size_t(n));
        return out;
    }

  private:
    int saved_;
};

std::string policy(const std::string& limits)
{
    return "<Policy default>\n" + limits +
           "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

const std::string kEverywhere = "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
const std::string kJobs = "  <Limit Print-Job Create-Job Send-Document Validate-Job>\n";

TEST(CupsRefusal, SaysWhatTheServerAnsweredAtOnceAndNeverAsksForAPassword)
{
    if (const std::string why = missingPrerequisite(); !why.empty())
        GTEST_SKIP() << why;
    const ClientFolders client;
    testing_support::TempDrive drive;
    const testing_support::ScopedHost<CupsHost> host(drive.root() / "settings.conf");
    registerPrintingForms();
    const Sheet sheet = sheets(employee()).front();
    const InputLine typedAhead("secret\n");
    auto jobsLimited = [](const std::string& rule) {
        return "DefaultAuthType Basic\n" + kEverywhere +
               policy(kJobs + "    AuthType Default\n    " + rule +
                      "\n    Order deny,allow\n  </Limit>\n");
    };
    // Refused to everyone but a user who is not the one libcups names.
    auto refusedTo = [](const std::string& operation) {
        return "DefaultAuthType Basic\n" + kEverywhere +
               policy("  <Limit " + operation +
                      ">\n    AuthType Default\n"
                      "    Require user someoneelse\n    Order deny,allow\n  </Limit>\n");
    };
    const struct {
        const char* what;
        std::string access, files;
        std::string warning; // empty: the sheet prints
        bool chosen = true;  // the clerk chose the queue
    } cases[] = {
        // Reached on its socket without the client's credentials (PeerCred
        // off, no certificate of this server's), libcups could only answer
        // with a password.
        {"a password for every job", jobsLimited("Require valid-user"), "PeerCred Off\n",
         "印刷サーバー（CUPS）がパスワードを求めています。"},
        // With them, libcups says who sends the job, as lp does.
        {"a valid user, known by the peer's credentials", jobsLimited("Require valid-user"), "",
         ""},
        {"another user than the peer's credentials say", jobsLimited("Require user someoneelse"),
         "", "プリンタ「flat」が印刷を引き受けませんでした。（Forbidden）"},
        // A server that names a user and offers no way to give a password:
        // no password would help.
        {"another user, with no way to say who",
         "DefaultAuthType None\n" + kEverywhere +
             policy(kJobs + "    Require user someoneelse\n    Order deny,allow\n  </Limit>\n"),
         "PeerCred Off\n", "プリンタ「flat」が印刷を引き受けませんでした。（Unauthorized）"},
        // A job larger than the server takes: it says so before the
        // document has gone out whole.
        {"a job too large", "MaxRequestSize 4k\n" + kOpenAccess, "",
         "プリンタ「flat」が印刷を引き受けませんでした。（Request Entity Too Large）"},
        // The printer the clerk chose may not be looked up; nor may the
        // server's own default, when he chose none.
        {"the chosen printer's lookup refused", refusedTo("Get-Printer-Attributes"), "",
         "プリンタ「flat」の用紙を問い合わせられません。（Forbidden）"},
        {"the server's default's lookup refused", refusedTo("CUPS-Get-Default"), "",
         "印刷サーバー（CUPS）が通常使うプリンタの問い合わせを断りました。（Forbidden）", false},
    };
    // libcups finds no certificate of the server's own for this client.
    const fs::path noState = drive.root() / "cups-state";
    fs::create_directories(noState);
    const testing_support::ScopedVariable state("CUPS_STATEDIR", noState.string());
    const ServerChoiceKept kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CupsServer server;
        ASSERT_EQ(server.start(c.access, c.files), "");
        server.use();
        ASSERT_EQ(server.addQueue("flat", {}), "");
        // Chosen as the clerk chooses it, or the server's own default.
        const testing_support::ScopedVariable lpdest(
            "LPDEST", c.chosen ? std::optional<std::string>("flat") : std::nullopt);
        if (!c.chosen) {
            ASSERT_EQ(run("lpadmin", {QStringLiteral("-d"), QStringLiteral("flat")}).exitCode, 0);
        }
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(printOnDefaultPrinter(sheet.caption, {sheet.title}, sheet.draw),
                  c.warning.empty());
        // Not the patience of a server that keeps silent.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(host->takeEvents(),
                  c.warning.empty()
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{std::string("box title=") + sheet.caption +
                                                 " text=印刷できませんでした。\\n" + c.warning +
                                                 " buttons=OK icon=exclamation reply=OK"})
            << server.log();
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "flat", 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(n, jobs);
        EXPECT_EQ(n, c.warning.empty() ? 1 : 0);
    }
    EXPECT_EQ(typedAhead.left(), "secret\n");
    EXPECT_FALSE(fs::exists(platform::pdfFolder()));
}

} // namespace
