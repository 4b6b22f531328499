#pragma once
// The requests a print action's session makes of the server, each on the
// worker's connection: the queues and the default one, what a queue answers
// about itself (its address, whether it takes jobs, its A4 paper), and a
// job. Used by the session's own files only.

#include "platform/cupslink.h"
#include "platform/cupssession.h"

#include <memory>
#include <string>
#include <variant>

namespace platform
{

// What a queue answered about itself, kept for the session.
struct CupsSession::QueueInfo {
    std::variant<PrintableMargins, std::string> page; // or why the queue cannot print
    std::string uri;                                  // where its jobs are sent
};

namespace cups
{

using QueueInfoPtr = std::shared_ptr<const CupsSession::QueueInfo>;

struct Queues {
    CupsAnswer answer;
    QueueInfoPtr defaultInfo;
};

// The server's queues; with `withDefaultPage`, also the default queue as lp
// would take it and what that queue answers about itself.
Queues askServer(const Link& link, bool withDefaultPage);

// What the queue answers about itself, or why it cannot print.
QueueInfoPtr askQueue(const Link& link, const std::string& queue);

// Hands the queue one PDF document as a job, in one request, sent to the
// address the queue gave (`knownUri`) or else to its name on the server.
// Throws PrintError when the server refuses it, NoAnswer when it does not
// answer, JobMayPrint when it took the job while the document did not go
// out whole, or answered with something else than IPP.
void printJob(const Link& link, const std::string& queue, const std::string& knownUri,
              const std::string& title, const std::string& pdf);

} // namespace cups

} // namespace platform
