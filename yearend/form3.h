#pragma once
// The year-end window: one employee's year totals from the ledger, the
// deductions declared in the other year-end windows, and the annual tax with
// its refund or shortfall, stored as the employee's year-end result.

#include "platform/form.h"
#include "yearend/rules/yearendresultfile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace yearend
{

class Form3 : public platform::Form
{
  public:
    Form3();

    // Key boxes and the year box, written by the main window.
    platform::TextBox Text16{this, "Text16"};
    platform::TextBox Text161{this, "Text161"};
    platform::TextBox Text162{this, "Text162"};
    // The status of the last action: "年末調整実行" or "年調しない".
    platform::TextBox Text40{this, "Text40"};
    platform::Label Label1{this, "Label1"};

    // Column headings and the caption boxes beside the values.
    platform::TextBox Text52{this, "Text52"};
    platform::TextBox Text53{this, "Text53"};
    platform::TextBox Text3{this, "Text3"};
    platform::TextBox Text4{this, "Text4"};
    platform::TextBox Text5{this, "Text5"};
    platform::TextBox Text54{this, "Text54"};
    platform::TextBox Text6{this, "Text6"};
    platform::TextBox Text7{this, "Text7"};
    platform::TextBox Text8{this, "Text8"};
    platform::TextBox Text9{this, "Text9"};
    platform::TextBox Text10{this, "Text10"};
    platform::TextBox Text11{this, "Text11"};
    platform::TextBox Text12{this, "Text12"};
    platform::TextBox Text14{this, "Text14"};
    platform::TextBox Text15{this, "Text15"};
    platform::TextBox Text39{this, "Text39"};
    platform::TextBox Text17{this, "Text17"};
    platform::TextBox Text19{this, "Text19"};
    platform::TextBox Text20{this, "Text20"};
    platform::TextBox Text13{this, "Text13"}; // "不 足 額 "
    platform::TextBox Text18{this, "Text18"}; // "還 付 額"
    platform::TextBox Text28{this, "Text28"};
    platform::TextBox Text56{this, "Text56"};
    platform::TextBox Text1{this, "Text1"};

    // The values.
    platform::TextBox Text2{this, "Text2"};
    platform::TextBox Text22{this, "Text22"};
    platform::TextBox Text23{this, "Text23"};
    platform::TextBox Text24{this, "Text24"};
    platform::TextBox Text25{this, "Text25"};
    platform::TextBox Text26{this, "Text26"};
    platform::TextBox Text27{this, "Text27"};
    platform::TextBox Text29{this, "Text29"};
    platform::TextBox Text30{this, "Text30"};
    platform::TextBox Text31{this, "Text31"};
    platform::TextBox Text32{this, "Text32"};
    platform::TextBox Text33{this, "Text33"};
    platform::TextBox Text34{this, "Text34"};
    platform::TextBox Text35{this, "Text35"};
    platform::TextBox Text37{this, "Text37"};
    platform::TextBox Text38{this, "Text38"};
    platform::TextBox Text45{this, "Text45"};
    platform::TextBox Text46{this, "Text46"};
    platform::TextBox Text47{this, "Text47"};
    platform::TextBox Text49{this, "Text49"};
    platform::TextBox Text50{this, "Text50"};
    platform::TextBox Text48{this, "Text48"};
    platform::TextBox Text36{this, "Text36"};
    platform::TextBox Text55{this, "Text55"};
    platform::TextBox Text57{this, "Text57"};

    platform::CommandButton Command1{this, "Command1"};
    platform::CommandButton Command7{this, "Command7"};
    platform::CommandButton Command6{this, "Command6"};
    platform::CommandButton Command9{this, "Command9"};
    platform::CommandButton Command10{this, "Command10"};
    platform::CommandButton Command36{this, "Command36"};

    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;

  private:
    // The employee and year of the last load, and whether it read every
    // record that exists whole. Results are stored only under these keys.
    struct Loaded {
        int company = 0;
        int employee = 0;
        std::int32_t personKey = 0;
        std::string yearCode;
        bool complete = true;
        bool dependantsMissing = false;
    };

    void layOut();
    void clearValues();
    void load();
    void adjust();
    void notAdjusted();
    // The loaded employee when the key boxes still name it; beeps otherwise.
    std::optional<Loaded> loadedEmployee();
    // Slots 1–6 and 8 from the pay and tax boxes.
    void readPayBoxes();
    YearEndResultRecord resultRecord(const char* status) const;
    // Writes the slots as the employee's result; false after a warning.
    bool store(const Loaded& l, const char* status);

    // The results of the last computation or no-adjustment action, slot by
    // slot as the stored record numbers them.
    std::array<std::int32_t, 31> slots_{};
    // Whose results the slots hold, so that a load never shows another
    // employee's results.
    std::optional<std::pair<std::int32_t, std::string>> slotsOwner_;
    std::optional<Loaded> loaded_;
    // Set while the computation hands a case above a limit to "年末調整しない".
    bool atLimit_ = false;
};

} // namespace yearend
