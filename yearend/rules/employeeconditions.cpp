#include "yearend/rules/employeeconditions.h"

#include "records/damage.h"
#include "records/paths.h"
#include "records/recordtext.h"

namespace yearend
{

records::Load<OwnConditions> readOwnConditions(const std::filesystem::path& employeeRecord)
{
    const auto fields = [&](records::RecordReader& r, OwnConditions& c) {
        // Number, reading, name, address, era, birth year, month and day,
        // position.
        const std::int32_t number = r.number();
        for (int i = 0; i < 4; ++i)
            r.text();
        for (int i = 0; i < 3; ++i)
            r.number();
        r.text();
        for (int s = 1; s <= kOwnConditionCount; ++s)
            c.status[s] = r.text();
        // A record that names another employee is not this one's.
        const auto key = records::recordFileNumber(employeeRecord);
        if (key && *key % 100 != number)
            r.refuse();
    };
    return records::readRecordFile<OwnConditions>(employeeRecord, records::kEmployeeRecordLines,
                                                  fields);
}

} // namespace yearend
