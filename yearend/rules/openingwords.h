#pragma once
// Why the dependants window's opening holds a stored declaration, in the
// words the clerk reads: what it found and where to correct it.

#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/employeeconditions.h"

#include <string>

namespace yearend
{

// Each cause of a hold, a line each, with where to correct it: what the
// reading set aside (an amount today's register does not explain, one no
// selector writes, a share of the 障害者 row that the register excludes or
// the file cannot place), a condition of today's register that the stored
// amounts do not hold, a line that "計算実行" (`wouldStore`, the window's
// computation; nothing where it refuses) would store otherwise, quoted as
// stored, and a line that keeps its figure while its share goes to another
// person, from whom to whom; what a share of the 障害者/勤労学生 row beside
// his amount 2 may be; a stored total that the stored lines do not add to,
// and the register's conditions that do not count. Empty where none of
// them holds.
std::string openingHoldCauses(const DependantsRecord& stored, const OwnConditions& own,
                              const DependantsResult* wouldStore);

} // namespace yearend
