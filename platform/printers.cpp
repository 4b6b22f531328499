/*
 * Turns a sheet's drawing calls into output. PagePrinter keeps each text, rule and picture as an
 * Item, and at endDocument hands the whole page to deliver: PdfPrinter writes it as a numbered PDF
 * file, SystemPrinter sends it as one PDF through its print session, each first checking the
 * printable area. PrintRecorder instead writes each operation to a sink as a line of text.
 * Measuring and painting share rawFont's fonts at one reference pixel size, so widths, ink boxes
 * and drawn glyph positions come from the same advances. openDefaultPrinter picks among these
 * printers from the host's choice, and tellPdfFiles reports the files written.
 */
#include "platform/printers.h"

#include "platform/controls.h"
#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/cups.h"
#include "platform/formpictures.h"
#include "platform/printablearea.h"

#include <QBuffer>
#include <QFont>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace platform
{

namespace
{

// Advances are taken at a large pixel size, where Qt's 1/64-pixel fixed
// point loses nothing that a millimetre with two decimals would show.
constexpr double kReferencePixels = 1000.0;
// 72 points to the inch.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// A family that fails to load stays in the map as an invalid font, so each later lookup throws
// again without loading it once more.
const QRawFont& rawFont(const std::string& family)
{
    static std::map<std::string, QRawFont> fonts;
    auto it = fonts.find(family);
    if (it == fonts.end()) {
        QRawFont f = QRawFont::fromFont(QFont(fontFamily(QString::fromStdString(family))));
        f.setPixelSize(kReferencePixels);
        it = fonts.emplace(family, f).first;
    }
    if (!it->second.isValid())
        throw PrintError("書体「" + family + "」が見つかりません。");
    return it->second;
}

struct Glyphs {
    QList<quint32> indexes;
    std::vector<double> advancesMm;
};

Glyphs glyphsOf(const std::string& family, double points, const std::string& text)
{
    const QRawFont& f = rawFont(family);
    Glyphs g;
    g.indexes = f.glyphIndexesForString(QString::fromStdString(text));
    // Design metrics are unhinted, so an advance scales linearly with the size: at 10.5 pt the
    // scale is 10.5 × 25.4 / 72 / 1000 ≈ 0.0037 mm per reference pixel, and an advance of 1000
    // becomes 3.70 mm.
    const QList<QPointF> adv = f.advancesForGlyphIndexes(g.indexes, QRawFont::UseDesignMetrics);
    const double scale = points * kMillimetresPerPoint / kReferencePixels;
    for (const QPointF& a : adv)
        g.advancesMm.push_back(a.x() * scale);
    return g;
}

// Two decimals, and never "-0.00".
std::string mm(double v)
{
    char buf[32];
    // Anything under 0.005 in size prints as 0.00, so -0.001 gives "0.00" and recorded lines stay
    // the same from run to run.
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
    return buf;
}

std::string points(float p)
{
    char buf[32];
    // %g drops trailing zeros: 10.5 gives "10.5" and 12 gives "12".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(p));
    return buf;
}

const FormPicture& pictureNamed(const std::string& name)
{
    const FormPicture* p = findFormPicture(name);
    // A picture with no painter or no positive size is refused like an unknown name, which keeps
    // paintPage's scale from dividing by zero.
    if (!p || !p->paint || p->widthMm <= 0 || p->heightMm <= 0)
        throw PrintError("フォームの絵「" + name + "」がありません。");
    return *p;
}

QPageLayout a4Landscape()
{
    // The layout has no margins; a printer's margins are applied by moving the painter's origin in
    // pdfPage.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter& painter, double dpi, const std::vector<PagePrinter::Item>& items)
{
    // At 1200 dpi one mm is about 47.24 device units.
    const double unit = dpi / 25.4; // device units per mm
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& it : items) {
        switch (it.kind) {
        case PagePrinter::Item::Text: {
            Glyphs g = glyphsOf(it.family, it.points, it.text);
            QRawFont f = rawFont(it.family);
            // The glyphs are drawn at the device size but placed by the reference-size advances,
            // so they sit where textWidthMm measured them.
            f.setPixelSize(it.points * kMillimetresPerPoint * unit);
            QList<QPointF> positions;
            double x = 0;
            for (double a : g.advancesMm) {
                positions.append(QPointF(x * unit, 0));
                x += a;
            }
            QGlyphRun run;
            run.setRawFont(f);
            run.setGlyphIndexes(g.indexes);
            run.setPositions(positions);
            // y1 is the text's top; glyphs are drawn on the baseline one ascent lower.
            const double baseline = it.y1 + textAscentMm(it.family, it.points);
            // A narrowed text is the same run squeezed from its start.
            painter.save();
            painter.translate(it.x1 * unit, baseline * unit);
            // The scale comes after the move, so the squeeze is anchored at x1, as textInk and
            // ruleInk's neighbour textInk in printablearea assume.
            painter.scale(it.stretch / 100.0, 1.0);
            painter.drawGlyphRun(QPointF(0, 0), run);
            painter.restore();
            break;
        }
        case PagePrinter::Item::Line: {
            // Square caps, as ruleInk measures them.
            QPen pen(Qt::black, it.dots * kMillimetresPerDot * unit, Qt::SolidLine, Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(it.x1 * unit, it.y1 * unit),
                             QPointF(it.x2 * unit, it.y2 * unit));
            break;
        }
        case PagePrinter::Item::Picture: {
            const FormPicture& p = pictureNamed(it.text);
            painter.save();
            painter.translate(it.x1 * unit, it.y1 * unit);
            // Maps the picture's own millimetre space onto the item's rectangle; the 0.1 pen width
            // below is scaled with it.
            painter.scale(it.x2 * unit / p.widthMm, it.y2 * unit / p.heightMm);
            painter.setPen(QPen(Qt::black, 0.1));
            painter.setBrush(Qt::NoBrush);
            p.paint(painter);
            painter.restore();
            break;
        }
        }
    }
}

namespace
{

// One A4 landscape page as a PDF document with its fonts embedded, the
// sheet's origin at the top-left of the page's printable area.
QByteArray pdfPage(const std::vector<PagePrinter::Item>& items, const std::string& title,
                   const PrintableMargins& margins)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        if (!writer.setPageLayout(a4Landscape()))
            throw PrintError("用紙を A4 横にできません。");
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("ラクモア"));
        writer.setTitle(QString::fromStdString(title));
        QPainter painter;
        if (!painter.begin(&writer))
            throw PrintError("PDF を作れません。");
        const double unit = writer.resolution() / 25.4;
        // Puts the sheet's origin at the printable area's corner, the frame printableAreaFailure
        // checks against.
        painter.translate(margins.left * unit, margins.top * unit);
        paintPage(painter, writer.resolution(), items);
        if (!painter.end())
            throw PrintError("PDF を作れません。");
    }
    return buffer.data();
}

} // namespace

std::vector<double> textAdvancesMm(const std::string& family, double pts, const std::string& text)
{
    return glyphsOf(family, pts, text).advancesMm;
}

double textWidthMm(const std::string& family, double pts, const std::string& text)
{
    // The natural width, summed from the advances; PrinterState applies the stretch.
    double w = 0;
    for (double a : glyphsOf(family, pts, text).advancesMm)
        w += a;
    return w;
}

std::optional<TextInkBox> textInkBoxMm(const std::string& family, double pts,
                                       const std::string& text)
{
    const QRawFont& f = rawFont(family);
    const Glyphs g = glyphsOf(family, pts, text);
    const double scale = pts * kMillimetresPerPoint / kReferencePixels;
    std::optional<TextInkBox> ink;
    double pen = 0;
    // Glyph boxes are taken at the reference size and scaled like the advances; a glyph with an
    // empty box (a blank) adds no ink but still moves the pen, so a text of blanks gives nothing.
    for (qsizetype i = 0; i < g.indexes.size(); ++i) {
        const QRectF box = f.boundingRect(g.indexes[i]);
        if (!box.isEmpty()) {
            // TextInkBox orders its edges left, right, top, bottom, unlike InkBox.
            const TextInkBox glyph{pen + box.left() * scale, pen + box.right() * scale,
                                   box.top() * scale, box.bottom() * scale};
            ink =
                ink ? TextInkBox{std::min(ink->left, glyph.left), std::max(ink->right, glyph.right),
                                 std::min(ink->top, glyph.top), std::max(ink->bottom, glyph.bottom)}
                    : glyph;
        }
        pen += g.advancesMm[std::size_t(i)];
    }
    return ink;
}

Printer::Ink textInkMm(const std::string& family, double pts, const std::string& text)
{
    const auto ink = textInkBoxMm(family, pts, text);
    // No ink is {0, 0}.
    if (!ink)
        return {};
    return {static_cast<float>(ink->left), static_cast<float>(ink->right)};
}

double textAscentMm(const std::string& family, double pts)
{
    return rawFont(family).ascent() * pts * kMillimetresPerPoint / kReferencePixels;
}

// ---- what every printer keeps

float PrinterState::textWidth(const std::string& text)
{
    // The stretch narrows the width: at 80 % a 50 mm text measures 40.
    return static_cast<float>(textWidthMm(family_, points_, text) * stretch_ / 100.0);
}

float PrinterState::textAscent()
{
    return static_cast<float>(textAscentMm(family_, points_));
}

Printer::Ink PrinterState::textInk(const std::string& text)
{
    const Ink ink = textInkMm(family_, points_, text);
    // Only the horizontal edges are stretched; the ascent is not.
    return {ink.left * stretch_ / 100.0f, ink.right * stretch_ / 100.0f};
}

// ---- the recorder

PrintRecorder::PrintRecorder(std::function<void(std::string)> sink) : sink_(std::move(sink)) {}

void PrintRecorder::begin()
{
    // Several drawing calls share one begin; clearing the font makes each job's first text name
    // its font again.
    if (open_)
        return;
    open_ = true;
    lastFont_.clear();
    sink_("job begin");
}

void PrintRecorder::printText(float x, float y, const std::string& text)
{
    if (text.empty())
        return;
    // Checked before begin, so a missing typeface leaves no "job begin" line behind.
    rawFont(family_); // a typeface that is not installed fails before the job begins
    begin();
    std::string font = family_ + " " + points(points_);
    if (font != lastFont_) {
        lastFont_ = font;
        sink_("font " + font);
    }
    // Written before every text not at 100 %, not only when it changes.
    if (stretch_ != 100)
        sink_("stretch " + std::to_string(stretch_));
    sink_("text " + mm(x) + " " + mm(y) + " " + text);
}

void PrintRecorder::line(float x1, float y1, float x2, float y2)
{
    begin();
    sink_("line " + mm(x1) + " " + mm(y1) + " " + mm(x2) + " " + mm(y2) + " " +
          std::to_string(dots_));
}

void PrintRecorder::picture(const std::string& name, float x, float y, float w, float h)
{
    // An unknown picture throws before the job begins.
    pictureNamed(name);
    begin();
    sink_("picture " + name + " " + mm(x) + " " + mm(y) + " " + mm(w) + " " + mm(h));
}

void PrintRecorder::endDocument()
{
    // Ending or aborting with no job open writes nothing.
    if (!open_)
        return;
    open_ = false;
    sink_("job end");
}

void PrintRecorder::abortDocument()
{
    if (!open_)
        return;
    open_ = false;
    sink_("job abort");
}

// ---- pages

void PagePrinter::printText(float x, float y, const std::string& text)
{
    keepText(x, y, text, false);
}

void PagePrinter::printDataText(float x, float y, const std::string& text)
{
    keepText(x, y, text, true);
}

void PagePrinter::keepText(float x, float y, const std::string& text, bool data)
{
    // An empty text is not kept, and its font is not checked.
    if (text.empty())
        return;
    // The typeface is checked at the call, so a missing one fails there rather than at delivery.
    rawFont(family_);
    items_.push_back({Item::Text, family_, points_, stretch_, dots_, x, y, 0, 0, text, data});
}

void PagePrinter::line(float x1, float y1, float x2, float y2)
{
    // A line keeps the current dots; a picture keeps its width and height in x2 and y2.
    items_.push_back({Item::Line, family_, points_, stretch_, dots_, x1, y1, x2, y2, {}});
}

void PagePrinter::picture(const std::string& name, float x, float y, float w, float h)
{
    pictureNamed(name);
    items_.push_back({Item::Picture, family_, points_, stretch_, dots_, x, y, w, h, name});
}

void PagePrinter::endDocument()
{
    // A page with nothing drawn delivers nothing.
    if (items_.empty())
        return;
    std::vector<Item> job;
    // The items are taken out before delivery, so a page whose delivery throws is dropped and the
    // next drawing begins a fresh job.
    job.swap(items_);
    deliver(job);
}

void PdfPrinter::deliver(const std::vector<Item>& items)
{
    // The page has no margins, but what lies off the paper is lost all the
    // same.
    if (auto misfit = printableAreaFailure(items, {}, "PDF"))
        throw *misfit;
    if (!folderExists(folder_)) {
        FileResult r = createFolder(folder_);
        if (!r)
            throw PrintError("フォルダ「" + folder_.string() + "」を作れません。" + r.description);
    }
    const std::time_t t = host().now();
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The sequence orders the jobs of one second whatever their titles: it
    // follows the highest one already in the folder.
    const std::string prefix = std::string(stamp) + "-";
    for (const std::string& name : folderEntries(folder_)) {
        // Only files of this same second count.
        if (name.rfind(prefix, 0) != 0)
            continue;
        std::size_t digits = 0;
        while (prefix.size() + digits < name.size() &&
               std::isdigit(static_cast<unsigned char>(name[prefix.size() + digits])))
            ++digits;
        // At most eight digits, so stoi cannot overflow; with "…-3 title.pdf" and "…-12.pdf"
        // present, the next file is number 13. The sequence also carries over from earlier jobs
        // and never goes down.
        if (digits > 0 && digits < 9)
            sequence_ = std::max(sequence_, std::stoi(name.substr(prefix.size(), digits)));
    }
    const std::string title = jobTitle().empty() ? std::string() : " " + jobTitle();
    fs::path file;
    std::error_code unknown;
    // Steps past any name already taken; with an error code, exists reports false on failure,
    // which ends the loop with unknown set.
    do
        file = folder_ / (prefix + std::to_string(++sequence_) + title + ".pdf");
    while (fs::exists(file, unknown));
    // A folder that can be listed but not entered cannot be written in
    // either, and is told as such.
    if (unknown)
        throw PrintError("「" + file.string() + "」に書けません。" +
                         errorDescription(unknown.value()));

    // The PDF file keeps the whole sheet from its corner, with no margins.
    const QByteArray bytes = pdfPage(items, jobTitle(), PrintableMargins{});
    // Once the file is there nothing may fail before it is noted: a file
    // written is a sheet printed, and the action names it.
    written_.reserve(written_.size() + 1);
    FileResult r = writeWhole(file, std::string(bytes.constData(), bytes.size()));
    if (!r)
        throw PrintError("「" + file.string() + "」に書けません。" + r.description);
    written_.push_back(std::move(file));
}

SystemPrinter::SystemPrinter(std::string name, std::shared_ptr<CupsSession> session)
    : name_(std::move(name)), session_(std::move(session))
{
    // A printer given no session opens its own.
    if (!session_)
        session_ = std::make_shared<CupsSession>();
}

SystemPrinter::~SystemPrinter() = default;

void SystemPrinter::deliver(const std::vector<Item>& items)
{
    // An unnamed job is sent under the program's name.
    const std::string title = jobTitle().empty() ? std::string("ラクモア") : jobTitle();
    // The margins come from the session for this printer; the page is checked against them before
    // any PDF is built, so a misfit sends nothing.
    const PrintableMargins margins = session_->page(name_);
    if (auto misfit = printableAreaFailure(items, margins, name_))
        throw *misfit;
    const QByteArray pdf = pdfPage(items, title, margins);
    session_->submitPdf(name_, title,
                        std::string(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

fs::path pdfFolder()
{
    return driveC() / "年末調整印刷";
}

std::unique_ptr<Printer> openDefaultPrinter(const std::string& title)
{
    Host& h = host();
    PrinterChoice choice = h.choosePrinter();
    // A failure to choose is shown as it is; an empty name means no printer, and a default that
    // has gone is named.
    if (!choice.failure.empty()) {
        h.messageBox("印刷できませんでした。\n" + choice.failure, title, Buttons::OK,
                     Icon::Exclamation);
        return nullptr;
    }
    if (choice.name.empty()) {
        // The default the clerk chose, gone since, is named: he knows it.
        const std::string missing =
            choice.missing.empty() ? "プリンタ" : "プリンタ「" + choice.missing + "」";
        h.messageBox(missing + "がありません。「プリンタ変更」でプリンタを選んでください。", title,
                     Buttons::OK, Icon::Critical);
        return nullptr;
    }
    // A recorder from the host replaces the system printer; a PDF choice also writes its files
    // alongside the record.
    if (auto record = h.printRecorder()) {
        auto recorder = std::make_unique<PrintRecorder>(std::move(record));
        if (choice.name != "PDF")
            return recorder;
        return std::make_unique<TeePrinter>(std::move(recorder),
                                            std::make_unique<PdfPrinter>(pdfFolder()));
    }
    if (choice.name == "PDF")
        return std::make_unique<PdfPrinter>(pdfFolder());
    return std::make_unique<SystemPrinter>(choice.name, std::move(choice.session));
}

namespace
{
// The path as a clerk finds it in a file manager: absolute, without "." or
// "..", whatever drive C was given as.
std::string fullPath(const fs::path& p)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(p, ec);
    // If the path cannot be made absolute it is shown as given, still normalized.
    return (ec ? p : absolute).lexically_normal().string();
}
} // namespace

std::string pdfFilesMessage(const std::vector<fs::path>& files, PrintScope scope)
{
    if (files.empty())
        return {};
    // One sheet names its file, the last written; more name how many and the folder of the first.
    if (scope == PrintScope::OneSheet)
        return "PDF ファイルを次の場所に保存しました。\n" + fullPath(files.back());
    return "PDF ファイル " + std::to_string(files.size()) + " 件を次のフォルダに保存しました。\n" +
           fullPath(files.front().parent_path());
}

void tellPdfFiles(const Printer& printer, const std::string& title, PrintScope scope)
{
    // The files are there whatever fails now: memory that runs out on the
    // way to the box is asked once more, with what the first try held freed.
    for (int tries = 2;; --tries) {
        try {
            const std::string message = pdfFilesMessage(printer.writtenFiles(), scope);
            if (!message.empty())
                host().messageBox(message, title, Buttons::OK, Icon::Information);
            return;
        } catch (const std::bad_alloc&) {
            if (tries == 1)
                throw;
        }
    }
}

} // namespace platform
