// The program's dealings with CUPS through libcups: whether a server is set
// up at all, the exchanges of one print action (each on a worker thread,
// against the action's deadline), the lookups of the queues and their paper,
// a job handed over in one request, and lpoptions for the user's default
// queue.
//
// A failure is told as it is: "does not answer" only when nothing came back
// (the connection refused or broken before a response was read, the
// deadline, HTTP's or IPP's service unavailable); any other refusal in the
// server's own words, a request for a password as such when the server
// offers a way to give one; and a job whose document went out whole before
// the server fell silent, or that the server took with its document cut
// short, as one that may still print.

#include "platform/cups.h"

#include "platform/heldwait.h"
#include "platform/jobhandoff.h"
#include "platform/printer.h"

#include <QProcess>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cups/cups.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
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

// The value of a CUPS settings file's (client.conf, lpoptions) first line
// "KEY value", or empty.
std::string valueOf(const fs::path& file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, value;
        words >> first >> value;
        if (!value.empty() && strcasecmp(first.c_str(), key) == 0)
            return value;
    }
    return {};
}

bool setsKey(const fs::path& file, const char* key)
{
    return !valueOf(file, key).empty();
}

fs::path serverRoot()
{
    const char* root = std::getenv("CUPS_SERVERROOT");
    return root && *root ? root : "/etc/cups";
}

// The value of a variable that names a queue, or empty.
std::string queueVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string userDefaultQueue()
{
    if (std::string dest = queueVariable("LPDEST"); !dest.empty())
        return dest;
    if (std::string printer = queueVariable("PRINTER"); !printer.empty() && printer != "lp")
        return printer;
    std::string named;
    if (const char* home = std::getenv("HOME"); home && *home)
        named = valueOf(fs::path(home) / ".cups" / "lpoptions", "Default");
    if (named.empty())
        named = valueOf(serverRoot() / "lpoptions", "Default");
    // "Default queue/instance" names an instance of the queue.
    return named.substr(0, named.find('/'));
}

namespace
{

bool serverConfigured()
{
    const char* env = std::getenv("CUPS_SERVER");
    if (env && *env)
        return true;
    if (setsKey(serverRoot() / "client.conf", "ServerName"))
        return true;
    const char* home = std::getenv("HOME");
    if (home && *home && setsKey(fs::path(home) / ".cups" / "client.conf", "ServerName"))
        return true;
    // A printer chosen as the default ("プリンタ変更" writes it as lpoptions
    // -d does) is a printer the clerk expects his sheets on: while its
    // server is down they must not go to the PDF folder instead.
    if (!userDefaultQueue().empty())
        return true;
    // The local scheduler keeps its queues, and the default that lpadmin -d
    // or the desktop's printer settings chose, in printers.conf: with the
    // scheduler stopped its socket is gone, but not the clerk's printer.
    // The file is the scheduler's own, unreadable to users; that it is
    // there is enough.
    std::error_code ec;
    if (fs::exists(serverRoot() / "printers.conf", ec))
        return true;
    struct stat st {
    };
    return stat(kLocalSocket, &st) == 0 && S_ISSOCK(st.st_mode);
}

// The HTTP statuses that libcups has a name for (httpStatus); every other
// one it calls "Unknown", in the desktop's language.
bool libcupsNames(int status)
{
    static constexpr int kNamed[] = {100, 101, 200, 201, 202, 204, 301, 302, 303, 304, 400,
                                     401, 403, 404, 413, 414, 417, 426, 500, 501, 503, 505};
    return std::find(std::begin(kNamed), std::end(kNamed), status) != std::end(kNamed);
}

} // namespace

std::string httpStatusWords(int status)
{
    if (libcupsNames(status))
        return httpStatus(static_cast<http_status_t>(status));
    return "HTTP " + std::to_string(status);
}

namespace
{

std::string lastCupsError()
{
    const char* text = cupsLastErrorString();
    return text && *text ? std::string("（") + text + "）" : std::string();
}

// Whether a WWW-Authenticate field offers a way to give a password (Basic,
// Digest, or Negotiate, which asks for one when there is no ticket). Each
// challenge opens with its scheme's name; its parameters (name=value, the
// value perhaps quoted) follow.
bool offersPassword(const char* field)
{
    const std::string f = field ? field : "";
    std::size_t i = 0;
    auto skipQuoted = [&] {
        for (++i; i < f.size() && f[i] != '"'; ++i)
            if (f[i] == '\\')
                ++i;
        ++i;
    };
    while (i < f.size()) {
        const unsigned char c = static_cast<unsigned char>(f[i]);
        if (c == '"') {
            skipQuoted();
            continue;
        }
        if (std::isspace(c) || c == ',') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < f.size() && !std::isspace(static_cast<unsigned char>(f[i])) && f[i] != ',' &&
               f[i] != '=')
            ++i;
        const std::string word = f.substr(start, i - start);
        std::size_t next = i;
        while (next < f.size() && f[next] == ' ')
            ++next;
        if (next < f.size() && f[next] == '=') {
            // A parameter: its value is no scheme, whatever it reads.
            for (i = next + 1; i < f.size() && f[i] == ' '; ++i) {
            }
            if (i < f.size() && f[i] == '"')
                skipQuoted();
            continue;
        }
        for (const char* scheme : {"Basic", "Digest", "Negotiate"})
            if (strcasecmp(word.c_str(), scheme) == 0)
                return true;
    }
    return false;
}

// Thrown inside an exchange when the server did not answer: it refused or
// broke the connection before a response was read, kept silent past the
// deadline, or said it cannot serve now. Also when the window has given up.
struct NoAnswer {
};

// One exchange as both threads see it. The worker may outlive the wait when
// the server keeps silent or its name takes long to look up; it then only
// finishes on its own, and sends nothing more.
struct Exchange {
    Clock::time_point deadline;
    JobHandOff handOff;
    std::atomic<bool> timedOut{false};
    std::atomic<bool> finished{false};
    std::exception_ptr error;
    bool silent = false;
};

// A request on its way as the deadline passes may still go out whole and be
// answered: the window waits this much longer for it.
constexpr milliseconds kLastWriteGrace{200};
// Once the window stops waiting, a write under way ends within a wait of
// libcups (kPollSeconds): this long tells whether it went out whole.
constexpr milliseconds kLastWriteEnds{150};

// libcups asks this each time a wait of kPollSeconds passes without a byte.
int keepWaiting(http_t*, void* data)
{
    auto* x = static_cast<Exchange*>(data);
    const Clock::time_point now = Clock::now();
    if (!x->handOff.stopped() && (now < x->deadline || (x->handOff.state() != Delivery::None &&
                                                        now < x->deadline + kLastWriteGrace)))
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
        if (Clock::now() >= x.deadline)
            throw NoAnswer{};
        // The server's name is looked up on its own first: a lookup that
        // outlasts the deadline (a name server that does not answer) ends
        // with no connection, once the window has stopped waiting.
        const std::string host = cupsServer();
        const int port = ippPort();
        std::unique_ptr<http_addrlist_t, void (*)(http_addrlist_t*)> addresses(
            httpAddrGetList(host.c_str(), AF_UNSPEC, std::to_string(port).c_str()),
            httpAddrFreeList);
        const auto left = std::chrono::duration_cast<milliseconds>(x.deadline - Clock::now());
        if (!addresses || x.handOff.stopped() || left.count() <= 0)
            throw NoAnswer{};
        http_ = httpConnect2(host.c_str(), port, addresses.get(), AF_UNSPEC, cupsEncryption(), 1,
                             static_cast<int>(left.count()), nullptr);
        if (!http_)
            throw NoAnswer{};
        httpSetTimeout(http_, kPollSeconds, keepWaiting, &x_);
    }
    ~Link() { httpClose(http_); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    http_t* get() const { return http_; }
    JobHandOff& handOff() const { return x_.handOff; }

    // The server sent a response's status line for the last request: it
    // answered, whatever it said.
    bool responseRead() const { return httpGetStatus(http_) >= HTTP_STATUS_OK; }

    // After a call that failed: throws NoAnswer when the server gave no
    // answer (kept silent, the connection broke before a response came, or
    // it said the service is unavailable). libcups tells a broken
    // connection by the same status as a server's internal error, and every
    // HTTP error it has no name for as IPP's service unavailable, so the
    // connection's HTTP status decides. Returns when the server refused.
    void throwIfNoAnswer() const
    {
        const http_status_t http = httpGetStatus(http_);
        if (x_.timedOut || !responseRead() || http == HTTP_STATUS_SERVICE_UNAVAILABLE ||
            (http == HTTP_STATUS_OK && cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE))
            throw NoAnswer{};
    }

    // The server refused with a request for a password that it offers a
    // way to give.
    bool asksPassword() const
    {
        const http_status_t http = httpGetStatus(http_);
        const ipp_status_t ipp = cupsLastError();
        const bool unauthorized = http == HTTP_STATUS_UNAUTHORIZED ||
                                  http == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED ||
                                  ipp == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
                                  ipp == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
        return unauthorized && offersPassword(httpGetField(http_, HTTP_FIELD_WWW_AUTHENTICATE));
    }

    // The server's refusal in the warning's words: that it asks for a
    // password, or `what` with what it answered: the HTTP status of a
    // refusal by HTTP, else the status message of IPP's.
    std::string refusal(const std::string& what) const
    {
        if (asksPassword())
            return serverAsksPassword();
        const http_status_t http = httpGetStatus(http_);
        if (http >= HTTP_STATUS_MULTIPLE_CHOICES && http < HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED)
            return what + "（" + httpStatusWords(http) + "）";
        return what + lastCupsError();
    }

    // libcups holds an authorization for the next request: after the server
    // asked for one, it authenticated on its own (by the peer's credentials
    // on the local socket, or the scheduler's certificate).
    bool authorized() const
    {
        const char* auth = httpGetAuthString(http_);
        return cupsLastError() == IPP_STATUS_ERROR_NOT_AUTHENTICATED && auth && *auth;
    }

    // After a request's writes failed: the answer the server sent before it
    // closed the connection, as cupsGetResponse would give it (the IPP
    // response of a status 200); nullptr when there is none, or the status
    // of a refusal stays for refusal().
    ipp_t* earlyResponse() const
    {
        if (x_.timedOut)
            return nullptr;
        http_status_t status;
        do
            status = httpUpdate(http_);
        while (status == HTTP_STATUS_CONTINUE);
        if (status != HTTP_STATUS_OK)
            return nullptr;
        ipp_t* response = ippNew();
        ipp_state_t state;
        while ((state = ippRead(http_, response)) != IPP_STATE_DATA)
            if (state == IPP_STATE_ERROR) {
                ippDelete(response);
                return nullptr;
            }
        return response;
    }

  private:
    Exchange& x_;
    http_t* http_ = nullptr;
};

using IppOwner = std::unique_ptr<ipp_t, void (*)(ipp_t*)>;

IppOwner owned(ipp_t* ipp)
{
    return IppOwner(ipp, ippDelete);
}

// The IPP status of the server's answer to a request. No response is the
// server's silence (NoAnswer) or its refusal, told as `refused` with what it
// answered; IPP's "service unavailable" is silence too.
ipp_status_t answerStatus(const Link& link, ipp_t* response, const std::string& refused)
{
    if (!response) {
        link.throwIfNoAnswer();
        throw PrintError(link.refusal(refused));
    }
    const ipp_status_t status = ippGetStatusCode(response);
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        throw NoAnswer{};
    return status;
}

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

std::string jobTakenCutShort(const std::string& queue)
{
    return "プリンタ「" + queue +
           "」は印刷を引き受けましたが、用紙のデータを最後まで送れませんでした。"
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

namespace
{

struct Queues {
    CupsAnswer answer;
    QueueInfoPtr defaultInfo;
};

// libcups tells every lookup of a queue that found nothing as "not found",
// whatever the server answered: the queue's own answer on the action's
// connection says whether it is gone or the server refused.
std::string whyNoQueue(const Link& link, const std::string& queue)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  wanted);
    const std::string refused = "プリンタ「" + queue + "」を問い合わせられません。";
    const IppOwner response = owned(cupsDoRequest(link.get(), request, "/"));
    if (!response) {
        link.throwIfNoAnswer();
        return link.refusal(refused);
    }
    const ipp_status_t status = ippGetStatusCode(response.get());
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        throw NoAnswer{};
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return queueMissing(queue);
    // Answered now, after the lookups before it were refused: the server's
    // words are gone with them.
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return refused;
    return link.refusal(refused);
}

QueueInfoPtr askQueue(const Link& link, const std::string& queue)
{
    auto info = std::make_shared<CupsSession::QueueInfo>();
    // A lookup the server refuses, libcups asks again on a connection of its
    // own, through the server's default and its list of queues: when that
    // finds the queue, the sheet prints.
    cups_dest_t* dest = cupsGetNamedDest(link.get(), queue.c_str(), nullptr);
    if (!dest) {
        link.throwIfNoAnswer();
        info->page = whyNoQueue(link, queue);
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

// The server's own default queue; empty when it names none ("not found").
std::string serverDefault(const Link& link)
{
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    static const char* const wanted[] = {"printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  wanted);
    const std::string refused = "印刷サーバー（CUPS）が通常使うプリンタの問い合わせを断りました。";
    const IppOwner response = owned(cupsDoRequest(link.get(), request, "/"));
    const ipp_status_t status = answerStatus(link, response.get(), refused);
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return {};
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw PrintError(link.refusal(refused));
    ipp_attribute_t* name = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
    return name ? ippGetString(name, 0, nullptr) : std::string();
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
    const IppOwner response = owned(cupsDoRequest(link.get(), request, "/"));
    // A server without a queue answers "not found".
    const ipp_status_t status = answerStatus(link, response.get(), refused);
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND)
        throw PrintError(link.refusal(refused));
    for (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME))
        out.answer.queues.emplace_back(ippGetString(a, 0, nullptr));
    out.answer.answered = true;
    // Only a print asks which queue is the default (and its page).
    if (!withDefaultPage)
        return out;
    // The default as lp would take it: the queue the user named (LPDEST,
    // PRINTER, lpoptions), which the list of queues says is there or gone;
    // else the server's own.
    const auto& q = out.answer.queues;
    out.answer.defaultQueue = userDefaultQueue();
    if (out.answer.defaultQueue.empty())
        out.answer.defaultQueue = serverDefault(link);
    if (!out.answer.defaultQueue.empty() &&
        std::find(q.begin(), q.end(), out.answer.defaultQueue) != q.end())
        out.defaultInfo = askQueue(link, out.answer.defaultQueue);
    return out;
}

std::string statusMessage(ipp_t* response)
{
    if (ipp_attribute_t* m = ippFindAttribute(response, "status-message", IPP_TAG_TEXT))
        return ippGetString(m, 0, nullptr);
    return ippErrorString(ippGetStatusCode(response));
}

void printJob(const Link& link, const std::string& queue, const std::string& knownUri,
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

    const IppOwner request = owned(ippNewRequest(IPP_OP_PRINT_JOB));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 title.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_PDF);
    // A4 landscape at full size: a filter must neither turn the page nor fit
    // it to the printable area, which would move every position.
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", kA4, 0, &options);
    count = cupsAddOption("orientation-requested", "4", count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    cupsEncodeOptions2(request.get(), count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);

    JobHandOff& handOff = link.handOff();
    IppOwner response = owned(nullptr);
    bool whole = false;
    for (bool again = false;; again = true) {
        // Nothing goes out once the window has stopped waiting for it.
        if (!handOff.startSending())
            throw NoAnswer{};
        // The request and its document go in one request: a job the server
        // creates always has its whole document, and one cut short creates
        // none.
        http_status_t status = cupsSendRequest(link.get(), request.get(), resource,
                                               ippLength(request.get()) + pdf.size());
        constexpr std::size_t kChunk = 64 * 1024;
        for (std::size_t at = 0; status == HTTP_STATUS_CONTINUE && at < pdf.size(); at += kChunk)
            status = cupsWriteRequestData(link.get(), pdf.data() + at,
                                          std::min(kChunk, pdf.size() - at));
        // The last bytes may still wait in libcups's buffer: once they are
        // out, the server holds the whole job whether or not it answers.
        whole = status == HTTP_STATUS_CONTINUE && httpFlushWrite(link.get()) >= 0 &&
                httpGetPending(link.get()) == 0;
        handOff.reached(whole ? Delivery::Whole : Delivery::Cut);
        if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK)
            response.reset(cupsGetResponse(link.get(), resource));
        else if (status == HTTP_STATUS_ERROR)
            // A server may answer before the document is in (refusing one
            // too large for it, or taking it) and close the connection, so
            // that the writes fail: its answer is there to read all the same.
            response.reset(link.earlyResponse());
        if (response || link.responseRead())
            handOff.reached(Delivery::Answered);
        // The server asked who sends the job, after the document was in, and
        // libcups could say so itself (as lp does on the local socket): the
        // job goes once more, with that authorization.
        if (!response && !again && link.authorized()) {
            handOff.reached(Delivery::None);
            continue;
        }
        break;
    }
    const std::string refused = "プリンタ「" + queue + "」が印刷を引き受けませんでした。";
    if (answerStatus(link, response.get(), refused) > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw PrintError(refused + "（" + statusMessage(response.get()) + "）");
    // The server took the job (with its id, or an OK without one); taken
    // while its document did not go out whole, the sheet may print cut off
    // or not at all.
    if (!whole)
        throw JobMayPrint(jobTakenCutShort(queue));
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
