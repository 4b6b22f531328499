#pragma once
// One exchange of a print action with the server, as the session's worker
// thread and the waiting window both see it, and the worker's connection to
// the server for it. Used by the session's own files (and their tests) only.
//
// A failure is told as it is: "does not answer" only when nothing came back
// (the connection refused or broken before a response was read, an IPP
// response that broke off, the deadline); a status the server sent,
// "service unavailable" included, is a refusal told in the server's own
// words, a request for a password as such when the server offers a way to
// give one, and an answer of 200 that is no IPP response (a web page) a
// refusal that names what it was.

#include "platform/heldwait.h"
#include "platform/jobhandoff.h"

#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <exception>
#include <memory>
#include <string>

namespace platform::cups
{

// Thrown inside an exchange when the server did not answer: it refused or
// broke the connection before a response was read, or kept silent past the
// deadline. Also when the window has given up.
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
inline constexpr std::chrono::milliseconds kLastWriteGrace{200};
// Once the window stops waiting, a write under way ends within a wait of
// libcups (kPollSeconds): this long tells whether it went out whole.
inline constexpr std::chrono::milliseconds kLastWriteEnds{150};

// Whether a wait of the worker's on the server goes on at `now`: until the
// deadline, and a moment (kLastWriteGrace) past it while its request is on
// its way or waits for its answer; never once the window has stopped
// waiting.
bool goOnWaiting(const JobHandOff& handOff, Clock::time_point deadline, Clock::time_point now);

// A connection of the worker to the server, closed when the exchange ends.
class Link
{
  public:
    // Throws NoAnswer when no connection is made before the deadline, or the
    // window has given up meanwhile.
    explicit Link(Exchange& x);
    ~Link() { httpClose(http_); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    http_t* get() const { return http_; }
    JobHandOff& handOff() const { return x_.handOff; }

    // The server answered the last request, whatever it said: it sent a
    // response's status line, or asked for an encrypted connection that
    // libcups then could not set up, or sent something else than IPP; an
    // IPP response that broke off is no answer.
    bool answered() const
    {
        return !foreignAnswer().empty() || (!brokeOff_ && (responseRead() || upgradeFailed()));
    }

    // What the server sent with a status of 200 in place of an IPP
    // response, by the type its Content-Type field names ("text/html" for
    // a web page), after a response libcups could not read as IPP; empty
    // when it named IPP, or no response came, or the server refused.
    std::string foreignAnswer() const;

    // After a call that failed: throws NoAnswer when the server gave no
    // answer (kept silent, or the connection broke before a response came
    // whole). Returns when the server refused.
    void throwIfNoAnswer() const;

    // The server refused with a request for a password that it offers a
    // way to give.
    bool asksPassword() const;

    // The server's refusal in the warning's words: that it asks for a
    // password, or `what` with what it answered: the HTTP status of a
    // refusal by HTTP, the type of an answer that is no IPP, else the
    // status message of IPP's.
    std::string refusal(const std::string& what) const;

    // libcups holds an authorization for the next request: after the server
    // asked for one, it authenticated on its own (by the peer's credentials
    // on the local socket, or the scheduler's certificate).
    bool authorized() const;

    // After a request's writes failed: the answer the server sent before it
    // closed the connection, as cupsGetResponse would give it (the IPP
    // response of a status 200); nullptr when there is none, or the status
    // of a refusal stays for refusal(), or the IPP response broke off.
    ipp_t* earlyResponse() const;

  private:
    // A response's status line is the connection's status.
    bool responseRead() const { return httpGetStatus(http_) >= HTTP_STATUS_OK; }
    // The server answered "upgrade required" (HTTP 426), with or without
    // the Upgrade field, and libcups's upgrade of the connection to TLS
    // failed: libcups has closed the connection, and the server's status is
    // gone with it.
    bool upgradeFailed() const;

    Exchange& x_;
    http_t* http_ = nullptr;
    // The encryption the connection was made with.
    http_encryption_t started_ = HTTP_ENCRYPTION_IF_REQUESTED;
    // The IPP response that earlyResponse() read after a status of 200 broke
    // off: libcups leaves the connection's status at 200 then.
    mutable bool brokeOff_ = false;
};

using IppOwner = std::unique_ptr<ipp_t, void (*)(ipp_t*)>;

inline IppOwner owned(ipp_t* ipp)
{
    return IppOwner(ipp, ippDelete);
}

// The IPP status of the server's answer to a request. No response is the
// server's silence (NoAnswer) or its refusal, told as `refused` with what it
// answered.
ipp_status_t answerStatus(const Link& link, ipp_t* response, const std::string& refused);

} // namespace platform::cups
