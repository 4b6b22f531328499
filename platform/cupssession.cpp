// A print action's session with the print server: each exchange runs on a
// worker thread of its own, against the action's deadline, while the window
// waits holding input; what the worker got is used, and what it may still
// do once the window stopped waiting is told as it is: a job whose document
// went out whole before the server fell silent, or that the server took with
// its document cut short, as one that may still print.

#include "platform/cupssession.h"

#include "platform/cupsconfig.h"
#include "platform/cupslink.h"
#include "platform/cupsrequests.h"
#include "platform/cupswords.h"
#include "platform/heldwait.h"

#include <QProcess>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace platform
{

using std::chrono::milliseconds;
using namespace cups;

static_assert(kServerPatience + kLastWriteGrace + kLastWriteEnds <= milliseconds{9000},
              "a print action's warning stands within 10 s of the press, a loaded machine's "
              "delays included");

void ignoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

CupsSession::CupsSession(milliseconds patience) : patience_(patience) {}
CupsSession::~CupsSession() = default;

std::chrono::steady_clock::time_point CupsSession::deadline()
{
    if (!deadline_)
        deadline_ = Clock::now() + patience_;
    return *deadline_;
}

template <class T, class Work> T CupsSession::exchange(Work work)
{
    if (lost_)
        throw PrinterLost(serverNotAnswering());
    struct State : Exchange {
        std::optional<T> value;
    };
    auto x = std::make_shared<State>();
    x->deadline = deadline();
    std::thread([x, work] {
        try {
            const Link link(*x);
            x->value.emplace(work(link));
        } catch (const NoAnswer&) {
            x->silent = true;
        } catch (...) {
            x->error = std::current_exception();
        }
        x->finished = true;
    }).detach();
    const auto done = [&] { return x->finished.load(); };
    bool finished = waitHoldingInput(done, x->deadline);
    // At the deadline a worker that has sent nothing is given up on, and
    // then sends nothing. One whose request is on its way may still get it
    // out whole and read the answer: a moment more, and what it got is used.
    if (!finished && !x->handOff.giveUpUnlessSending())
        finished = waitHoldingInput(done, x->deadline + kLastWriteGrace);
    if (!finished || x->silent) {
        lost_ = true;
        Delivery delivery = x->handOff.state();
        if (!finished) {
            // A worker still busy goes no further. A write of its document
            // under way ends soon: whole, or cut short.
            delivery = x->handOff.stop();
            if (delivery == Delivery::Sending) {
                waitHoldingInput([&] { return x->handOff.state() != Delivery::Sending; },
                                 Clock::now() + kLastWriteEnds);
                delivery = x->handOff.state();
            }
        }
        // A server that has the whole document (or may have) holds a job
        // that prints once it wakes: printed again, the sheet would come
        // out twice.
        const bool mayHave = delivery == Delivery::Sending || delivery == Delivery::Whole ||
                             (!finished && delivery == Delivery::Answered);
        if (mayHave)
            throw JobMayPrint(jobMayStillPrint());
        throw PrinterLost(serverNotAnswering());
    }
    if (x->error)
        std::rethrow_exception(x->error);
    return std::move(*x->value);
}

CupsAnswer CupsSession::askQueues(bool withDefaultPage)
{
    CupsAnswer none;
    none.configured = cupsServerConfigured();
    if (!none.configured)
        return none;
    try {
        Queues q = exchange<Queues>(
            [withDefaultPage](const Link& link) { return askServer(link, withDefaultPage); });
        if (q.defaultInfo)
            queues_[q.answer.defaultQueue] = q.defaultInfo;
        return q.answer;
    } catch (const PrintError& e) {
        none.failure = e.what();
        return none;
    }
}

PrintableMargins CupsSession::page(const std::string& queue)
{
    auto it = queues_.find(queue);
    if (it == queues_.end()) {
        QueueInfoPtr info =
            exchange<QueueInfoPtr>([queue](const Link& link) { return askQueue(link, queue); });
        it = queues_.emplace(queue, std::move(info)).first;
    }
    if (const auto* failure = std::get_if<std::string>(&it->second->page))
        throw PrintError(*failure);
    return std::get<PrintableMargins>(it->second->page);
}

void CupsSession::submitPdf(const std::string& queue, const std::string& title,
                            const std::string& pdf)
{
    auto it = queues_.find(queue);
    const std::string uri = it == queues_.end() ? std::string() : it->second->uri;
    // The lookups and the first sheet share the patience; every later sheet
    // (of a batch run) has its own.
    if (sheets_++ > 0)
        deadline_ = Clock::now() + patience_;
    exchange<bool>([queue, uri, title, pdf](const Link& link) {
        printJob(link, queue, uri, title, pdf);
        return true;
    });
}

void CupsSession::makeDefault(const std::string& queue)
{
    if (lost_)
        throw PrinterLost(serverNotAnswering());
    // lpoptions asks the server whether the queue exists before it writes
    // the user's choice; it runs without a shell, so a printer's name cannot
    // be read as a command, and is stopped when the server keeps silent.
    QProcess lpoptions;
    lpoptions.setProcessChannelMode(QProcess::MergedChannels);
    // Its libcups must not ask for a password on the program's terminal,
    // nor read one from standard input: it has neither.
    lpoptions.setStandardInputFile(QProcess::nullDevice());
    lpoptions.setChildProcessModifier([] { ::setsid(); });
    lpoptions.start(QStringLiteral("lpoptions"),
                    {QStringLiteral("-d"), QString::fromStdString(queue)});
    const bool finished =
        waitHoldingInput([&] { return lpoptions.state() == QProcess::NotRunning; }, deadline());
    if (!finished) {
        lpoptions.kill();
        lpoptions.waitForFinished(1000);
        lost_ = true;
        throw PrinterLost(serverNotAnswering());
    }
    if (lpoptions.error() == QProcess::FailedToStart)
        throw PrintError("lpoptions を起動できません。");
    if (lpoptions.exitStatus() != QProcess::NormalExit || lpoptions.exitCode() != 0)
        throw PrintError(lpoptions.readAll().trimmed().toStdString());
}

} // namespace platform
