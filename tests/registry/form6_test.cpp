// Registration, recall, remarks and the choice controls of the employee window.
#include "form6_fixture.h"

#include "platform/core/files.h"
#include "platform/core/host.h"
#include "platform/core/savetogether.h"
#include "records/paths.h"
#include "tests/support/captionfit.h"
#include "tests/support/injectedfault.h"
#include "tests/support/killedchild.h"
#include "tests/support/startagain.h"
#include "yearend/form5.h"

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace form6_test;
using Lines = std::vector<std::string>;

TEST_F(EmployeeWindow, NewRegistrationWritesRecordAndRemarksAndProposesTheNextNumber)
{
    seedEmployee(1, 1);
    seedEmployee(1, 2);
    fillRealisticEmployee("3");
    // Employees 1 and 2 already exist, so after 3 is saved the proposal is the next gap, 4.
    w->Command3.press();

    // The stored record is read as CP932 split at CR LF and must match realisticRecord line for
    // line.
    EXPECT_EQ(lines(employeePath(103)), realisticRecord());
    // Remarks go to a separate file, named by the key times ten plus four (103 gives 1034.txt),
    // with one quoted line per remark box.
    EXPECT_EQ(lines(remarksPath(103)),
              (Lines{"\"前職　株式会社しば物産\"", "\"平成18年3月31日退職\""}));
    EXPECT_EQ(events(), Lines{"beep"});
    // Registration only clears the ledger display and does not load the new employee into it.
    EXPECT_EQ(ledgerLog, Lines{"データ表示クリア"});
    EXPECT_EQ(w->Text5.text(), "4");
    for (auto* box : {&w->Text6, &w->Text7, &w->Text8, &w->Text15, &w->Text9, &w->Text16,
                      &w->Text13, &w->Text20, &w->Text21})
        EXPECT_EQ(box->text(), "") << box->name();
    // The year box keeps 18 through the clear, while the joining month and day are emptied.
    EXPECT_EQ(w->Text12.text(), "18");
    EXPECT_TRUE(w->Option9.value() && w->Option22.value() && w->Option24.value());
    EXPECT_FALSE(w->Check2.value() || w->Check3.value());
    // The pay kind and the era carry over to the next employee.
    EXPECT_TRUE(w->Option27.value());
    // payKind is read from index 1, and slot 3 still holds 給与 because Option27 stays selected.
    EXPECT_EQ(w->working().payKind[3], "給与");
    EXPECT_EQ(w->working().birthEra, "平成");
    EXPECT_EQ(w->focusWidget(), &w->Text5);
}

TEST_F(EmployeeWindow, FirstRegistrationCreatesTheDataTree)
{
    fillRealisticEmployee("1");
    w->Command3.press();
    // No company was registered first, yet the company register's folder now exists, because
    // registration makes the data tree as needed.
    EXPECT_TRUE(drive.exists("年末調整/年調法人名"));
    // 43 lines: nine fields, 18 status slots, four pay kinds, the second address line and 11 spare
    // fields.
    EXPECT_EQ(lines(employeePath(101)).size(), 43u);
    EXPECT_EQ(lines(remarksPath(101)).size(), 2u);
    EXPECT_EQ(w->Text5.text(), "2");
}

TEST_F(EmployeeWindow, AFolderOfTheDataTreeThatCannotBeMadeIsNamed)
{
    // A file stands where the company register's folder belongs.
    drive.writeRecord("年末調整/年調法人名", {"1"});
    fillRealisticEmployee("1");
    // The file at the folder's place stops the tree from being made, so registration reports
    // before writing anything.
    w->Command3.press();
    const auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    const std::string folder = (drive.root() / "年末調整/年調法人名").string();
    EXPECT_EQ(ev[0].rfind("box title=個人登録 text=", 0), 0u) << ev[0];
    // The box names the folder by its full path under the drive root, after a literal backslash-n
    // and before a space.
    EXPECT_NE(ev[0].find("\\n" + folder + " "), std::string::npos) << ev[0];
    EXPECT_FALSE(drive.exists(employeePath(101)));
}

TEST_F(EmployeeWindow, ReRegistrationAsksWithBothBoxes)
{
    fillRealisticEmployee("3");
    w->Command3.press();
    const std::string before = drive.readBytes(employeePath(103));
    events();

    // Cancel: the record stays byte for byte, and so does the window.
    fillRealisticEmployee("3");
    w->Text7.setText(QStringLiteral("佐藤　華子"));
    drive.host().queueReply(platform::Reply::OK);
    // Replies are used in order: OK for the duplicate-number warning, then Cancel for the
    // overwrite question.
    drive.host().queueReply(platform::Reply::Cancel);
    w->Command3.press();
    auto ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].rfind("box title=同じコード名があります ", 0), 0u) << ev[0];
    EXPECT_NE(ev[0].find("buttons=OK icon=exclamation"), std::string::npos) << ev[0];
    // The question's text is empty when the existing record reads correctly. The damaged-record
    // test shows what fills it otherwise.
    EXPECT_EQ(ev[1], "box title=書き換えますか text= buttons=OKCancel icon=question reply=Cancel");
    EXPECT_EQ(drive.readBytes(employeePath(103)), before);
    EXPECT_EQ(w->Text5.text(), "3");
    EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　華子"));

    // OK: replaced whole, remarks saved, then the next free number.
    w->Command3.press();
    auto replaced = lines(employeePath(103));
    auto expected = realisticRecord();
    // Only index 2, the name, differs from the realistic record.
    expected[2] = "\"佐藤　華子\"";
    EXPECT_EQ(replaced, expected);
    EXPECT_EQ(events().back(), "beep");
    // With 3 replaced and no other employee stored, the first gap is 1.
    EXPECT_EQ(w->Text5.text(), "1");
    EXPECT_EQ(w->Text7.text(), "");
    EXPECT_EQ(w->focusWidget(), &w->Text5);
}

TEST_F(EmployeeWindow, ReRegisteringOverARecordThatDoesNotReadSaysSoBeforeReplacingIt)
{
    namespace fs = std::filesystem;
    const fs::path path = drive.root() / employeePath(103);
    const std::string kDamaged = "壊れているか、途中で切れています。";
    auto sound = realisticRecord();
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string cause;
    };
    // Each case makes 103.txt unreadable as employee 3's record in its own way. cause is the
    // sentence the question must add after its common opening.
    const Case cases[] = {
        {"line 1 names employee 1",
         [&] {
             auto l = sound;
             // The record is sound in form but its first field names employee 1, so it is treated
             // as damaged.
             l[0] = "1";
             drive.writeRecord(employeePath(103), l);
         },
         kDamaged},
        {"cut short",
         [&] {
             auto l = sound;
             // 12 of the 43 lines, as if the file had been cut off.
             l.resize(12);
             drive.writeRecord(employeePath(103), l);
         },
         kDamaged},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         platform::notAFileDescription()},
        // Employee 1's sound record, which would otherwise be told by its
        // code.
        {"a link to employee 1's record",
         [&] {
             auto l = sound;
             l[0] = "1";
             drive.writeRecord(employeePath(101), l);
             // A relative link from 103.txt to 101.txt, which would read as employee 1's sound
             // record.
             fs::create_symlink("101.txt", path);
         },
         platform::linkDescription()},
    };
    for (const Case& c : cases) {
        // Cancel runs before OK for every case, and each round removes the path and lays the
        // damage down again.
        for (platform::Reply reply : {platform::Reply::Cancel, platform::Reply::OK}) {
            const bool ok = reply == platform::Reply::OK;
            SCOPED_TRACE(std::string(c.what) + (ok ? " OK" : " Cancel"));
            fs::create_directories(path.parent_path());
            fs::remove(path);
            c.damage();
            const bool pipe = fs::is_fifo(path), link = fs::is_symlink(path);
            // A named pipe is not read, since opening it for reading would block with no writer.
            const std::string before = pipe ? "" : drive.readBytes(employeePath(103));
            const std::string first = drive.readBytes(employeePath(101));
            events();
            fillRealisticEmployee("3");
            drive.host().queueReply(platform::Reply::OK);
            drive.host().queueReply(reply);
            w->Command3.press();
            const auto ev = events();
            ASSERT_GE(ev.size(), 2u);
            EXPECT_EQ(ev[0].rfind("box title=同じコード名があります ", 0), 0u) << ev[0];
            EXPECT_EQ(ev[1], "box title=書き換えますか text=個人のデータを読み取れません。" +
                                 c.cause +
                                 "\\n個人コード 3 (103.txt)\\n「OK」を押すと、このファイルを入力"
                                 "した内容で置き換えます。 buttons=OKCancel icon=question reply=" +
                                 (ok ? "OK" : "Cancel"));
            if (ok) {
                // On OK the damaged file is replaced by the typed record exactly, and the window
                // is cleared.
                EXPECT_EQ(lines(employeePath(103)), sound);
                EXPECT_EQ(w->Text7.text(), "");
            } else {
                EXPECT_EQ(ev.size(), 2u);
                if (pipe)
                    EXPECT_TRUE(fs::is_fifo(path));
                else
                    EXPECT_EQ(drive.readBytes(employeePath(103)), before);
                EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　花子"));
            }
            // The link itself goes, if anything; what it led to stays.
            EXPECT_EQ(fs::is_symlink(path), link && !ok);
            EXPECT_EQ(drive.readBytes(employeePath(101)), first);
            fs::remove(path);
            // Both paths are removed so the next round starts with neither 103 nor 101.
            fs::remove(drive.root() / employeePath(101));
        }
    }
}

TEST_F(EmployeeWindow, NoCompanyChosenWarnsAndWritesNothing)
{
    fillRealisticEmployee("3");
    w->Text1.setText("");
    w->Command3.press();
    EXPECT_EQ(events(),
              Lines{"box title=登録された会社を選択してください。または会社登録を先に実行し"
                    "てください。 text=型が一致しません。 buttons=OK icon=exclamation reply=OK"});
    // The refusal comes before the data tree is made, so not even the top folder appears.
    EXPECT_FALSE(drive.exists("年末調整"));
    EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　花子"));
}

TEST_F(EmployeeWindow, AnEmptyNumberIsFilledInAndTheTypedEmployeeKept)
{
    for (int n : {1, 2, 3, 5})
        seedEmployee(1, n);
    fillRealisticEmployee("");
    w->Command3.press();
    // 4 is the first gap. The empty number is filled with it and a beep sounds, but nothing is
    // written on this press.
    EXPECT_EQ(events(), Lines{"beep"});
    EXPECT_EQ(w->Text5.text(), "4");
    EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　花子"));
    EXPECT_EQ(w->Text20.text(), QStringLiteral("前職　株式会社しば物産"));
    EXPECT_TRUE(w->Option16.value());
    EXPECT_FALSE(drive.exists(employeePath(104)));
    // The next press registers the kept employee under the proposed number.
    w->Command3.press();
    EXPECT_EQ(lines(employeePath(104))[2], "\"佐藤　花子\"");
}

TEST_F(EmployeeWindow, NumbersOutsideOneTo99AreRefusedBeforeAnyFileIsTouched)
{
    seedEmployee(2, 1);
    // 0 and -1 fall below the range and 100 and 101 above it. Number 101 for company 1 would give
    // key 1*100+101 = 201, which is company 2's employee 1.
    for (const char* number : {"0", "100", "-1", "101"}) {
        SCOPED_TRACE(number);
        fillRealisticEmployee(number);
        w->Command3.press();
        auto ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_NE(ev[0].find("title=個人登録 text=個人コードは 1 から 99 まで"), std::string::npos)
            << ev[0];
        // Recall beeps and keeps the window; the ledger is not handed the key.
        w->Command4.press();
        EXPECT_EQ(events(), Lines{"beep"});
        EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　花子"));
    }
    EXPECT_TRUE(ledgerLog.empty());
    // No remarks folder exists, so no file step ran for any of the four.
    EXPECT_FALSE(drive.exists("年末調整/H18年末調整"));
    // Employee 1 of company 2 is where number 101 of company 1 would have gone.
    EXPECT_EQ(lines(employeePath(201))[2], "\"社員\"");
}

TEST_F(EmployeeWindow, RecallRestoresEveryBoxAndChoiceAndLoadsTheLedger)
{
    fillRealisticEmployee("3");
    w->Text16.setText(QStringLiteral("工場長"));
    w->Option21.setValue(true); // joined and left in the same year
    w->Check1.setValue(1);
    w->Check4.setValue(1);
    w->Check5.setValue(1);
    w->Check6.setValue(1);
    w->Command3.press();
    const std::string stored = drive.readBytes(employeePath(103));
    // Another employee's choices on screen before the recall.
    w->Option5.setValue(true);
    w->Option1.setValue(true);
    w->Option11.setValue(true);
    events();

    w->Text5.setText("3");
    w->Command4.press();
    EXPECT_EQ(events(), Lines{});
    // The registration logged the ledger clear, and the recall then hands the ledger 1/3.
    EXPECT_EQ(ledgerLog, (Lines{"データ表示クリア", "データ呼出 1/3"}));
    EXPECT_EQ(w->Text5.text(), "3");
    EXPECT_EQ(w->Text6.text(), QStringLiteral("サトウ　ハナコ"));
    EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　花子"));
    EXPECT_EQ(w->Text8.text(), QStringLiteral("東京都港区芝公園2-4-1"));
    EXPECT_EQ(w->Text15.text(), QStringLiteral("芝パークハイツ305号"));
    // Era 平成, year 2, month 4, day 15 read together as 2415.
    EXPECT_EQ(w->Text9.text() + w->Text10.text() + w->Text11.text(), "2415");
    EXPECT_EQ(w->Text12.text() + "/" + w->Text13.text() + "/" + w->Text14.text(), "18/4/1");
    EXPECT_EQ(w->Text16.text(), QStringLiteral("工場長"));
    EXPECT_TRUE(w->Option4.value());
    EXPECT_FALSE(w->Option1.value());
    for (auto* o : {&w->Option6, &w->Option7, &w->Option8, &w->Option9})
        EXPECT_FALSE(o->value()) << o->name();
    EXPECT_TRUE(w->Option16.value());
    EXPECT_FALSE(w->Option11.value());
    EXPECT_TRUE(w->Option21.value());
    for (auto* c : {&w->Check1, &w->Check2, &w->Check3, &w->Check4, &w->Check5, &w->Check6})
        EXPECT_EQ(c->value(), 1) << c->name();
    EXPECT_TRUE(w->Option27.value());
    EXPECT_FALSE(w->Option5.value());
    EXPECT_EQ(w->Text20.text(), QStringLiteral("前職　株式会社しば物産"));
    EXPECT_EQ(w->Text21.text(), QStringLiteral("平成18年3月31日退職"));

    // Registering again without changes reproduces the record.
    drive.host().queueReply(platform::Reply::OK);
    // Both replies are OK, for the duplicate warning and for the overwrite question. The rewrite
    // must match byte for byte, so every field survives the round trip.
    drive.host().queueReply(platform::Reply::OK);
    w->Command3.press();
    EXPECT_EQ(drive.readBytes(employeePath(103)), stored);
}

TEST_F(EmployeeWindow, RecallOfAnOptionlessRecordLeavesTheOptionsEmpty)
{
    // A record as written before any pay kind, and with an era the options lack.
    seedEmployee(1, 4);
    auto l = lines(employeePath(104));
    l[4] = "\"令和\"";
    // Index 4 is the era and 8 the post. Nine fields plus 18 status slots put pay kind k at index
    // 26+k, so 29 is 給与's slot.
    l[29] = "\"\"";
    l[8] = "\"なし\"";
    drive.writeRecord(employeePath(104), l);
    // Option28 is set beforehand so the test sees the recall turn an existing choice off.
    w->Option28.setValue(true);
    w->Text5.setText("4");
    w->Command4.press();
    for (auto* o : {&w->Option1, &w->Option2, &w->Option3, &w->Option4, &w->Option5, &w->Option26,
                    &w->Option27, &w->Option28})
        EXPECT_FALSE(o->value()) << o->name();
    // A post that matches no named option leaves Option9 selected, while the box still shows the
    // stored text.
    EXPECT_TRUE(w->Option9.value());
    EXPECT_EQ(w->Text16.text(), QStringLiteral("なし"));
    // 令和 has no option, but it stays in the working record.
    EXPECT_EQ(w->working().birthEra, "令和");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(w->working().payKind[k], "");
}

TEST_F(EmployeeWindow, AClearShowsTheEraTheNextRegistrationStores)
{
    struct Case {
        const char* era;
        platform::OptionButton* shown; // none for an era without an option
    };
    // After a clear with 令和, none of the four era options is shown, yet the era is kept.
    const Case cases[] = {{"明治", &w->Option1},
                          {"大正", &w->Option2},
                          {"昭和", &w->Option3},
                          {"平成", &w->Option4},
                          {"令和", nullptr}};
    platform::OptionButton* const eras[] = {&w->Option1, &w->Option2, &w->Option3, &w->Option4};
    // Each round registers a new number from 11 upward, so no overwrite question is asked.
    int number = 10;
    for (const Case& c : cases) {
        // "クリア", and "一部クリア" as a number assignment presses it.
        for (platform::CommandButton* clear : {&w->Command6, &w->Command12}) {
            seedEmployee(1, 4);
            auto l = lines(employeePath(104));
            l[4] = std::string("\"") + c.era + "\"";
            drive.writeRecord(employeePath(104), l);
            w->Text5.setText("4");
            w->Command4.press();
            // The clear must show the recalled era and keep it in working(), because the next
            // registration stores that era without any option being pressed.
            clear->press();
            for (auto* o : eras)
                EXPECT_EQ(o->value(), o == c.shown)
                    << c.era << " " << clear->name() << " " << o->name();
            EXPECT_EQ(w->working().birthEra, c.era);

            // The next employee, registered without choosing an era.
            ++number;
            w->Text5.setText(QString::number(number));
            w->Text6.setText(QStringLiteral("ツギ"));
            w->Text7.setText(QStringLiteral("次"));
            w->Command3.press();
            EXPECT_EQ(lines(employeePath(100 + number)).at(4), std::string("\"") + c.era + "\"")
                << c.era << " " << clear->name();
        }
    }
}

TEST_F(EmployeeWindow, ALongStoredAddressSurvivesRecallAndRegistration)
{
    // Typing stops at 15 characters; a stored address may be longer.
    const std::string longAddress = "東京都港区芝公園二丁目四番一号芝パーク";
    seedEmployee(1, 4);
    auto l = lines(employeePath(104));
    l[3] = "\"" + longAddress + "\"";
    drive.writeRecord(employeePath(104), l);
    const std::string stored = drive.readBytes(employeePath(104));

    w->Text5.setText("4");
    w->Command4.press();
    // Recall puts all 19 characters in the box despite the limit.
    EXPECT_EQ(w->Text8.text().toStdString(), longAddress);
    drive.host().queueReply(platform::Reply::OK);
    drive.host().queueReply(platform::Reply::OK);
    // Registering unchanged writes the same bytes, so the stored address is not cut to 15.
    w->Command3.press();
    EXPECT_EQ(drive.readBytes(employeePath(104)), stored);

    // Once emptied, the box takes 15 characters again.
    w->Text8.setText(QString::fromStdString(longAddress));
    // Set again through setText, the box keeps only 15 of the 19 characters.
    EXPECT_EQ(w->Text8.text().size(), 15);
}

TEST_F(EmployeeWindow, RecallOfAMissingRecordClearsTheWindowSilently)
{
    fillRealisticEmployee("7");
    // There is no record 107. The recall still hands 1/7 to the ledger, then clears without a box.
    w->Command4.press();
    EXPECT_EQ(events(), Lines{});
    EXPECT_EQ(ledgerLog, Lines{"データ呼出 1/7"});
    for (auto* box : {&w->Text5, &w->Text6, &w->Text7, &w->Text8, &w->Text15, &w->Text9, &w->Text14,
                      &w->Text20, &w->Text21})
        EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_TRUE(w->Option22.value());
    // Status slot 7, which fillRealisticEmployee set to 勤労学生, is emptied too.
    EXPECT_EQ(w->working().status[7], "");
}

TEST_F(EmployeeWindow, RecallOfADamagedRecordWarnsAndClears)
{
    // Three lines instead of 43, so the record counts as cut short.
    drive.writeRecord(employeePath(105), {"5", "\"ゴ\"", "\"五\""});
    fillRealisticEmployee("5");
    w->Command4.press();
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("title=個人呼び出し text=個人のデータを読み取れません。壊れているか、"
                         "途中で切れています。\\n個人コード 5 (105.txt) buttons="),
              std::string::npos)
        << ev[0];
    EXPECT_EQ(w->Text7.text(), "");
}

TEST_F(EmployeeWindow, RecallWithoutRemarksEmptiesTheRemarkBoxes)
{
    seedEmployee(1, 2);
    w->Text20.setText(QStringLiteral("前の人の特記事項"));
    w->Text21.setText(QStringLiteral("二行目"));
    w->Text5.setText("2");
    w->Command4.press();
    EXPECT_EQ(w->Text7.text(), QStringLiteral("社員"));
    EXPECT_EQ(w->Text20.text(), "");
    EXPECT_EQ(w->Text21.text(), "");
    EXPECT_EQ(events(), Lines{});
    // An empty remarks file is no remarks either, not a damaged one.
    drive.writeRecord("年末調整/H18年末調整/1024.txt", {});
    w->Text20.setText(QStringLiteral("前の人の特記事項"));
    w->Command4.press();
    EXPECT_EQ(w->Text20.text(), "");
    EXPECT_EQ(events(), Lines{});
}

TEST_F(EmployeeWindow, ANumberTypedFullWidthOrSignedKeepsItsRemarks)
{
    // The number box takes these as employee 3; the remarks must go with the
    // record, and come back with it.
    for (const QString& typed :
         {QStringLiteral("３"), QStringLiteral("+3"), QStringLiteral(" 3 ")}) {
        SCOPED_TRACE(typed.toStdString());
        // The tree is removed each round, so each registration is a first one and no question is
        // asked.
        std::filesystem::remove_all(drive.root() / "年末調整");
        fillRealisticEmployee(typed);
        w->Command3.press();
        // Full-width ３, +3 and a spaced 3 all store under key 103 with remarks in 1034.txt.
        EXPECT_EQ(lines(employeePath(103)), realisticRecord());
        EXPECT_EQ(lines(remarksPath(103)),
                  (Lines{"\"前職　株式会社しば物産\"", "\"平成18年3月31日退職\""}));
        w->Text5.setText(typed);
        w->Command4.press();
        EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　花子"));
        EXPECT_EQ(w->Text20.text(), QStringLiteral("前職　株式会社しば物産"));
        events();
    }
}

TEST_F(EmployeeWindow, RemarksThatCannotBeWrittenAreReported)
{
    seedEmployee(1, 1);
    // A folder where the remarks file should go.
    std::filesystem::create_directories(drive.root() / remarksPath(102));
    fillRealisticEmployee("2");
    w->Command3.press();
    auto ev = events();
    // The record and its remarks are saved together or not at all; the
    // window keeps what was typed.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0].find("title=特記事項登録"), std::string::npos) << ev[0];
    EXPECT_NE(ev[0].find("何も保存していません。"), std::string::npos) << ev[0];
    EXPECT_FALSE(drive.exists(employeePath(102)));
    EXPECT_EQ(w->Text5.text(), "2");
    EXPECT_NE(w->Text7.text(), "");
}

TEST_F(EmployeeWindow, RemarksThatDidNotReadAreReplacedOnlyAfterAQuestionOrTheOperatorsClear)
{
    using platform::Reply;
    struct Case {
        const char* what;
        bool registration; // else the remarks save alone
        bool recall;       // the load that tells the damage comes first
        platform::CommandButton* clear;
        std::optional<Reply> answer; // to the question; none where none is asked
        bool replaced;
    };
    // Each case covers one path to a save over unreadable remarks. In the last case there is no
    // recall, and the question is still asked.
    const Case cases[] = {
        {"save, Cancel", false, true, nullptr, Reply::Cancel, false},
        {"save, OK", false, true, nullptr, Reply::OK, true},
        {"save after the operator's clear", false, true, &w->Command5, std::nullopt, true},
        // "一部クリア" empties the remarks as one of its steps: no choice of his.
        {"save after a partial clear", false, true, &w->Command12, Reply::Cancel, false},
        {"registration, Cancel", true, true, nullptr, Reply::Cancel, false},
        {"registration, OK", true, true, nullptr, Reply::OK, true},
        {"registration after the operator's clear", true, true, &w->Command5, std::nullopt, true},
        {"registration of a number not recalled", true, false, nullptr, Reply::Cancel, false},
    };
    const std::string damaged = "特記事項のファイルを読み取れません。壊れているか、途中で切れてい"
                                "ます。\\nH18\\1024.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seedEmployee(1, 2);
        // A single remark line, where the boxes write two, is what the recall reports as
        // unreadable.
        drive.writeRecord(remarksPath(102), {"\"前職あり\""});
        const std::string record = drive.readBytes(employeePath(102));
        const std::string remarks = drive.readBytes(remarksPath(102));
        w->Text5.setText("2");
        if (c.recall) {
            w->Command4.press();
            EXPECT_EQ(events(), Lines{"box title=特記事項呼出 text=" + damaged +
                                      "\\n特記事項を入力し直すときは、特記事項の「クリア」を押"
                                      "してから入力してください。 buttons=OK icon=exclamation "
                                      "reply=OK"});
            EXPECT_EQ(w->Text20.text(), "");
        }
        if (c.clear)
            c.clear->press();
        w->Text5.setText("2");
        w->Text7.setText(QStringLiteral("社員"));
        w->Text20.setText(QStringLiteral("新しい特記事項"));
        // Registration first meets the duplicate-number warning and the overwrite question for
        // record 102, hence two OKs before the remarks answer.
        if (c.registration) {
            drive.host().queueReply(Reply::OK);
            drive.host().queueReply(Reply::OK);
        }
        if (c.answer)
            drive.host().queueReply(*c.answer);
        (c.registration ? w->Command3 : w->Command9).press();

        // Only the boxes that mention the remarks file are kept, so the record's own warning and
        // question drop out.
        Lines asked;
        for (const std::string& e : events())
            if (e.find("特記事項のファイル") != std::string::npos)
                asked.push_back(e);
        if (c.answer) {
            const std::string onCancel =
                c.registration ? "何も登録しません。" : "このファイルはそのままです。";
            EXPECT_EQ(
                asked,
                Lines{"box title=" + std::string(c.registration ? "個人登録" : "特記事項登録") +
                      " text=" + damaged +
                      "\\n「OK」を押すと、このファイルを表示中の特記事項で置き換えます。「キャン"
                      "セル」を押すと、" +
                      onCancel + " buttons=OKCancel icon=question reply=" +
                      (*c.answer == Reply::OK ? "OK" : "Cancel")});
        } else {
            EXPECT_EQ(asked, Lines{});
        }
        if (c.replaced) {
            // Two lines: the new remark and the empty second box.
            EXPECT_EQ(lines(remarksPath(102)), (Lines{"\"新しい特記事項\"", "\"\""}));
        } else {
            EXPECT_EQ(drive.readBytes(remarksPath(102)), remarks);
            // The registration saves its record with the remarks, or nothing.
            EXPECT_EQ(drive.readBytes(employeePath(102)), record);
            EXPECT_EQ(w->Text20.text(), QStringLiteral("新しい特記事項"));
        }
    }
}

TEST_F(EmployeeWindow, ARegistrationFailingAtAnyStepOfEitherFileSavesNeither)
{
    using platform::FaultPoint;
    fillRealisticEmployee("3");
    w->Command3.press(); // a record and remarks to replace
    const std::string recordBefore = drive.readBytes(employeePath(103));
    const std::string remarksBefore = drive.readBytes(remarksPath(103));
    events();
    // replacing uses 103, registered just above, and otherwise uses the new 104. Three fault
    // points on each of two files give six runs per mode.
    for (bool replacing : {false, true}) {
        const int key = replacing ? 103 : 104;
        for (FaultPoint point : {FaultPoint::Write, FaultPoint::Sync, FaultPoint::Rename}) {
            for (const std::string& file : {employeePath(key), remarksPath(key)}) {
                SCOPED_TRACE(file + " " + std::to_string(static_cast<int>(point)));
                {
                    // The block bounds the fault's lifetime, so it is gone before the files are
                    // read back below.
                    testing_support::InjectedFault fault(point, drive.root() / file);
                    fillRealisticEmployee(replacing ? "3" : "4");
                    w->Text7.setText(QStringLiteral("佐藤　華子"));
                    if (replacing) {
                        drive.host().queueReply(platform::Reply::OK);
                        drive.host().queueReply(platform::Reply::OK);
                    }
                    w->Command3.press();
                    EXPECT_TRUE(fault.fired());
                }
                const auto ev = events();
                ASSERT_FALSE(ev.empty());
                // Whichever step failed, the last box says that nothing was saved.
                EXPECT_NE(ev.back().find("何も保存していません。"), std::string::npos) << ev.back();
                // Titled by what failed: the record or its remarks.
                EXPECT_EQ(ev.back().rfind(file == employeePath(key) ? "box title=個人登録 "
                                                                    : "box title=特記事項登録 ",
                                          0),
                          0u)
                    << ev.back();
                if (replacing) {
                    EXPECT_EQ(drive.readBytes(employeePath(key)), recordBefore);
                    EXPECT_EQ(drive.readBytes(remarksPath(key)), remarksBefore);
                } else {
                    EXPECT_FALSE(drive.exists(employeePath(key)));
                    EXPECT_FALSE(drive.exists(remarksPath(key)));
                }
                EXPECT_EQ(w->Text7.text(), QStringLiteral("佐藤　華子"));
            }
        }
    }
}

TEST_F(EmployeeWindow, ARegistrationKilledAtAnyFileCallLeavesTheRecordAndItsRemarksBothOldOrBothNew)
{
    namespace fs = std::filesystem;
    fillRealisticEmployee("3");
    w->Command3.press(); // a record and remarks to replace
    const std::string recordBefore = drive.readBytes(employeePath(103));
    const std::string remarksBefore = drive.readBytes(remarksPath(103));
    events();
    // The registration in a child killed before its file call `at` (none
    // when -1).
    const auto registerIn = [&](bool replacing, int at) {
        return testing_support::runInChildKilledAt(at, [&] {
            fillRealisticEmployee(replacing ? "3" : "4");
            w->Text7.setText(QStringLiteral("佐藤　華子"));
            w->Text20.setText(QStringLiteral("新しい特記事項"));
            if (replacing) {
                drive.host().queueReply(platform::Reply::OK);
                drive.host().queueReply(platform::Reply::OK);
            }
            w->Command3.press();
        });
    };
    // Lays 103's record and remarks back and removes 104's, so every kill starts from the same
    // files.
    const auto layBefore = [&] {
        ASSERT_TRUE(platform::writeWhole(drive.root() / employeePath(103), recordBefore));
        ASSERT_TRUE(platform::writeWhole(drive.root() / remarksPath(103), remarksBefore));
        for (const auto& f : {employeePath(104), remarksPath(104)})
            fs::remove(drive.root() / f);
    };
    for (bool replacing : {false, true}) {
        const int key = replacing ? 103 : 104;
        int undone = 0, done = 0;
        layBefore();
        // A run with no kill counts the file calls, and the loop below then kills at each call
        // from 0 to calls minus 1.
        const auto whole = registerIn(replacing, -1);
        ASSERT_TRUE(whole.finished);
        const int calls = whole.fileCalls;
        ASSERT_GT(calls, 10);
        ASSERT_LT(calls, 255);
        const std::string recordAfter = drive.readBytes(employeePath(key));
        const std::string remarksAfter = drive.readBytes(remarksPath(key));
        // The remarks must change, or a result that is both old and both new could not be told
        // apart.
        ASSERT_NE(remarksAfter, remarksBefore);
        for (int k = 0; k < calls; ++k) {
            SCOPED_TRACE(std::string(replacing ? "replacing" : "new") + ", killed at call " +
                         std::to_string(k));
            layBefore();
            ASSERT_FALSE(registerIn(replacing, k).finished);
            const auto holdsNew = [&] {
                return drive.exists(employeePath(key)) &&
                       drive.readBytes(employeePath(key)) == recordAfter &&
                       drive.exists(remarksPath(key)) &&
                       drive.readBytes(remarksPath(key)) == remarksAfter;
            };
            // A kill counts as interrupted when recordStands is true for the data tree and the new
            // contents are not both in place.
            const bool interrupted =
                testing_support::recordStands(records::dataTree()) && !holdsNew();
            // The next start.
            const std::string told = testing_support::startAgain(records::dataTree());
            if (!holdsNew() && replacing) {
                EXPECT_EQ(drive.readBytes(employeePath(key)), recordBefore);
                EXPECT_EQ(drive.readBytes(remarksPath(key)), remarksBefore);
            } else if (!holdsNew()) {
                EXPECT_FALSE(drive.exists(employeePath(key)));
                EXPECT_FALSE(drive.exists(remarksPath(key)));
            }
            // n is the employee number: key 104 gives 4, so the message names 104.txt and
            // H18\1044.txt.
            const std::string n = std::to_string(key % 100);
            EXPECT_EQ(told, interrupted ? "前回、会社コード 1、個人コード " + n +
                                              " の個人登録を保存する途中で、プログラムが止まりまし"
                                              "た。\n「個人コード " +
                                              n + " (10" + n + ".txt)」と「H18\\10" + n +
                                              "4.txt」を、保存の前の内容に戻しました。この保存はさ"
                                              "れていないので、もう一度入力して保存してください。"
                                        : "");
            EXPECT_EQ(testing_support::startAgain(records::dataTree()), "");
            EXPECT_EQ(testing_support::namesLeftUnder(records::dataRoot()),
                      std::vector<std::string>{});
            undone += interrupted ? 1 : 0;
            done += holdsNew() ? 1 : 0;
        }
        // Both outcomes must occur at least once: some kills are undone at the next start, and
        // some come after the save is complete.
        EXPECT_GT(undone, 0);
        EXPECT_GT(done, 0);
    }
}

TEST_F(EmployeeWindow, TextsThatWouldBreakARecordAreRefused)
{
    struct Case {
        platform::TextBox* box;
        QString text;
        const char* field;
    };
    // A double quote would end a quoted field early, and é has no CP932 form. Each warning names
    // the box by its label.
    const Case cases[] = {
        {&w->Text7, QStringLiteral("佐藤\"花子"), "「氏名」"},
        {&w->Text8, QStringLiteral("港区\u00E9"), "「住所(上欄)」"},
        {&w->Text21, QStringLiteral("退職\""), "「特記事項 2行目」"},
    };
    for (const Case& c : cases) {
        fillRealisticEmployee("3");
        c.box->setText(c.text);
        w->Command3.press();
        auto ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_NE(ev[0].find(c.field), std::string::npos) << ev[0];
        // The refusal comes before any folder is made.
        EXPECT_FALSE(drive.exists("年末調整"));
    }
}

TEST_F(EmployeeWindow, ChoiceControlsKeepTheirSlots)
{
    // Leaving and then joining keeps both; only "該当なし" empties them.
    w->Option21.setValue(true);
    w->Option20.setValue(true);
    // Status slots 12 and 13 hold joining and leaving separately, so setting one keeps the other.
    EXPECT_EQ(w->working().status[12], "就　職");
    EXPECT_EQ(w->working().status[13], "退　職");
    w->Text13.setText("5");
    // Option24 empties both slots and the joining month but keeps the year 18.
    w->Option24.setValue(true);
    EXPECT_EQ(w->working().status[12] + w->working().status[13], "");
    EXPECT_EQ(w->Text13.text(), "");
    EXPECT_EQ(w->Text12.text(), "18");

    // One status of seven at a time.
    w->Option14.setValue(true);
    // Option10 empties Option14's slot 5 and fills slot 3 with 老年者, and Option22 then empties slot
    // 3.
    w->Option10.setValue(true);
    EXPECT_EQ(w->working().status[5], "");
    EXPECT_EQ(w->working().status[3], "老年者");
    w->Option22.setValue(true);
    EXPECT_EQ(w->working().status[3], "");

    // Checks on and off, and their "該当なし".
    w->Check3.setValue(1);
    w->Check1.setValue(1);
    EXPECT_EQ(w->working().status[17], "乙欄");
    w->Check3.setValue(0);
    EXPECT_EQ(w->working().status[17], "");
    // Command2 is the checks' none button: it unsets Check1 and empties its slot 8.
    w->Command2.press();
    EXPECT_EQ(w->Check1.value(), 0);
    EXPECT_EQ(w->working().status[8], "");

    // Exactly one pay kind.
    w->Option5.setValue(true);
    w->Option28.setValue(true);
    // Only the last pay option pressed keeps its slot, and index 0 is unused.
    EXPECT_EQ(w->working().payKind, (std::array<std::string, 5>{"", "", "", "", "専従者給与"}));

    w->Option6.setValue(true);
    // Option6 puts its post in the box, and Option9 empties it.
    EXPECT_EQ(w->Text16.text(), QStringLiteral("代表取締役"));
    w->Option9.setValue(true);
    EXPECT_EQ(w->Text16.text(), "");
}

TEST_F(EmployeeWindow, StatusReachesTheDependantsWindowOnlyForTheSameEmployee)
{
    // Box 161 holds the company and box 162 the employee. With employee 2 there and 3 here, the
    // status does not pass.
    auto& f5 = platform::formAs<yearend::Form5>("Form5");
    f5.box(161).setText("1");
    f5.box(162).setText("2");
    w->Text5.setText("3");
    w->Option11.setValue(true);
    EXPECT_FALSE(f5.option(2).value());
    EXPECT_EQ(f5.amounts[yearend::kEmployeeSpecialDisabled], 0);

    struct Case {
        platform::OptionButton* status;
        platform::OptionButton* condition;
    };
    // Each status option of this window paired with the condition option it must select in Form5.
    const Case cases[] = {{&w->Option11, &f5.option(2)},  {&w->Option12, &f5.option(1)},
                          {&w->Option10, &f5.option(7)},  {&w->Option13, &f5.option(1)},
                          {&w->Option14, &f5.option(12)}, {&w->Option15, &f5.option(1)},
                          {&w->Option16, &f5.option(1)}};
    // Now both windows show company 1, employee 3.
    f5.box(162).setText("3");
    for (const Case& c : cases) {
        c.status->setValue(true);
        EXPECT_TRUE(c.condition->value()) << c.status->name();
    }
    w->Option22.setValue(true);
    // Option22 turns every passed condition off again.
    for (auto* o : {&f5.option(1), &f5.option(2), &f5.option(12), &f5.option(7)})
        EXPECT_FALSE(o->value()) << o->name();

    // Another company's employee 3 is another employee.
    f5.box(161).setText("2");
    w->Option11.setValue(true);
    EXPECT_FALSE(f5.option(2).value());
}

TEST_F(EmployeeWindow, EndEndsTheProgram)
{
    // Command10 throws ProgramEnded, and the host logs exit 0.
    EXPECT_THROW(w->Command10.press(), platform::ProgramEnded);
    EXPECT_EQ(events(), Lines{"exit 0"});
}

TEST_F(EmployeeWindow, CaptionsShowWholeBesideTheirNeighbours)
{
    // Each option's and check box's caption, with its circle or box, fits
    // its place, and none runs into the next one of its row.
    for (auto* frame : w->findChildren<QGroupBox*>()) {
        QList<QAbstractButton*> buttons;
        // Only direct children count, so each group box's own options form its rows.
        for (auto* b : frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if ((qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) && !b->isHidden())
                buttons.push_back(b);
        for (auto* b : buttons) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
            for (auto* other : buttons) {
                // The same top edge means the same row, and only the neighbours to the right are
                // checked.
                if (other->y() == b->y() && other->x() > b->x()) {
                    EXPECT_LT(b->geometry().right(), other->x())
                        << b->text().toStdString() << " / " << other->text().toStdString();
                }
            }
        }
    }
    // Command5's caption must wrap to one character per line.
    testing_support::expectWrappedCaption(w->Command5, QStringLiteral("ク\nリ\nア"));
}
