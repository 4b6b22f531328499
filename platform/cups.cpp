#include "platform/cups.h"

#include "platform/printer.h"

#include <algorithm>
#include <cstdlib>
#include <cups/cups.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Where libcups itself looks for the local server.
constexpr const char* kLocalSocket = "/run/cups/cups.sock";
// A server that has not taken the connection by then, or has stopped
// answering for this long, is taken as not answering.
constexpr int kConnectMs = 5000;
constexpr double kSilenceSeconds = 15;
constexpr const char* kA4 = "iso_a4_210x297mm";

// A CUPS settings file (client.conf, lpoptions) with a line "KEY value".
bool names(const fs::path& file, const char* key)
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
    if (names(serverRoot / "client.conf", "ServerName"))
        return true;
    const char* home = std::getenv("HOME");
    if (home && *home && names(fs::path(home) / ".cups" / "client.conf", "ServerName"))
        return true;
    // A printer chosen as the default ("プリンタ変更" writes it as lpoptions
    // -d does) is a printer the clerk expects his sheets on: while its
    // server is down they must not go to the PDF folder instead.
    for (const char* name : {"LPDEST", "PRINTER"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    if (names(serverRoot / "lpoptions", "Default") ||
        (home && *home && names(fs::path(home) / ".cups" / "lpoptions", "Default")))
        return true;
    struct stat st {};
    return stat(kLocalSocket, &st) == 0 && S_ISSOCK(st.st_mode);
}

struct CloseHttp {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseHttp>;

Connection connectToServer()
{
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 kConnectMs, nullptr));
    if (http)
        httpSetTimeout(http.get(), kSilenceSeconds, nullptr, nullptr);
    return http;
}

std::string noServer()
{
    return "印刷サーバー（CUPS）が応答しません。";
}

std::string lastCupsError()
{
    const char* text = cupsLastErrorString();
    return text && *text ? std::string("（") + text + "）" : std::string();
}

} // namespace

CupsAnswer askCups()
{
    CupsAnswer answer;
    answer.configured = serverConfigured();
    if (!answer.configured)
        return answer;
    Connection http = connectToServer();
    if (!http)
        return answer;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  wanted);
    ipp_t* response = cupsDoRequest(http.get(), request, "/");
    if (!response)
        return answer;
    // A server without a queue answers "not found".
    const ipp_status_t status = ippGetStatusCode(response);
    answer.answered =
        status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND;
    if (answer.answered) {
        for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
            answer.queues.emplace_back(ippGetString(a, 0, nullptr));
    }
    ippDelete(response);
    if (!answer.answered)
        return answer;
    // The default as lp would take it (LPDEST, PRINTER, lpoptions, then the
    // server's), and only when that queue exists.
    if (cups_dest_t* dest = cupsGetNamedDest(http.get(), nullptr, nullptr)) {
        answer.defaultQueue = dest->name;
        cupsFreeDests(1, dest);
    }
    return answer;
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

PageOrigin a4LandscapeOrigin(const std::string& queue)
{
    Connection http = connectToServer();
    if (!http)
        throw PrintError(noServer());
    cups_dest_t* dest = cupsGetNamedDest(http.get(), queue.c_str(), nullptr);
    if (!dest) {
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            throw PrintError("プリンタ「" + queue + "」がありません。");
        throw PrintError(noServer() + lastCupsError());
    }
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> own(
        dest, [](cups_dest_t* d) { cupsFreeDests(1, d); });
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && std::string(accepting) == "false")
        throw PrintError("プリンタ「" + queue + "」は印刷を受け付けていません。");

    cups_dinfo_t* info = cupsCopyDestInfo(http.get(), dest);
    if (!info)
        throw PrintError("プリンタ「" + queue + "」の用紙を問い合わせられません。" +
                         lastCupsError());
    cups_size_t size{};
    const int known = cupsGetDestMediaCount(http.get(), dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
    const bool a4 = known > 0 && cupsGetDestMediaByName(http.get(), dest, info, kA4,
                                                        CUPS_MEDIA_FLAGS_DEFAULT, &size);
    cupsFreeDestInfo(info);
    // A queue that names no paper at all (a raw queue) passes the page on as
    // it is.
    if (known <= 0)
        return {};
    if (!a4)
        throw PrintError("プリンタ「" + queue + "」は A4 の用紙に印刷できません。");
    // Landscape is the portrait page turned a quarter anticlockwise, so the
    // sheet's top-left lies at the paper's bottom-left corner: its left margin
    // is the paper's bottom one, its top margin the paper's left one.
    return {size.bottom / 100.0, size.left / 100.0};
}

int submitPdf(const std::string& queue, const std::string& title, const std::string& pdf)
{
    Connection http = connectToServer();
    if (!http)
        throw PrintError(noServer());
    // A4 landscape at full size: a filter must neither turn the page nor fit
    // it to the printable area, which would move every position.
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", kA4, 0, &options);
    count = cupsAddOption("orientation-requested", "4", count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    const int job = cupsCreateJob(http.get(), queue.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    const std::string refused = "プリンタ「" + queue + "」が印刷を引き受けませんでした。";
    if (job <= 0)
        throw PrintError(refused + lastCupsError());

    bool sent = cupsStartDocument(http.get(), queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF,
                                  1) == HTTP_STATUS_CONTINUE;
    if (sent) {
        sent = cupsWriteRequestData(http.get(), pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
        // The response is read even after a failed write, so that the server's
        // cause is the one reported.
        sent =
            cupsFinishDocument(http.get(), queue.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE && sent;
    }
    if (!sent) {
        const std::string cause = lastCupsError();
        cupsCancelJob2(http.get(), queue.c_str(), job, 0);
        throw PrintError(refused + cause);
    }
    return job;
}

} // namespace platform
