// The program's own save of one file, as the ledger's save or a bonus
// posting makes it, with nothing of the windows around it: each employee's
// ledger rewritten through the save of the data tree (its lock, the check
// for a save cut short over it, the temporary synced, moved into place and
// its folder synced).
//
//   rakumore-save-one COMPANY EMPLOYEES TIMES     (drive C: RAKUMORE_DRIVE_C)
#include "platform/core/files.h"
#include "platform/core/savetogether.h"
#include "platform/core/savetree.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: rakumore-save-one COMPANY EMPLOYEES TIMES\n");
        return 2;
    }
    const int company = std::atoi(argv[1]);
    const int employees = std::atoi(argv[2]);
    const int times = std::atoi(argv[3]);
    const platform::SaveTree tree = records::dataTree();
    // As the program holds its data tree for its run.
    platform::holdTreeForRun(tree.root);
    for (int e = 1; e <= employees; ++e) {
        const auto key = records::personKey(company, e);
        if (!key)
            return 2;
        const auto ledger = records::yearFilePath("H18", *key, records::YearFile::Ledger);
        const auto bytes = platform::readWhole(ledger);
        if (!bytes)
            return 1;
        for (int i = 0; i < times; ++i) {
            platform::SaveTogether together(tree, records::employeeSave(*key, "源泉徴収簿の登録"));
            if (!platform::writeWhole(ledger, *bytes) || !together.commit())
                return 1;
        }
    }
    return 0;
}
