/*
 * Writes and reads the ledger file in one shared entry order. Both directions walk the same block
 * list, so numbers come column by column, each column over its stored rows, and then the eighteen
 * pay-day texts follow. Because the writer and the reader use the same walk, changing a block or a
 * row list changes both at once.
 */
#include "ledger/ledgerfile.h"

namespace ledger
{

namespace
{

// The stored rows of each column block, in file order.
constexpr int kAllRows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
// The dependants count has no total rows, so rows 13, 17 and 18 are skipped: 15 entries against 18
// for each other column.
constexpr int kDependantRows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16};

struct Block {
    Column column;
    bool dependants;
};
// File order puts dependants before tax, unlike the Column enum, where tax is 4.
constexpr Block kBlocks[] = {
    {GrossPay, false},      {SocialInsuranceWithheld, false}, {PayAfterSocialInsurance, false},
    {DependantCount, true}, {WithholdingTax, false},
};

template <class F> void forEachStoredEntry(F&& f)
{
    for (const Block& b : kBlocks) {
        if (b.dependants)
            for (int r : kDependantRows)
                f(r, b.column);
        else
            for (int r : kAllRows)
                f(r, b.column);
    }
}

} // namespace

std::string payDayFieldName(int index)
{
    if (index >= 0 && index < kMonths)
        return std::to_string(index + 1) + "月の支給日";
    // Bonus texts come in month/day pairs after the twelve months: index 15 gives (15−12)/2+1 = 2,
    // odd, so "賞与2の日".
    int bonus = (index - kMonths) / 2 + 1;
    return "賞与" + std::to_string(bonus) + ((index - kMonths) % 2 == 0 ? "の月" : "の日");
}

records::RecordWriter ledgerRecord(const LedgerRecord& record)
{
    records::RecordWriter w;
    forEachStoredEntry([&](int row, Column col) { w.number(record.row.at(row, col)); });
    for (int i = 0; i < kPayDayCount; ++i)
        w.text(record.payDays[i], payDayFieldName(i));
    w.placeholders(1);
    return w;
}

records::Load<LedgerRecord> readLedgerFile(const std::filesystem::path& path)
{
    return records::readRecordFile<LedgerRecord>(
        path, kLedgerFileLines, [](records::RecordReader& r, LedgerRecord& rec) {
            forEachStoredEntry([&](int row, Column col) { rec.row.at(row, col) = r.number(); });
            for (auto& day : rec.payDays)
                day = r.text();
        });
}

} // namespace ledger
