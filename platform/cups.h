#pragma once
// The CUPS server as the program needs it: which queues it has and which is
// the default, where an A4 landscape page lies on a queue's paper, and
// handing a queue one job. The asking is thin; which printer the sheets go
// to is decided by a plain function of what CUPS answered.

#include <string>
#include <vector>

namespace platform {

// What CUPS answered when asked for its queues.
struct CupsAnswer {
    // A server is set up: CUPS_SERVER, a ServerName in the system's or the
    // user's client.conf, a default printer the user named (LPDEST, PRINTER,
    // lpoptions), or the local server's socket. Only then is it asked.
    bool configured = false;
    // The server answered.
    bool answered = false;
    // Its queues, by name.
    std::vector<std::string> queues;
    // The default queue that the user or the server names, when it exists;
    // empty when none is named or the one named is gone.
    std::string defaultQueue;
};

// Asks the server, waiting a few seconds at most for one that does not answer.
CupsAnswer askCups();

// The printer the sheets go to unless the operator chose "PDF": "PDF" when
// there is no CUPS to print to (none set up, or a server without queues);
// the default queue when it exists; otherwise nothing, which is the "no
// printer" message, never a PDF file the clerk did not ask for.
std::string defaultPrinterFrom(const CupsAnswer& answer, bool pdfChosen);

// Where the sheet's origin lies on a queue's A4 landscape page: the top-left
// of the printable area, in mm from the paper's corner.
struct PageOrigin {
    double leftMm = 0, topMm = 0;
};

// Asks the queue before a job: it must exist, accept jobs and print on A4.
// Throws PrintError saying why not.
PageOrigin a4LandscapeOrigin(const std::string& queue);

// Hands the queue one PDF document as a job titled `title`, A4 landscape at
// full size; returns the job's id. Throws PrintError when CUPS does not take
// the job.
int submitPdf(const std::string& queue, const std::string& title, const std::string& pdf);

} // namespace platform
