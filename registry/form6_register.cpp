// Registration, recall and the remarks of the working employee.
#include "registry/form6.h"

#include "platform/core/files.h"

#include "platform/core/host.h"
#include "platform/core/savetogether.h"
#include "records/damage.h"
#include "records/keys.h"
#include "records/paths.h"
#include "records/registration.h"
#include "registry/remarks.h"

#include <algorithm>

namespace registry
{

namespace
{

const std::string kNoCompanyTitle =
    "登録された会社を選択してください。または会社登録を先に実行してください。";

// Goes through Qt's UTF-8 conversion; qt is the way back, for putting stored texts into boxes.
std::string utf8(const QString& s)
{
    return s.toStdString();
}
QString qt(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Starts from work_, so what no box holds (status slots set by clicks, pay kinds, birth era) is
// carried over; the typed fields then overwrite it.
EmployeeRecord Form6::recordFromBoxes(std::int32_t employeeNumber) const
{
    EmployeeRecord r = work_;
    r.employeeNumber = employeeNumber;
    r.furigana = utf8(Text6.text());
    r.name = utf8(Text7.text());
    r.address1 = utf8(Text8.text());
    r.address2 = utf8(Text15.text());
    r.position = utf8(Text16.text());
    r.birthYear = birthField(utf8(Text9.text()));
    r.birthMonth = birthField(utf8(Text10.text()));
    r.birthDay = birthField(utf8(Text11.text()));
    r.status[kChangeYearSlot] = utf8(Text12.text());
    r.status[kChangeMonthSlot] = utf8(Text13.text());
    r.status[kChangeDaySlot] = utf8(Text14.text());
    return r;
}

void Form6::registerEmployee()
{
    // The number box is read first: an empty or non-numeric one only proposes a number, and the
    // company box is not even looked at.
    auto number = wholeNumber(utf8(Text5.text()));
    if (!number) {
        // No number yet: propose one and keep what the operator has typed.
        proposeNumber();
        return;
    }
    if (!records::validEmployee(*number)) {
        platform::warning("個人コードは 1 から 99 までの番号にしてください。", kRegisterTitle);
        return;
    }
    auto company = records::parseCompanyCode(utf8(Text1.text()));
    if (!company) {
        platform::warning("型が一致しません。", kNoCompanyTitle);
        return;
    }
    const std::int32_t key = *records::personKey(*company, *number);
    // Built and checked once, before the tree is created or any file is touched.
    const auto record = employeeRecordWriter(recordFromBoxes(static_cast<std::int32_t>(*number)));
    // The remarks are saved after the record: refuse them now, before
    // anything is written.
    if (!records::checkRecordTexts(record, kRegisterTitle) ||
        !records::checkRecordTexts(remarksWriter({utf8(Text20.text()), utf8(Text21.text())}),
                                   kRegisterTitle))
        return;
    if (auto tree = records::createDataTree(taxYear()); !tree) {
        platform::warning(records::failureText(tree), kRegisterTitle);
        return;
    }
    const auto path = records::employeeRecordPath(key);
    // Taken before the write, since afterwards the file is there either way; it picks which
    // follow-up runs.
    const bool replacing = platform::fileExists(path);
    {
        // The record and its remarks are one save: both in place, or
        // neither, and a failure keeps what was typed.
        platform::SaveTogether together(records::dataTree(),
                                        records::employeeSave(key, "個人登録"));
        // Reads the standing record at the path: an absent or readable one gives nothing, an
        // unreadable one gives its damage warning and failure for registrationWrite.
        const auto damage = [&]() -> std::optional<records::DamagedRecord> {
            const auto standing = readEmployeeRecord(path);
            if (!standing.unreadable())
                return std::nullopt;
            return records::DamagedRecord{records::damagedEmployee(key, standing.failure),
                                          standing.failure};
        };
        if (!records::registrationWrite(path, record, kRegisterTitle, damage))
            return;
        // Remarks go second and the commit last; a commit failure is titled by its file, the
        // record path getting the registration title and any other the remarks title.
        if (!saveRemarksOf(key) || !records::commitSave(together, [&](const records::fs::path& f) {
                return registrationTitleOf(f, key);
            }))
            return;
    }
    // Reached only when the write, the remarks and the commit all succeeded, after the save object
    // is gone.
    if (replacing)
        afterReplacedRecord();
    else
        afterNewRecord();
    // A further Enter must not register the emptied window.
    Text5.setFocus(Qt::OtherFocusReason);
}

// The options are set before the presses so the handlers that follow run with them chosen; the
// other windows are pressed before this one's Command6, then the beep and Command14.
void Form6::afterNewRecord()
{
    Option9.setValue(true);
    Option22.setValue(true);
    Option24.setValue(true);
    platform::press("Form2.Command3");
    platform::press("Form4.Command3");
    platform::press("Form5.Command10");
    Command6.press();
    platform::host().beep();
    Command14.press();
}

// A replaced record gets no beep; a new number is proposed before Command12 is pressed.
void Form6::afterReplacedRecord()
{
    Option22.setValue(true);
    Option24.setValue(true);
    Command6.press();
    proposeNumber();
    Command12.press();
}

void Form6::recallEmployee()
{
    auto number = wholeNumber(utf8(Text5.text()));
    // Only a number that parsed can be out of range; that case beeps and changes nothing.
    if (number && !records::validEmployee(*number)) {
        platform::host().beep();
        return;
    }
    auto company = records::parseCompanyCode(utf8(Text1.text()));
    if (!number || !company) {
        Command6.press();
        return;
    }
    const std::int32_t key = *records::personKey(*company, *number);

    // Form2 is given the same company and number and pressed before this record is read, whatever
    // the read then gives.
    platform::setText("Form2.Text161", QString::number(*company));
    platform::setText("Form2.Text162", QString::number(*number));
    platform::press("Form2.Command2");

    // Clears status slots 1 to 7 so a previous employee's choice cannot reach the next
    // registration through recordFromBoxes.
    for (int s = 1; s <= 7; ++s)
        work_.status[s].clear();
    const auto path = records::employeeRecordPath(key);
    auto read = readEmployeeRecord(path);
    // A missing record ends quietly after Command6; only one that is there but does not read is
    // warned about.
    if (!read.ok()) {
        Command6.press();
        if (read.unreadable())
            platform::warning(records::damagedEmployee(key, read.failure), "個人呼び出し");
        return;
    }
    showRecord(read.record);
    Command8.press();
}

void Form6::showAddress(platform::TextBox& box, const std::string& text)
{
    // The limit is for typing: cutting a stored address here would store it
    // cut at the next registration.
    const QString t = qt(text);
    // A stored text longer than kAddressChars raises the box's limit to its own length; a shorter
    // one leaves the limit at kAddressChars.
    box.setMaxLength(std::max<int>(kAddressChars, static_cast<int>(t.size())));
    box.setText(t);
}

void Form6::showRecord(const EmployeeRecord& r)
{
    Text6.setText(qt(r.furigana));
    Text7.setText(qt(r.name));
    showAddress(Text8, r.address1);
    showAddress(Text15, r.address2);
    Text9.setText(QString::number(r.birthYear));
    Text10.setText(QString::number(r.birthMonth));
    Text11.setText(QString::number(r.birthDay));

    // The era has no box: kept in work_, it is what recordFromBoxes carries into the next
    // registration.
    work_.birthEra = r.birthEra;
    showBirthEra();

    // The three known titles pick their option, an empty or "なし" one picks Option9, and any other
    // title clears all four; the box below always gets the exact text.
    if (r.position == "代表取締役")
        Option6.setValue(true);
    else if (r.position == "取締役")
        Option7.setValue(true);
    else if (r.position == "監査役")
        Option8.setValue(true);
    else if (r.position.empty() || r.position == "なし")
        Option9.setValue(true);
    else
        for (auto* o : {&Option6, &Option7, &Option8, &Option9})
            o->setValue(false);
    Text16.setText(qt(r.position));
    work_.position = r.position;

    // From the cleared state, each restored control runs its click, so the
    // working tables end as the record holds them.
    Option22.setValue(true);
    Option24.setValue(true);
    Command2.press();
    // Slot 0 is empty so slot numbers index directly; Option10 sits at slot 3. Only the first
    // filled slot of 1 to 7 is chosen, since the options exclude each other.
    platform::OptionButton* const statusOptions[] = {nullptr,   &Option11, &Option12, &Option10,
                                                     &Option13, &Option14, &Option15, &Option16};
    for (int s = 1; s <= 7; ++s)
        if (!r.status[s].empty()) {
            statusOptions[s]->setValue(true);
            break;
        }
    // Each filled slot ticks its own box independently, e.g. slots 8 and 17 filled tick Check1 and
    // Check3.
    const std::pair<platform::CheckBox*, int> checks[] = {
        {&Check1, 8}, {&Check2, 9}, {&Check4, 10}, {&Check6, 11}, {&Check3, 17}, {&Check5, 18}};
    for (auto [check, slot] : checks)
        if (!r.status[slot].empty())
            check->setValue(1);
    if (!r.status[kJoinedSlot].empty())
        Option20.setValue(true);
    if (!r.status[kLeftSlot].empty())
        Option21.setValue(true);
    Text12.setText(qt(r.status[kChangeYearSlot]));
    Text13.setText(qt(r.status[kChangeMonthSlot]));
    Text14.setText(qt(r.status[kChangeDaySlot]));

    platform::OptionButton* const payOptions[] = {nullptr, &Option5, &Option26, &Option27,
                                                  &Option28};
    int payKind = 0;
    // The first filled pay kind wins: slots 2 and 3 filled give payKind 2 and Option26.
    for (int k = 1; k <= kPayKindSlots && !payKind; ++k)
        if (!r.payKind[k].empty())
            payKind = k;
    if (payKind) {
        payOptions[payKind]->setValue(true);
    } else {
        for (int k = 1; k <= kPayKindSlots; ++k) {
            payOptions[k]->setValue(false);
            work_.payKind[k].clear();
        }
    }
}

} // namespace registry
