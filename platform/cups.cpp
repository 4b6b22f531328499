/*
 * Picks the printer the sheets go to from what CUPS answered, and lists the printers offered for
 * choice, always ending with the program's own "PDF".
 */
#include "platform/cups.h"

#include <algorithm>

namespace platform
{

std::string defaultPrinterFrom(const CupsAnswer& answer, bool pdfChosen)
{
    if (pdfChosen || !answer.configured)
        return "PDF";
    // A configured server that gave no answer yields nothing, never a PDF fallback.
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
    // Any queue named "PDF" was dropped above, so "PDF" appears exactly once, last.
    out.push_back("PDF");
    return out;
}

} // namespace platform
