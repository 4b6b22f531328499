#pragma once
// The dependants declaration window: the spouse and five dependants, the
// marks of the employee's, the spouse's and the dependants' conditions, the
// head count, and the basic and dependants deduction computed from them.

#include "platform/form.h"
#include "platform/holding.h"
#include "yearend/rules/dependants.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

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

    // Clears.
    void clearWindow();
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
    // The spouse has no condition: no amount, no 〇, no age mark, no caption.
    void dropSpouseCondition();
    // 条件変更's caption: the condition `toggle` marks, empty for 0.
    void showSpouseConditionOf(int toggle);
    // The spouse's 〇 on `toggle` alone (none for 0).
    void markSpouseCondition(int toggle);

    // "計算実行" and the loads.
    void compute();
    // "表示", "データ呼出" and "前年度データ取込".
    void showOwnConditions();
    void loadDeclaration();
    void importPreviousYear();
    // The shared steps of the two loads; false when the load ends early.
    bool load(const std::string& fileYear, const std::string& title);
    void restore(const struct DependantsRecord& record, bool previousYear);
    // The employee's condition where the stored file holds no amount for
    // it (`record` null when there is no file).
    void restoreOwnMarks(const struct DependantsRecord* record);
    void restoreSpouseCondition(const struct DependantsRecord& record);
    void showTotalCaption(const QString& caption);

    std::optional<platform::Holding> keysInBoxes() const;
    std::string textOf(int box) const;

    // The frames and labels first, so that the controls inside a frame are
    // destroyed before it.
    std::vector<std::unique_ptr<platform::Control>> others_;
    std::map<int, std::unique_ptr<platform::TextBox>> boxes_;
    std::map<int, std::unique_ptr<platform::CommandButton>> buttons_;
    std::map<int, std::unique_ptr<platform::OptionButton>> options_;
    std::optional<platform::Holding> bound_;
};

// The grid's boxes: the box of each cell 1–48 ((row − 1) × 8 + column),
// the mark box and mark button of each row 1–6.
int gridBox(int cell);
int markBoxOfRow(int row);
int markButtonOfRow(int row);

} // namespace yearend
