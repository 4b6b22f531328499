#include "platform/cupsrequests.h"

#include "platform/cupsconfig.h"
#include "platform/cupswords.h"

#include <algorithm>
#include <cstdio>

namespace platform::cups
{

namespace
{

constexpr const char* kA4 = "iso_a4_210x297mm";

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
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return queueMissing(queue);
    // Answered now, after the lookups before it were refused: the server's
    // words are gone with them.
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return refused;
    return link.refusal(refused);
}

} // namespace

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

namespace
{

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

} // namespace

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

namespace
{

std::string statusMessage(ipp_t* response)
{
    const ipp_status_t status = ippGetStatusCode(response);
    ipp_attribute_t* m = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
    const char* text = m ? ippGetString(m, 0, nullptr) : nullptr;
    return ippRefusalWords(status, text ? text : ippErrorString(status));
}

} // namespace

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
        // Once the document's last byte is out of libcups's buffer, libcups
        // waits for the answer: the server holds the whole job whether or
        // not it answers, and whether or not the write that ended it also
        // read the first line of an answer that was there by then, as it is
        // when a loaded machine runs the worker late. (A refusal read
        // meanwhile moves libcups on; it is told as a refusal all the same.)
        whole = httpGetState(link.get()) == HTTP_STATE_POST_SEND && httpGetPending(link.get()) == 0;
        handOff.reached(whole ? Delivery::Whole : Delivery::Cut);
        if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK)
            response.reset(cupsGetResponse(link.get(), resource));
        else if (status == HTTP_STATUS_ERROR)
            // A server may answer before the document is in (refusing one
            // too large for it, or taking it) and close the connection, so
            // that the writes fail: its answer is there to read all the same.
            response.reset(link.earlyResponse());
        if (response || link.answered())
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
    // An answer that is no IPP response (a web page) does not say whether
    // the queue took the job, which the server may hold whole.
    if (!response)
        if (const std::string foreign = link.foreignAnswer(); !foreign.empty())
            throw JobMayPrint(jobAnswerNotIpp(queue, foreign));
    const std::string refused = "プリンタ「" + queue + "」が印刷を引き受けませんでした。";
    if (answerStatus(link, response.get(), refused) > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw PrintError(refused + "（" + statusMessage(response.get()) + "）");
    // The server took the job (with its id, or an OK without one); taken
    // while its document did not go out whole, the sheet may print cut off
    // or not at all.
    if (!whole)
        throw JobMayPrint(jobTakenCutShort(queue));
}

} // namespace platform::cups
