#pragma once
// The printer as the sheets see it: one A4 landscape page per job, positions
// in millimetres from the top-left of the sheet (x right, y down), a typeface
// by the name the sheets use ("MS 明朝"), sizes in points, line widths in
// printer dots. Plain C++ so that sheet layouts are plain functions over it;
// the real printer, the PDF printer and the recorder live in platform/.
//
// There is no start of a job: the first drawing operation after an end (or
// an abort) begins the next job. Measuring draws nothing.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform
{

// A failure of a print operation; its text says the cause in the words the
// warning shows.
struct PrintError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The printer can take no more jobs in this print action: its print server
// does not answer. A batch run stops at it.
struct PrinterLost : PrintError {
    using PrintError::PrintError;
};

// The print server fell silent after the job's whole document had gone out
// to it (or just as it went): the sheet may still print once the server
// answers again, so the clerk must look before he prints it again.
struct JobMayPrint : PrinterLost {
    using PrinterLost::PrinterLost;
};

// A printer's margins on the A4 landscape sheet, in mm, each as seen on
// the landscape sheet (a queue names them on the portrait page). The
// printable area is 297 − left − right wide and 210 − top − bottom high,
// and the sheet's positions start at its top-left corner.
struct PrintableMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A printer dot is a dot of a 300 dpi printer.
inline constexpr double kMillimetresPerDot = 25.4 / 300.0;

class Printer
{
  public:
    virtual ~Printer() = default;
    // Names the next job, as a clerk finds it among files or on a print
    // queue ("源泉徴収票 12-1"); empty leaves it unnamed.
    virtual void setJobTitle(const std::string& title) = 0;
    virtual void setFontName(const std::string& family) = 0;
    virtual void setFontSize(float points) = 0;
    // The width of the glyphs, in percent of their natural width (100): a
    // text too long for its cell is printed narrower in the same typeface.
    // Kept, like the font size, until the next setting.
    virtual void setStretch(int percent) = 0;
    // The text's top-left corner at (x, y); an empty text draws nothing.
    virtual void printText(float x, float y, const std::string& text) = 0;
    // The same for a text that the sheet fills in (a name, an amount), as
    // against the form's own captions and marks: a printer that cannot put
    // all of it on paper refuses the sheet rather than lose a hair of it.
    virtual void printDataText(float x, float y, const std::string& text) { printText(x, y, text); }
    // The width of the text in the current typeface, size and stretch, in mm.
    virtual float textWidth(const std::string& text) = 0;
    // The distance from a text's top to its baseline in the current
    // typeface and size, in mm.
    virtual float textAscent() = 0;
    // Where the text's glyphs put ink, from its start, in the current
    // typeface, size and stretch, in mm: blanks and the glyphs' side
    // bearings take room but leave the paper white. {0, 0} for no ink.
    struct Ink {
        float left = 0, right = 0;
    };
    virtual Ink textInk(const std::string& text) = 0;
    virtual void setLineWidth(int dots) = 0;
    virtual void line(float x1, float y1, float x2, float y2) = 0;
    // The form picture NAME (see formpictures.h) scaled into a rectangle; an
    // unknown name is a PrintError.
    virtual void picture(const std::string& name, float x, float y, float width, float height) = 0;
    // Releases the job's page to the printer.
    virtual void endDocument() = 0;
    // Discards what the open job has drawn; nothing reaches the printer.
    virtual void abortDocument() = 0;
    // The files its jobs went into, oldest first, for a printer that writes
    // each job as a file (the PDF printer): the print action names them.
    virtual std::vector<std::filesystem::path> writtenFiles() const { return {}; }
};

} // namespace platform
