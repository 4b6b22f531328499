#include "platform/cupslink.h"

#include "platform/cupswords.h"
#include "platform/printer.h"

#include <cctype>
#include <strings.h>

namespace platform::cups
{

namespace
{

using std::chrono::milliseconds;

// How often a wait inside libcups asks whether to go on waiting.
constexpr double kPollSeconds = 0.1;

// libcups asks this each time a wait of kPollSeconds passes without a byte.
int keepWaiting(http_t*, void* data)
{
    auto* x = static_cast<Exchange*>(data);
    if (goOnWaiting(x->handOff, x->deadline, Clock::now()))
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

std::string lastCupsError()
{
    const char* text = cupsLastErrorString();
    const std::string words = ippRefusalWords(cupsLastError(), text ? text : "");
    return words.empty() ? std::string() : "（" + words + "）";
}

} // namespace

bool goOnWaiting(const JobHandOff& handOff, Clock::time_point deadline, Clock::time_point now)
{
    return !handOff.stopped() && (now < deadline || (handOff.state() != Delivery::None &&
                                                     now < deadline + kLastWriteGrace));
}

Link::Link(Exchange& x) : x_(x)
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
        httpAddrGetList(host.c_str(), AF_UNSPEC, std::to_string(port).c_str()), httpAddrFreeList);
    const auto left = std::chrono::duration_cast<milliseconds>(x.deadline - Clock::now());
    if (!addresses || x.handOff.stopped() || left.count() <= 0)
        throw NoAnswer{};
    started_ = cupsEncryption();
    http_ = httpConnect2(host.c_str(), port, addresses.get(), AF_UNSPEC, started_, 1,
                         static_cast<int>(left.count()), nullptr);
    if (!http_)
        throw NoAnswer{};
    httpSetTimeout(http_, kPollSeconds, keepWaiting, &x_);
}

void Link::throwIfNoAnswer() const
{
    // libcups tells a broken connection by the same IPP status as a
    // server's internal error, and every HTTP error it has no name for as
    // IPP's service unavailable, so the IPP status cannot say whether the
    // server answered; the connection's HTTP status does. A status line the
    // server sent is its answer, "service unavailable" too, whether by HTTP
    // (503) or in an IPP response read whole, and so is one of 200 that
    // names something else than IPP. An IPP response that broke off after
    // its status line of 200 is none: libcups then sets the connection's
    // status to an error, and earlyResponse() notes its own.
    if (x_.timedOut || !answered())
        throw NoAnswer{};
}

bool Link::asksPassword() const
{
    const http_status_t http = httpGetStatus(http_);
    const ipp_status_t ipp = cupsLastError();
    const bool unauthorized = http == HTTP_STATUS_UNAUTHORIZED ||
                              http == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED ||
                              ipp == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
                              ipp == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
    return unauthorized && offersPassword(httpGetField(http_, HTTP_FIELD_WWW_AUTHENTICATE));
}

bool Link::upgradeFailed() const
{
    // libcups meets a server's "upgrade required" by connecting again with
    // encryption required; when that fails, it closes the connection, and
    // the server's status is gone with it. What stays is the encryption
    // that the answer made libcups require, which the connection did not
    // start with (with the Upgrade field that HTTP has every answer 426
    // carry, when the server sent one).
    return httpGetStatus(http_) == HTTP_STATUS_ERROR && !httpIsEncrypted(http_) &&
           httpGetEncryption(http_) == HTTP_ENCRYPTION_REQUIRED &&
           started_ != HTTP_ENCRYPTION_REQUIRED;
}

std::string Link::refusal(const std::string& what) const
{
    if (asksPassword())
        return serverAsksPassword();
    if (upgradeFailed())
        return what + "（" + httpStatusWords(HTTP_STATUS_UPGRADE_REQUIRED) + "）";
    const http_status_t http = httpGetStatus(http_);
    if (http >= HTTP_STATUS_MULTIPLE_CHOICES && http < HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED)
        return what + "（" + httpStatusWords(http) + "）";
    if (const std::string foreign = foreignAnswer(); !foreign.empty())
        return what + "（" + foreign + "）";
    return what + lastCupsError();
}

std::string Link::foreignAnswer() const
{
    // A refusal by HTTP is told by its status, whatever page came with it
    // (cupsd sends one in HTML).
    if (httpGetStatus(http_) >= HTTP_STATUS_MULTIPLE_CHOICES || upgradeFailed() || asksPassword())
        return {};
    // The connection's fields are the request's until a response's status
    // line clears them: the request names IPP, as CUPS's responses do; a
    // response that names nothing says nothing of what it is.
    const char* field = httpGetField(http_, HTTP_FIELD_CONTENT_TYPE);
    std::string type = field ? field : "";
    type = type.substr(0, type.find(';'));
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back())))
        type.pop_back();
    if (type.empty() || strcasecmp(type.c_str(), "application/ipp") == 0)
        return {};
    return type;
}

bool Link::authorized() const
{
    const char* auth = httpGetAuthString(http_);
    return cupsLastError() == IPP_STATUS_ERROR_NOT_AUTHENTICATED && auth && *auth;
}

ipp_t* Link::earlyResponse() const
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
            brokeOff_ = true;
            return nullptr;
        }
    return response;
}

ipp_status_t answerStatus(const Link& link, ipp_t* response, const std::string& refused)
{
    if (!response) {
        link.throwIfNoAnswer();
        throw PrintError(link.refusal(refused));
    }
    return ippGetStatusCode(response);
}

} // namespace platform::cups
