#include "platform/cupswords.h"

#include <algorithm>
#include <cups/cups.h>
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

} // namespace

std::string httpStatusWords(int status)
{
    if (libcupsNames(status))
        return httpStatus(static_cast<http_status_t>(status));
    return "HTTP " + std::to_string(status);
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

std::string serverAsksPassword()
{
    return "印刷サーバー（CUPS）がパスワードを求めています。";
}

std::string queueMissing(const std::string& queue)
{
    return "プリンタ「" + queue + "」がありません。";
}

} // namespace platform
