// The program's dealings with CUPS through libcups: whether a server is set
// up at all, the exchanges of one print action (each on a worker thread,
// against one deadline), the lookups of the queues and their paper, a job
// handed over in one request, and lpoptions for the user's default queue.
//
// A failure is told as it is: "does not answer" only when nothing came back
// (the connection refused or broken before a response was read, the
// deadline, service unavailable); any other refusal in the server's own
// words, a request for a password as such; and a job whose document went
// out whole before the server fell silent as one that may still print.

#include "platform/cups.h"

#include "platform/heldwait.h"
#include "platform/printer.h"

#include <QProcess>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cups/cups.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <variant>

namespace platform
{

namespace
{

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Where libcups itself looks for the local server.
constexpr const char* kLocalSocket = "/run/cups/cups.sock";
constexpr const char* kA4 = "iso_a4_210x297mm";
// How often a wait inside libcups asks whether to go on waiting.
constexpr double kPollSeconds = 0.1;
// A worker may finish its last write just as the deadline passes; this much
// longer tells whether the last byte went.
constexpr milliseconds kLastWriteGrace{200};

// Whether a CUPS settings file (client.conf, lpoptions) has a line
// "KEY value".
bool setsKey(const fs::path& file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, value;
        words >> first >> value;
        if (!value.empty() && strcasecmp(first.c_str(), key) == 0)
            return true;
    }
    return false;
}

bool serverConfigured()
{
    const char* env = std::getenv("CUPS_SERVER");
    if (env && *env)
        return true;
    const char* root = std::getenv("CUPS_SERVERROOT");
    const fs::path serverRoot(root && *root ? root : "/etc/cups");
    if (setsKey(serverRoot / "client.conf", "ServerName"))
        return true;
    const char* home = std::getenv("HOME");
    if (home && *home && setsKey(fs::path(home) / ".cups" / "client.conf", "ServerName"))
        return true;
    // A printer chosen as the default ("プリンタ変更" writes it as lpoptions
    // -d does) is a printer the clerk expects his sheets on: while its
    // server is down they must not go to the PDF folder instead.
    for (const char* name : {"LPDEST", "PRINTER"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    if (setsKey(serverRoot / "lpoptions", "Default") ||
        (home && *home && setsKey(fs::path(home) / ".cups" / "lpoptions", "Default")))
        return true;
    // The local scheduler keeps its queues, and the default that lpadmin -d
    // or the desktop's printer settings chose, in printers.conf: with the
    // scheduler stopped its socket is gone, but not the clerk's printer.
    // The file is the scheduler's own, unreadable to users; that it is
    // there is enough.
    std::error_code ec;
    if (fs::exists(serverRoot / "printers.conf", ec))
        return true;
    struct stat st {
    };
    return stat(kLocalSocket, &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string lastCupsError()
{
    const char* text = cupsLastErrorString();
    return text && *text ? std::string("（") + text + "）" : std::string();
}

// Thrown inside an exchange when the server did not answer: it refused or
// broke the connection before a response was read, kept silent past the
// deadline, or said it cannot serve now.
struct NoAnswer {
};

// How far a job's request has gone, for what a silence means: before the
// document went out whole the server has no job; after, it may print it
// once it wakes.
enum class Delivery { None, Sending, Whole, Cut, Answered };

// One exchange as both threads see it. The worker may outlive the wait when
// the server keeps silent; it then only finishes on its own.
struct Exchange {
    Clock::time_point deadline;
    std::atomic<bool> abandoned{false};
    std::atomic<bool> timedOut{false};
    std::atomic<bool> finished{false};
    std::atomic<Delivery> delivery{Delivery::None};
    std::exception_ptr error;
    bool silent = false;
};

// libcups asks this each time a wait of kPollSeconds passes without a byte.
int keepWaiting(http_t*, void* data)
{
    auto* x = static_cast<Exchange*>(data);
    if (!x->abandoned && Clock::now() < x->deadline)
        return 1;
    x->timedOut = true;
    return 0;
}

// libcups asks this for a password. Its own prompt would wait on the
// terminal the program was started from, in a worker nobody watches, and
// take what was typed there: the program never gives a password, and the
// warning says the server asked for one.
const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

// A connection of the worker to the server, closed when the exchange ends.
class Link
{
  public:
    explicit Link(Exchange& x) : x_(x)
    {
        // The callback is the thread's own: a new thread has libcups's prompt.
        cupsSetPasswordCB2(noPassword, nullptr);
        const auto left = std::chrono::duration_cast<milliseconds>(x.deadline - Clock::now());
        if (left.count() <= 0)
            throw NoAnswer{};
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             static_cast<int>(left.count()), nullptr);
        if (!http_)
            throw NoAnswer{};
        httpSetTimeout(http_, kPollSeconds, keepWaiting, &x_);
    }
    ~Link() { httpClose(http_); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    http_t* get() const { return http_; }

    // The server sent a response's status line for the last request: it
    // answered, whatever it said.
    bool responseRead() const { return httpGetStatus(http_) >= HTTP_STATUS_OK; }

    // After a call that failed: throws NoAnswer when the server gave no
    // answer (kept silent, the connection broke before a response came, or
    // it said the service is unavailable). libcups tells a broken
    // connection by the same status as a server's internal error, so the
    // connection decides. Returns when the server refused.
    void throwIfNoAnswer() const
    {
        if (x_.timedOut || !responseRead() ||
            httpGetStatus(http_) == HTTP_STATUS_SERVICE_UNAVAILABLE ||
            cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
            throw NoAnswer{};
    }

    // The server's refusal in the warning's words: that it asks for a
    // password, or `what` with what CUPS answered.
    std::string refusal(const std::string& what) const
    {
        const http_status_t http = httpGetStatus(http_);
        const ipp_status_t ipp = cupsLastError();
        if (http == HTTP_STATUS_UNAUTHORIZED || http == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED ||
            ipp == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
            ipp == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED)
            return serverAsksPassword();
        return what + lastCupsError();
    }

    void delivered(Delivery d) const { x_.delivery = d; }

    // After a request's writes failed: the status of an answer the server
    // sent before it closed the connection, or HTTP_STATUS_ERROR.
    http_status_t earlyAnswer() const
    {
        if (x_.timedOut)
            return HTTP_STATUS_ERROR;
        http_status_t status;
        do
            status = httpUpdate(http_);
        while (status == HTTP_STATUS_CONTINUE);
        return status;
    }

  private:
    Exchange& x_;
    http_t* http_ = nullptr;
};

std::string queueMissing(const std::string& queue)
{
    return "プリンタ「" + queue + "」がありません。";
}

} // namespace

std::string serverNotAnswering()
{
    return "印刷サーバー（CUPS）が応答しません。";
}

std::string jobMayStillPrint()
{
    return serverNotAnswering() +
           "\n送った用紙は、サーバーが応答を再開すると印刷されることがあります。"
           "\nもう一度印刷する前に、プリンタを確かめてください。";
}

std::string serverAsksPassword()
{
    return "印刷サーバー（CUPS）がパスワードを求めています。";
}

void ignoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

// What a queue answered about itself, kept for the session.
struct CupsSession::QueueInfo {
    std::variant<PrintableMargins, std::string> page; // or why the queue cannot print
    std::string uri;                                  // where its jobs are sent
};

namespace
{

using QueueInfoPtr = std::shared_ptr<const CupsSession::QueueInfo>;

QueueInfoPtr askQueue(const Link& link, const std::string& queue);

} // namespace

CupsSession::CupsSession(milliseconds patience) : patience_(patience) {}
CupsSession::~CupsSession() = default;

template <class T, class Work> T CupsSession::exchange(Work work)
{
    if (lost_)
        throw PrinterLost(serverNotAnswering());
    struct State : Exchange {
        std::optional<T> value;
    };
    const Clock::time_point start = Clock::now();
    auto x = std::make_shared<State>();
    x->deadline = start + patience_;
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
    const bool finished = waitHoldingInput([&] { return x->finished.load(); }, x->deadline);
    if (!finished || x->silent) {
        // The worker may be at its last write as the deadline passes: a
        // moment more tells whether the document went out whole.
        if (!finished)
            waitHoldingInput([&] { return x->delivery.load() != Delivery::Sending; },
                             Clock::now() + kLastWriteGrace);
        x->abandoned = true;
        lost_ = true;
        // A server that has the whole document (or may have) holds a job
        // that prints once it wakes: printed again, the sheet would come
        // out twice.
        const Delivery delivery = x->delivery;
        if (delivery == Delivery::Whole || delivery == Delivery::Sending)
            throw JobMayPrint(jobMayStillPrint());
        throw PrinterLost(serverNotAnswering());
    }
    if (x->error)
        std::rethrow_exception(x->error);
    return std::move(*x->value);
}

namespace
{

struct Queues {
    CupsAnswer answer;
    QueueInfoPtr defaultInfo;
};

QueueInfoPtr askQueue(const Link& link, const std::string& queue)
{
    auto info = std::make_shared<CupsSession::QueueInfo>();
    cups_dest_t* dest = cupsGetNamedDest(link.get(), queue.c_str(), nullptr);
    if (!dest) {
        link.throwIfNoAnswer();
        info->page = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                         ? queueMissing(queue)
                         : link.refusal("プリンタ「" + queue + "」を問い合わせられません。");
        return info;
    }
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> own(
        dest, [](cups_dest_t* d) { cupsFreeDests(1, d); });
    if (const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
        info->uri = uri;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && std::string(accepting) == "false") {
        info->page = "プリンタ「" + queue + "」は印刷を受け付けていません。";
        return info;
    }
    cups_dinfo_t* dinfo = cupsCopyDestInfo(link.get(), dest);
    if (!dinfo) {
        link.throwIfNoAnswer();
        info->page = link.refusal("プリンタ「" + queue + "」の用紙を問い合わせられません。");
        return info;
    }
    cups_size_t size{};
    const int known = cupsGetDestMediaCount(link.get(), dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT);
    const bool a4 = known > 0 && cupsGetDestMediaByName(link.get(), dest, dinfo, kA4,
                                                        CUPS_MEDIA_FLAGS_DEFAULT, &size);
    cupsFreeDestInfo(dinfo);
    if (known <= 0) {
        // A queue that names no paper at all (a raw queue) passes the page
        // on as it is.
        info->page = PrintableMargins{};
    } else if (!a4) {
        info->page = "プリンタ「" + queue + "」は A4 の用紙に印刷できません。";
    } else {
        // Landscape is the portrait page turned a quarter anticlockwise, so
        // the sheet's top-left lies at the paper's bottom-left corner: the
        // sheet's left margin is the paper's bottom one, its top the paper's
        // left, its right the paper's top and its bottom the paper's right.
        info->page = PrintableMargins{size.bottom / 100.0, size.left / 100.0, size.top / 100.0,
                                      size.right / 100.0};
    }
    return info;
}

Queues askServer(const Link& link, bool withDefaultPage)
{
    Queues out;
    out.answer.configured = true;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  wanted);
    const std::string refused = "印刷サーバー（CUPS）がプリンタの問い合わせを断りました。";
    ipp_t* response = cupsDoRequest(link.get(), request, "/");
    if (!response) {
        link.throwIfNoAnswer();
        throw PrintError(link.refusal(refused));
    }
    // A server without a queue answers "not found".
    const ipp_status_t status = ippGetStatusCode(response);
    const bool listed =
        status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND;
    if (listed) {
        for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
            out.answer.queues.emplace_back(ippGetString(a, 0, nullptr));
    }
    ippDelete(response);
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        throw NoAnswer{};
    if (!listed)
        throw PrintError(link.refusal(refused));
    out.answer.answered = true;
    // The default as lp would take it (LPDEST, PRINTER, lpoptions, then the
    // server's), and only when that queue exists.
    if (cups_dest_t* dest = cupsGetNamedDest(link.get(), nullptr, nullptr)) {
        out.answer.defaultQueue = dest->name;
        cupsFreeDests(1, dest);
    } else {
        link.throwIfNoAnswer();
    }
    const auto& q = out.answer.queues;
    if (withDefaultPage && !out.answer.defaultQueue.empty() &&
        std::find(q.begin(), q.end(), out.answer.defaultQueue) != q.end())
        out.defaultInfo = askQueue(link, out.answer.defaultQueue);
    return out;
}

int printJob(const Link& link, const std::string& queue, const std::string& knownUri,
             const std::string& title, const std::string& pdf)
{
    char uri[HTTP_MAX_URI];
    if (!knownUri.empty())
        std::snprintf(uri, sizeof uri, "%s", knownUri.c_str());
    else
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", queue.c_str());
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        std::snprintf(resource, sizeof resource, "/printers/%s", queue.c_str());

    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_PDF);
    // A4 landscape at full size: a filter must neither turn the page nor fit
    // it to the printable area, which would move every position.
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", kA4, 0, &options);
    count = cupsAddOption("orientation-requested", "4", count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);

    // The request and its document go in one request: a job the server
    // creates always has its whole document, and one cut short creates none.
    link.delivered(Delivery::Sending);
    http_status_t status =
        cupsSendRequest(link.get(), request, resource, ippLength(request) + pdf.size());
    constexpr std::size_t kChunk = 64 * 1024;
    for (std::size_t at = 0; status == HTTP_STATUS_CONTINUE && at < pdf.size(); at += kChunk)
        status =
            cupsWriteRequestData(link.get(), pdf.data() + at, std::min(kChunk, pdf.size() - at));
    // The last bytes may still wait in libcups's buffer: once they are out,
    // the server holds the whole job whether or not it answers.
    const bool whole = status == HTTP_STATUS_CONTINUE && httpFlushWrite(link.get()) >= 0 &&
                       httpGetPending(link.get()) == 0;
    link.delivered(whole ? Delivery::Whole : Delivery::Cut);
    const std::string refused = "プリンタ「" + queue + "」が印刷を引き受けませんでした。";
    // A server may refuse a request before its document is in (one too
    // large for it) and close the connection, so that the writes fail: its
    // answer is there to read all the same.
    if (status == HTTP_STATUS_ERROR) {
        const http_status_t early = link.earlyAnswer();
        if (early >= HTTP_STATUS_BAD_REQUEST) {
            ippDelete(request);
            link.delivered(Delivery::Answered);
            if (early == HTTP_STATUS_SERVICE_UNAVAILABLE)
                throw NoAnswer{};
            throw PrintError(early == HTTP_STATUS_UNAUTHORIZED
                                 ? serverAsksPassword()
                                 : refused + "（" + httpStatus(early) + "）");
        }
    }
    ipp_t* response = nullptr;
    if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK)
        response = cupsGetResponse(link.get(), resource);
    ippDelete(request);
    if (response || link.responseRead())
        link.delivered(Delivery::Answered);
    if (!response) {
        link.throwIfNoAnswer();
        throw PrintError(link.refusal(refused));
    }
    int job = 0;
    if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
        job = ippGetInteger(id, 0);
    const ipp_status_t answer = ippGetStatusCode(response);
    ippDelete(response);
    if (answer == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        throw NoAnswer{};
    if (answer > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0)
        throw PrintError(link.refusal(refused));
    return job;
}

} // namespace

CupsAnswer CupsSession::askQueues(bool withDefaultPage)
{
    CupsAnswer none;
    none.configured = serverConfigured();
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

int CupsSession::submitPdf(const std::string& queue, const std::string& title,
                           const std::string& pdf)
{
    auto it = queues_.find(queue);
    const std::string uri = it == queues_.end() ? std::string() : it->second->uri;
    return exchange<int>([queue, uri, title, pdf](const Link& link) {
        return printJob(link, queue, uri, title, pdf);
    });
}

void CupsSession::makeDefault(const std::string& queue)
{
    if (lost_)
        throw PrinterLost(serverNotAnswering());
    // lpoptions asks the server whether the queue exists before it writes
    // the user's choice; it runs without a shell, so a printer's name cannot
    // be read as a command, and is stopped when the server keeps silent.
    const Clock::time_point start = Clock::now();
    QProcess lpoptions;
    lpoptions.setProcessChannelMode(QProcess::MergedChannels);
    // Its libcups must not ask for a password on the program's terminal,
    // nor read one from standard input: it has neither.
    lpoptions.setStandardInputFile(QProcess::nullDevice());
    lpoptions.setChildProcessModifier([] { ::setsid(); });
    lpoptions.start(QStringLiteral("lpoptions"),
                    {QStringLiteral("-d"), QString::fromStdString(queue)});
    const bool finished = waitHoldingInput(
        [&] { return lpoptions.state() == QProcess::NotRunning; }, start + patience_);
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

std::string defaultPrinterFrom(const CupsAnswer& answer, bool pdfChosen)
{
    if (pdfChosen || !answer.configured)
        return "PDF";
    if (!answer.answered)
        return {};
    if (answer.queues.empty())
        return "PDF";
    const auto& q = answer.queues;
    if (!answer.defaultQueue.empty() &&
        std::find(q.begin(), q.end(), answer.defaultQueue) != q.end())
        return answer.defaultQueue;
    return {};
}

std::vector<std::string> offeredPrinters(const std::vector<std::string>& queues)
{
    std::vector<std::string> out;
    for (const std::string& q : queues)
        if (q != "PDF")
            out.push_back(q);
    out.push_back("PDF");
    return out;
}

} // namespace platform
