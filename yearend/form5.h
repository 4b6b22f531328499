#pragma once
// The dependants declaration window: the spouse and five dependants, the
// marks of the employee's, the spouse's and the dependants' conditions, the
// head count, and the basic and dependants deduction computed from them.

#include "platform/form.h"
#include "platform/holding.h"
#include "yearend/damageddeclaration.h"
#include "yearend/rules/dependants.h"
#include "yearend/rules/dependantsfile.h"
#include "yearend/rules/employeeconditions.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yearend
{

class Form5 : public platform::Form
{
  public:
    Form5();

    platform::TextBox& box(int number) const;
    platform::CommandButton& button(int number) const;
    platform::OptionButton& option(int number) const;

    // The tax year this window works in, taken from its year box by "nenGO".
    QString yearCode;
    // The amounts 1–17 the selectors set and the computation fills.
    Amounts amounts{};
    // The spouse's income and the zero kept behind Text21 and Text26.
    std::int32_t keptSpouseIncome = 0, keptZero = 0;

  private:
    void layOut();
    void connectHandlers();
    void connectMarks();

    // Clears. clearWindow lets go of the declaration and empties the
    // window; "クリア" does the same, except that the operator's own press
    // keeps a declaration whose file did not read, to be entered afresh.
    void clearWindow();
    void clearPressed();
    void emptyWindow();
    void clearGrid();
    void clearSpouseRow();
    void clearTotals();
    void clearSpouseConditions();
    void addOneToHeadCount();

    // Marks and selectors.
    void pressToggle(int button);
    void pressAgeMark(int button);
    void pressSpouseAgeMark();
    void nextSpouseCondition();
    int advanceMarkCycle();
    void selectEmployeeCondition(int amountIndex, std::int32_t amount);
    void selectSpouseCondition(int amountIndex, std::int32_t amount);
    // The spouse's age mark, on her row's button and in its mark box.
    void showSpouseAgeMark(bool elderly);
    // Her disability (0–2 of kSpouseConditions, -1 for none) with its
    // amount, selector and 〇; her age (老人) with its amount, selector,
    // 〇 and age mark. Each leaves the other as it is.
    void setSpouseDisability(int which);
    void setSpouseElderly(bool elderly);
    // 条件変更's caption from her conditions.
    void showSpouseCaption();
    // The spouse has no condition: no amount, no 〇, no age mark, no caption.
    void dropSpouseCondition();

    // "計算実行" and the loads.
    void compute();
    // The window's boxes as the computation reads them; nothing when a box
    // does not convert, with the words that say which in `refusal`.
    std::optional<std::pair<DependantsInput, std::int64_t>>
    readInput(std::string* refusal = nullptr) const;
    // After an opening: where the computation would store another total
    // than the file's, or refuses the file, the window stores nothing until
    // the operator's own "計算実行", shows the stored total and says so,
    // once per file and content in a run.
    void holdIfTheTotalWouldChange(const std::string& title);
    // What a hold says: the stored total kept, what "計算実行" (`r`, the
    // window's computation; nothing where a count does not convert) would
    // store or why it cannot, and the causes.
    std::string holdWords(const std::optional<DependantsResult>& r) const;
    // "表示", "データ呼出" and "前年度データ取込".
    void showOwnConditions();
    void loadDeclaration();
    void importPreviousYear();
    // The shared steps of the two loads; false when the load ends early.
    bool load(const std::string& fileYear, const std::string& title);
    void restore(const struct DependantsRecord& record, bool previousYear);
    // The employee's condition where the stored file holds no amount for
    // it (`ownMark` the row of his 〇 the file gives back, 0 for none;
    // `fromFile` false when there is no file).
    void restoreOwnMarks(bool fromFile, int ownMark);
    void restoreSpouseCondition();
    // His 〇s as they count: after every press, computation and load.
    void showOwnMarks();
    // The register's conditions `own` into his amounts, as "表示" selects them.
    void selectRegistered(const OwnConditions& own);
    // Says which of the register's conditions do not count, once per file
    // and content.
    void tellNotCounted(const std::string& title);
    void showTotalCaption(const QString& caption);

    // What a store shows and knows of the declaration, so that another
    // window's press whose save did not go through is taken back.
    struct Shown {
        Amounts amounts;
        std::optional<DependantsRecord> storedRecord;
        std::int32_t keptSpouseIncome = 0;
        std::vector<std::pair<int, QString>> boxes;
        std::vector<std::pair<int, QString>> captions;
        std::optional<QString> spouseIncomeLabel;
        Qt::Alignment totalAlignment;
    };
    Shown shownNow();
    void showAgain(const Shown& shown);
    // The print window's spouse income, which a store writes; none before
    // that window exists.
    static platform::Label* spouseIncomeLabel();

    std::optional<platform::Holding> keysInBoxes() const;
    std::string textOf(int box) const;

    // The frames and labels first, so that the controls inside a frame are
    // destroyed before it.
    std::vector<std::unique_ptr<platform::Control>> others_;
    platform::NumberedControls<platform::TextBox> boxes_;
    platform::NumberedControls<platform::CommandButton> buttons_;
    platform::NumberedControls<platform::OptionButton> options_;
    // The declaration shown: the employee and year of the last load, and
    // whether its file did not read.
    DamagedDeclaration declaration_;
    // The register's conditions of the employee the window holds.
    OwnConditions own_;
    // The spouse's 勤労学生, chosen by 条件変更: no amount holds it.
    bool spouseWorkingStudent_ = false;
    // The file the last データ呼出 read (or the last store wrote); whether
    // that opening holds its total against another window's press, and
    // whether it set aside what the window cannot show.
    std::optional<DependantsRecord> storedRecord_;
    bool heldByOpening_ = false;
    bool setAside_ = false;
    // The opening has said which of the register's conditions do not count.
    bool notCountedTold_ = false;
    // The window as it was before another window's press stored it.
    std::optional<Shown> beforePress_;
};

// The grid's boxes: the box of each cell 1–48 ((row − 1) × 8 + column),
// the mark box and mark button of each row 1–6.
int gridBox(int cell);
int markBoxOfRow(int row);
int markButtonOfRow(int row);

} // namespace yearend
