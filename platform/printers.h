#pragma once
// The printers behind platform::Printer: the recorder that tests and the
// driver read, the "PDF" printer that writes one file per job, and the
// CUPS printers. All of them measure text by one rule, the design metrics
// of the installed IPA font, so a right-aligned amount ends where the
// recorder says it does on paper too.

#include "platform/printer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace platform
{

class CupsSession;

// The advance of each character of the text (one per UTF-16 unit that maps
// to a glyph) and their sum, in mm, for a typeface by the sheets' name, at
// the natural width.
std::vector<double> textAdvancesMm(const std::string& family, double points,
                                   const std::string& text);
double textWidthMm(const std::string& family, double points, const std::string& text);
// The span of the text's ink from its start, natural width, in mm.
Printer::Ink textInkMm(const std::string& family, double points, const std::string& text);
// The box of the text's ink, natural width, in mm: across from its start,
// up (negative) and down from its baseline; nothing for a text of blanks.
struct TextInkBox {
    double left = 0, right = 0, top = 0, bottom = 0;
};
std::optional<TextInkBox> textInkBoxMm(const std::string& family, double points,
                                       const std::string& text);
// The distance from a text's top to its baseline, in mm.
double textAscentMm(const std::string& family, double points);

// What every drawing printer keeps between its operations (the typeface,
// size, stretch and line width in force) and its measures of a text in
// them: the printers below all measure by this one rule.
class PrinterState : public Printer
{
  public:
    void setFontName(const std::string& family) override { family_ = family; }
    void setFontSize(float points) override { points_ = points; }
    void setStretch(int percent) override { stretch_ = percent; }
    void setLineWidth(int dots) override { dots_ = dots; }
    float textWidth(const std::string& text) override;
    float textAscent() override;
    Ink textInk(const std::string& text) override;

  protected:
    std::string family_ = "MS 明朝";
    float points_ = 9;
    int stretch_ = 100;
    int dots_ = 1;
};

// Writes every job as lines: "job begin", "font FAMILY SIZE" before the
// first text in a new font, "stretch PERCENT" before each narrowed text,
// "text X Y TEXT", "line X1 Y1 X2 Y2 WIDTH", "picture NAME X Y W H",
// "job end" or "job abort".
class PrintRecorder : public PrinterState
{
  public:
    explicit PrintRecorder(std::function<void(std::string)> sink);
    void setJobTitle(const std::string&) override {}
    void printText(float x, float y, const std::string& text) override;
    void line(float x1, float y1, float x2, float y2) override;
    void picture(const std::string& name, float x, float y, float width, float height) override;
    void endDocument() override;
    void abortDocument() override;

  private:
    void begin();
    std::function<void(std::string)> sink_;
    bool open_ = false;
    std::string lastFont_;
};

// Keeps a job's drawing until it ends, then lays it on a page: an aborted
// job never reaches the device.
class PagePrinter : public PrinterState
{
  public:
    void setJobTitle(const std::string& title) override { title_ = title; }
    void printText(float x, float y, const std::string& text) override;
    void printDataText(float x, float y, const std::string& text) override;
    void line(float x1, float y1, float x2, float y2) override;
    void picture(const std::string& name, float x, float y, float width, float height) override;
    void endDocument() override;
    void abortDocument() override { items_.clear(); }

    struct Item {
        enum Kind { Text, Line, Picture } kind;
        std::string family;
        float points;
        int stretch; // percent of the glyphs' natural width
        int dots;
        float x1, y1, x2, y2; // a picture's rectangle is x1, y1, width x2, height y2
        std::string text;     // the text, or the picture's name
        bool data = false;    // a text the sheet fills in, not the form's
    };

  protected:
    // Puts one job's page on the device; throws PrintError when it cannot.
    virtual void deliver(const std::vector<Item>& items) = 0;
    // The title of the job being delivered.
    const std::string& jobTitle() const { return title_; }

  private:
    void keepText(float x, float y, const std::string& text, bool data);
    std::vector<Item> items_;
    std::string title_;
};

// The "PDF" printer: each job a one-page A4 landscape PDF with its fonts
// embedded, in the folder, named by date, time and a sequence number, then
// the job's title ("20070115-100000-1 源泉徴収票 12-1.pdf"), which also
// titles the document.
class PdfPrinter : public PagePrinter
{
  public:
    explicit PdfPrinter(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::vector<std::filesystem::path> writtenFiles() const override { return written_; }

  protected:
    void deliver(const std::vector<Item>& items) override;

  private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> written_;
    int sequence_ = 0;
};

// A CUPS printer by name. The queue is asked once (it must exist, take jobs
// and print on A4); each job is drawn as one A4 landscape PDF page whose
// origin is the top-left of the queue's printable area and handed to CUPS,
// which must take it; otherwise the job fails with a PrintError.
// Everything goes through the print action's session with the server (a
// session of its own when none is given).
class SystemPrinter : public PagePrinter
{
  public:
    explicit SystemPrinter(std::string name, std::shared_ptr<CupsSession> session = nullptr);
    ~SystemPrinter() override;

  protected:
    void deliver(const std::vector<Item>& items) override;

  private:
    std::string name_;
    std::shared_ptr<CupsSession> session_;
};

// Both printers get every operation: the driver records its jobs and also
// writes them as PDF files when "PDF" is the chosen printer.
class TeePrinter : public Printer
{
  public:
    TeePrinter(std::unique_ptr<Printer> first, std::unique_ptr<Printer> second)
        : a_(std::move(first)), b_(std::move(second))
    {
    }
    void setJobTitle(const std::string& t) override { a_->setJobTitle(t), b_->setJobTitle(t); }
    void setFontName(const std::string& f) override { a_->setFontName(f), b_->setFontName(f); }
    void setFontSize(float p) override { a_->setFontSize(p), b_->setFontSize(p); }
    void setStretch(int s) override { a_->setStretch(s), b_->setStretch(s); }
    void printText(float x, float y, const std::string& t) override
    {
        a_->printText(x, y, t), b_->printText(x, y, t);
    }
    void printDataText(float x, float y, const std::string& t) override
    {
        a_->printDataText(x, y, t), b_->printDataText(x, y, t);
    }
    float textWidth(const std::string& t) override { return a_->textWidth(t); }
    float textAscent() override { return a_->textAscent(); }
    Ink textInk(const std::string& t) override { return a_->textInk(t); }
    void setLineWidth(int d) override { a_->setLineWidth(d), b_->setLineWidth(d); }
    void line(float x1, float y1, float x2, float y2) override
    {
        a_->line(x1, y1, x2, y2), b_->line(x1, y1, x2, y2);
    }
    void picture(const std::string& n, float x, float y, float w, float h) override
    {
        a_->picture(n, x, y, w, h), b_->picture(n, x, y, w, h);
    }
    // The second printer ends first, so a job it fails to deliver is recorded
    // as aborted rather than ended.
    void endDocument() override { b_->endDocument(), a_->endDocument(); }
    void abortDocument() override { b_->abortDocument(), a_->abortDocument(); }
    std::vector<std::filesystem::path> writtenFiles() const override
    {
        auto files = a_->writtenFiles();
        for (auto& f : b_->writtenFiles())
            files.push_back(std::move(f));
        return files;
    }

  private:
    std::unique_ptr<Printer> a_;
    std::unique_ptr<Printer> b_;
};

// Lays one job's items on a page whose device has `dpi` dots per inch and
// its origin where the sheet's positions start: what the PDF and the system
// printers put on paper (tests look at it too).
void paintPage(QPainter& painter, double dpi, const std::vector<PagePrinter::Item>& items);

// The folder the "PDF" printer writes into: 年末調整印刷 on drive C.
std::filesystem::path pdfFolder();

// The printer of one print action, as the host chooses it: none is an error
// message titled `title`, a server that does not answer the warning of a
// failed job; nullptr then. A scripted host's jobs are recorded (and also
// written as PDF files when "PDF" is the chosen printer).
std::unique_ptr<Printer> openDefaultPrinter(const std::string& title);

// What printed the PDF files: one sheet's action, or a batch run.
enum class PrintScope { OneSheet, BatchRun };
// What a print action tells of the PDF files it wrote: one sheet's file by
// its full path; a batch run the folder's full path and how many files went
// there. Empty when it wrote none.
std::string pdfFilesMessage(const std::vector<std::filesystem::path>& files, PrintScope scope);
// Shows that as an information box titled by the action's caption; a
// printer that wrote no file shows nothing.
void tellPdfFiles(const Printer& printer, const std::string& title, PrintScope scope);

} // namespace platform
