#include "platform/cupswords.h"

#include <algorithm>
#include <cups/cups.h>
#include <cups/language.h>
#include <iterator>

namespace platform
{

namespace
{

// The HTTP statuses that libcups has a name for (httpStatus); every other
// one it calls "Unknown", in the desktop's language.
bool libcupsNames(int status)
{
    static constexpr int kNamed[] = {100, 101, 200, 201, 202, 204, 301, 302, 303, 304, 400,
                                     401, 403, 404, 413, 414, 417, 426, 500, 501, 503, 505};
    return std::find(std::begin(kNamed), std::end(kNamed), status) != std::end(kNamed);
}

// The statuses a server (or a proxy in front of it) refuses a request with
// that libcups has no name for, named as libcups names the others.
struct OwnName {
    int status;
    const char* english;
    const char* japanese;
};
constexpr OwnName kOwnNames[] = {
    {405, "Method Not Allowed", "許可されていないメソッド"},
    {502, "Bad Gateway", "不正なゲートウェイ"},
    {504, "Gateway Timeout", "ゲートウェイのタイムアウト"},
};

// Whether libcups speaks Japanese on this thread: it takes its language
// from the environment, as its own names follow it.
bool libcupsSpeaksJapanese()
{
    const cups_lang_t* lang = cupsLangDefault();
    return lang && std::string(lang->language).starts_with("ja");
}

} // namespace

std::string httpStatusWords(int status)
{
    if (libcupsNames(status))
        return httpStatus(static_cast<http_status_t>(status));
    for (const OwnName& n : kOwnNames)
        if (n.status == status)
            return libcupsSpeaksJapanese() ? n.japanese : n.english;
    return "HTTP " + std::to_string(status);
}

std::string ippRefusalWords(int status, const std::string& message)
{
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE &&
        (message.empty() || message == ippErrorString(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)))
        return httpStatusWords(HTTP_STATUS_SERVICE_UNAVAILABLE);
    return message;
}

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

std::string jobAnswerNotIpp(const std::string& queue, const std::string& type)
{
    return "プリンタ「" + queue + "」が印刷を引き受けたかどうか、印刷サーバー（CUPS）の応答（" +
           type +
           "）からは分かりません。"
           "\nもう一度印刷する前に、プリンタを確かめてください。";
}

std::string serverAsksPassword()
{
    return "印刷サーバー（CUPS）がパスワードを求めています。";
}

std::string queueMissing(const std::string& queue)
{
    return "プリンタ「" + queue + "」がありません。";
}

} // namespace platform
