#pragma once
// Everything one print action (a sheet, a batch run, "設  定") asks of the
// print server goes through one CupsSession: each exchange runs off the GUI
// thread while the windows repaint. The lookups and the first sheet share
// one kServerPatience; each later sheet of a batch run has one of its own.
// The first exchange the server does not answer ends the session, and every
// later exchange of the action fails at once. A worker the window has given
// up on sends nothing.

#include "platform/printer.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// A print action ends within 10 s of the press, its warning shown, for a
// server that never answers: the server is given 8.5 s of them (the first
// sheet is drawn within them), then the grace of a last write
// (kLastWriteGrace, kLastWriteEnds), and the second left is for what a
// loaded machine adds: the press reaching the first exchange, the window
// waking late at the deadline, the warning shown (up to 0.45 s beside busy
// loops at a load of 45 on 8 cores).
inline constexpr std::chrono::milliseconds kServerPatience{8500};

// What CUPS answered when asked for its queues.
struct CupsAnswer {
    // A server is set up (cupsServerConfigured); only then is it asked.
    bool configured = false;
    // The server answered with its queues.
    bool answered = false;
    // Its queues, by name.
    std::vector<std::string> queues;
    // The default queue: the one the user named (LPDEST, PRINTER,
    // lpoptions), which may be gone, or else the server's own; empty when
    // none is named. Asked only for a print.
    std::string defaultQueue;
    // Why a server set up gave no queues, in the warning's words: it does not
    // answer, or what it answered when it refused.
    std::string failure;
};

// A worker left behind by a silent print server may write to a connection
// that the server has closed by then: that write must fail, not end the
// program. Called once at start-up, before any thread is started.
void ignoreBrokenPipes();

class CupsSession
{
  public:
    // `patience`: how long the session waits for a server that does not
    // answer; shorter in tests that are not about the patience itself.
    explicit CupsSession(std::chrono::milliseconds patience = kServerPatience);
    ~CupsSession();
    CupsSession(const CupsSession&) = delete;
    CupsSession& operator=(const CupsSession&) = delete;

    // The server's queues. With `withDefaultPage`, for the print that
    // follows, also the default queue and its page, in the same exchange. A
    // server that does not answer or refuses (the lookup of the default
    // queue included) leaves `answered` false and says why in `failure`; one
    // that does not answer also leaves the session lost.
    CupsAnswer askQueues(bool withDefaultPage);
    // The margins of the queue's A4 paper around the landscape sheet, asked
    // once a session: the queue must exist, accept jobs and print on A4.
    // Throws PrintError saying why not, PrinterLost when the server does not
    // answer.
    PrintableMargins page(const std::string& queue);
    // Hands the queue one PDF document as a job titled `title`, A4 landscape
    // at full size, in one request: the queue holds the job only with its
    // whole document. Returns when CUPS took the job; throws PrintError when
    // it does not take it, PrinterLost when the server does not answer
    // before the document went out whole, JobMayPrint when it falls silent
    // after, or takes the job while the document did not go out whole. An
    // answer that comes just after the deadline, while the document is
    // still going out, is used.
    void submitPdf(const std::string& queue, const std::string& title, const std::string& pdf);
    // Makes the queue the user's default, as "lpoptions -d" does; throws
    // PrintError when it cannot, PrinterLost when the server does not answer.
    void makeDefault(const std::string& queue);
    // The server has not answered: nothing more is asked of it.
    bool lost() const { return lost_; }

    // What a queue answered about itself, kept for the session.
    struct QueueInfo;

  private:
    // Runs one exchange off the GUI thread; it waits until the deadline, and
    // a server that does not answer it loses the session.
    template <class T, class Work> T exchange(Work work);
    // When the current exchange gives up: the patience from the session's
    // first exchange, or from the start of the sheet being sent.
    std::chrono::steady_clock::time_point deadline();

    std::chrono::milliseconds patience_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    int sheets_ = 0;
    bool lost_ = false;
    std::map<std::string, std::shared_ptr<const QueueInfo>> queues_;
};

} // namespace platform
