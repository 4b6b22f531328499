#include "yearend/rules/employeeconditions.h"

#include "records/damage.h"
#include "records/recordtext.h"

namespace yearend
{

RecordLoad<OwnConditions> readOwnConditions(const std::filesystem::path& employeeRecord)
{
    records::RecordReader r(employeeRecord);
    RecordLoad<OwnConditions> out;
    if (r.missing())
        return out;
    // Number, reading, name, address, era, birth year, month and day, position.
    const std::int32_t number = r.number();
    for (int i = 0; i < 4; ++i)
        r.text();
    for (int i = 0; i < 3; ++i)
        r.number();
    r.text();
    OwnConditions c;
    for (int s = 1; s <= kOwnConditionCount; ++s)
        c.status[s] = r.text();
    // A record that names another employee is not this one's.
    const auto key = records::recordFileNumber(employeeRecord);
    if (!r.ok() || (key && *key % 100 != number)) {
        out.status = LoadStatus::Unreadable;
        return out;
    }
    out.status = LoadStatus::Ok;
    out.record = c;
    return out;
}

} // namespace yearend
