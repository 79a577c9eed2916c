#include "genre/tests/GenreFixture.h"

#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/NamedBytes.h"
#include "platform/testing/Screenshot.h"
#include "platform/ui/ClipboardFormat.h"

#include <QComboBox>
#include <QHeaderView>

using namespace genretest;

namespace {

enum HealthIds { NAME = 28024, HEIGHT = 26002, WEIGHT = 26005, EYE_R = 26011, HMEMO = 28025, HLIST = 28029 };
enum DiaryIds { WEATHER = 29006, TEMPERATURE = 29008, CONTENTS = 29003, DMEMO = 29011, DLIST = 30035 };

class GenreCommands : public GenreTest
{
protected:
    // A new health record through the host's commands, as a user makes it.
    void writeHealth(const QString &name, const QString &height, const QString &eye, const QString &memoText)
    {
        writeNewCard({{NAME, name}, {HEIGHT, height}, {EYE_R, eye}, {HMEMO, memoText}});
    }

    void writeDiary(
        const QString &contents, const QString &temperature = QString(), const QString &weather = QString())
    {
        writeNewCard({{WEATHER, weather}, {CONTENTS, contents}, {TEMPERATURE, temperature}});
    }
};

TEST_F(GenreCommands, LoadingCreatesTheTablesOnceWithTheirDefaultRows)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT JapaneseFieldName FROM HEALTH_PRINT_CTRL ORDER BY ID")),
        QStringList({"No", "氏名", "日付", "身長", "体重", "体脂肪率", "視力(右)", "視力(左)", "血圧(上)",
            "血圧(下)", "備考"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DIALY_CTRL")), QStringList({"6|1|6|2|4|5|5"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DIALY_PRINT_CTRL WHERE JapaneseFieldName = '通知'")),
        QStringList({"3|通知|1|3|3|0|1|||0|0|-1|-1|4"}));
    const QStringList versions = rows(QStringLiteral("SELECT * FROM VERSIONMANAGE"));
    restart();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM VERSIONMANAGE")), versions);
    EXPECT_EQ(versions.filter(QStringLiteral("HEALTH")).size(), 4);
}

TEST_F(GenreCommands, HealthRecordIsWrittenListedReloadedAndSelected)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kHealth));
    writeHealth(QStringLiteral("山田花子"), QStringLiteral("170.456"), QStringLiteral("1.5"),
        QStringLiteral("定期健診"));
    writeHealth(QStringLiteral("山田"), QString(), QString(), QString());
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();

    // Measurements cut to two decimals, below 10 with a blank in front; a
    // measurement never entered is stored empty, not as 0.00.
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, Height, Weight, [Eyesight-R], Memo FROM HEALTH ORDER BY ID")),
        QStringList({"山田花子|170.45|| 1.50|定期健診", "山田||||"}));

    hrb::CardGridBase *g = grid(HLIST);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(listRow(HLIST, 0),
        QStringList({"No", "氏名", "日付", "身長", "体重", "体脂肪率", "視力(右)", "視力(左)", "血圧(上)",
            "血圧(下)", "備考"}));
    EXPECT_EQ(gridColumn(g, 0), QStringList({"1", "2"}));
    EXPECT_EQ(gridColumn(g, 1), QStringList({"山田花子", "山田"}));
    EXPECT_EQ(gridColumn(g, 3), QStringList({"170.45", ""}));
    EXPECT_EQ(gridColumn(g, 6), QStringList({" 1.50", ""}));

    restart();
    ASSERT_EQ(activate(kHealth), 0);
    EXPECT_EQ(count(), 2);
    ASSERT_EQ(agent->CommandSelect(0), 0);
    expectShown({{NAME, "山田花子"}, {HEIGHT, "170.45"}, {EYE_R, "1.50"}, {WEIGHT, ""}, {HMEMO, "定期健診"}});

    // An existing record is rewritten in place.
    edit(WEIGHT)->setText(QStringLiteral("65.5"));
    ASSERT_EQ(agent->CommandSelect(1), 0);
    EXPECT_EQ(combo(NAME)->currentText(), QStringLiteral("山田"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Weight FROM HEALTH ORDER BY ID")), QStringList({"65.50", ""}));
}

TEST_F(GenreCommands, ADateInEraDisplayIsListedWithItsEra)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kHealth));
    writeHealth(QStringLiteral("山田"), QString(), QString(), QString());
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE HEALTH SET HealthDayDivision = 0, HealthDay = #2002/08/05#"));
    ASSERT_EQ((*agent)[agent->ActiveIndex()].ReloadList(), 0);
    EXPECT_EQ(listColumn(HLIST, 2), QStringList({"平成14/08/05"}));
}

TEST_F(GenreCommands, ANewDiaryCardIsTodayInWesternDisplayToBeNotified)
{
    ASSERT_NO_FATAL_FAILURE(openGenreOn(kDiary));
    boxes.answer(hrb::IdYes); // "何も入力されていません。追加しますか？"
    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DIALY")), QStringList({"1|1|2024/04/07|1||||"}));
    EXPECT_EQ(listColumn(DLIST, 1), QStringList({"2024/04/07"}));
    EXPECT_EQ(listColumn(DLIST, 2), QStringList({"通知する"}));
}

TEST_F(GenreCommands, PersonComboShowsExactlyTheStoredName)
{
    // Family members whose names begin with the stored one (the family
    // genre, when built, has made the table already).
    ASSERT_NO_FATAL_FAILURE(
        execute("CREATE TABLE IF NOT EXISTS FAMILY (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT)"));
    ASSERT_NO_FATAL_FAILURE(execute("INSERT INTO FAMILY (NAME) VALUES ('山田太郎'), ('山田')"));
    ASSERT_NO_FATAL_FAILURE(openGenre(kHealth));
    QComboBox *name = combo(NAME);
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->count(), 2);
    EXPECT_EQ(name->itemText(0), QStringLiteral("山田太郎"));
    writeHealth(QStringLiteral("山"), QString(), QString(), QString());
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(name->currentText(), QStringLiteral("山"));
}

TEST_F(GenreCommands, EraseRemovesTheRecordAndItsSortRowTogether)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kDiary));
    for (const char *c : {"一", "二", "三"})
        writeDiary(QString::fromUtf8(c));
    ASSERT_EQ(agent->CommandSelect(1), 0);
    boxes.answer(hrb::IdYes);
    ASSERT_EQ(agent->CommandErase(), 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(listColumn(DLIST, 5), QStringList({"一", "三"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DIALY_SORT")), QStringList({"2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Contents FROM DIALY ORDER BY ID")), QStringList({"一", "三"}));
}

TEST_F(GenreCommands, CopyAndPasteCarryEveryFieldExactly)
{
    ASSERT_NO_FATAL_FAILURE(openNewCard(kDiary));
    fill({{WEATHER, "晴れ"}, {TEMPERATURE, "21.5"}, {CONTENTS, "花見\n公園"}});
    ASSERT_EQ(agent->CommandWrite(), 0);
    ASSERT_EQ(agent->CommandCopy(), 0);

    newCard();
    EXPECT_EQ(memo(CONTENTS)->toPlainText(), QString());
    ASSERT_EQ(agent->CommandPaste(), 0);
    EXPECT_TRUE(agent->IsCardChanged());
    expectShown({{WEATHER, "晴れ"}, {TEMPERATURE, "21.5"}, {CONTENTS, "花見\n公園"}});
    ASSERT_EQ(agent->CommandWrite(), 0);
    const QStringList stored
        = rows(QStringLiteral("SELECT DayDivision, Date, SettingNotify, Weather, Temperature, "
                              "Contents, Memo FROM DIALY ORDER BY ID"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], stored[1]);

    // Another genre's copy is not this genre's data.
    ASSERT_EQ(activate(kHealth), 0);
    ASSERT_EQ(agent->CommandPaste(), HRBGM_FAILED);
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("ｺﾋﾟｰされた情報はありません。"));
}

TEST_F(GenreCommands, PastedMeasurementsAreWrittenAsCopied)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kHealth));
    writeHealth(QStringLiteral("山田"), QStringLiteral("170"), QStringLiteral("1.5"), QStringLiteral("memo"));
    ASSERT_EQ(agent->CommandCopy(), 0);
    newCard();
    ASSERT_EQ(agent->CommandPaste(), 0);
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();
    const QStringList stored
        = rows(QStringLiteral("SELECT Name, HealthDay, Height, [Eyesight-R], Memo FROM HEALTH ORDER BY ID"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_EQ(count(), 2);
}

struct BadClipboard
{
    const char *name;
    QByteArray bytes;
};
HRB_CASE_FIXTURE(GenrePasteBounds, GenreCommands, BadClipboard)

// Data under the genre's format from elsewhere: a block without its end
// byte is no data, nor is one with more texts than the genre has fields.
TEST_P(GenrePasteBounds, PastesOnlyWellFormedBlocks)
{
    ASSERT_NO_FATAL_FAILURE(openNewCard(kDiary));
    hrb::setClipboardData(QStringLiteral("Dialy"), GetParam().bytes);
    EXPECT_EQ(agent->CommandPaste(), HRBGM_FAILED);
    EXPECT_EQ(boxes.texts(), QStringList({"ｺﾋﾟｰされた情報はありません。"}));
    EXPECT_EQ(memo(CONTENTS)->toPlainText(), QString());
    EXPECT_EQ(memo(DMEMO)->toPlainText(), QString());
}

INSTANTIATE_TEST_SUITE_P(Clipboard, GenrePasteBounds,
    ::testing::Values(
        BadClipboard {"NoEndByte", hrb::test::literalBytes("1\0002024/04/01\0001\000x\000\000c\000m\000")},
        BadClipboard {"Empty", QByteArray()},
        BadClipboard {"ExtraTexts",
            hrb::test::literalBytes("1\0002024/04/01\0001\000x\000\000c\000m\000extra\000\001")}),
    hrb::test::byCaseName);

// A memo as the record holds it, what the user does on the card, and the
// memo written when the card is saved.
struct MemoCase
{
    const char *name;
    const char *stored;
    const char *typed; // at the memo's end; a "|" is a line break (Ctrl+Enter)
    const char *written;
};
HRB_CASE_FIXTURE(MemoLineEnds, GenreCommands, MemoCase)

// Card memos were written with LF while the earlier release's files, the
// converter and the grids' memos hold CR LF, and a CR LF memo became LF
// whenever its card was saved for another reason.
TEST_P(MemoLineEnds, EditedMemosTakeCrLfAndUntouchedOnesStayAsTheyWere)
{
    const MemoCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openGenre(kHealth));
    writeHealth(QStringLiteral("山田"), QString(), QString(), QString());
    ASSERT_NO_FATAL_FAILURE(
        execute(QStringLiteral("UPDATE HEALTH SET Memo = '%1'").arg(QString::fromUtf8(c.stored))));
    ASSERT_EQ(agent->CommandSelect(0), 0);

    QPlainTextEdit *m = memo(HMEMO);
    ASSERT_NE(m, nullptr);
    if (*c.typed) {
        m->setFocus();
        QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
        const QStringList lines = QString::fromUtf8(c.typed).split(u'|');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(m, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClicks(m, lines[i]);
        }
    } else {
        // Saved for another reason: the height changed.
        ASSERT_NE(edit(HEIGHT), nullptr);
        edit(HEIGHT)->setFocus();
        QTest::keyClicks(edit(HEIGHT), QStringLiteral("170"));
    }
    ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Memo FROM HEALTH")), QStringList({QString::fromUtf8(c.written)}));
}

INSTANTIATE_TEST_SUITE_P(Health, MemoLineEnds,
    ::testing::Values(MemoCase {"TypedBreakIsCrLf", "", "line 1|line 2", "line 1\r\nline 2"},
        MemoCase {"CrLfUntouched", "通院\r\n再検査", "", "通院\r\n再検査"},
        MemoCase {"LfAloneUntouched", "通院\n再検査", "", "通院\n再検査"},
        MemoCase {"LfAloneEditedBecomesCrLf", "通院\n再検査", "|done", "通院\r\n再検査\r\ndone"}),
    hrb::test::byCaseName);

struct WriteFault
{
    const char *name;
    const char *step; // the file step refused while the card is written
    const char *cause; // the second line of the message
};
HRB_CASE_FIXTURE(GenreWriteFaults, GenreCommands, WriteFault)

// A full disk or a data folder made read-only while the program runs: the
// write fails whole, the message says why, the card keeps what was typed
// and the same card is written once the cause is gone.
TEST_P(GenreWriteFaults, CardStaysAndTheCauseIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kHealth));
    writeHealth(QStringLiteral("山田花子"), QString(), QString(), QStringLiteral("保存済み"));
    ASSERT_NO_FATAL_FAILURE(newCard());
    fill({{NAME, QStringLiteral("鈴木")}, {HMEMO, QStringLiteral("入力中")}});
    const QString dataFile = folder.dataFile();
    const QString step = QString::fromUtf8(GetParam().step);
    const auto previous = hrb::files::setFaultHook(
        [&](const QString &s, const QString &path) { return s == step && path.startsWith(dataFile); });
    const int result = agent->CommandWrite();
    hrb::files::setFaultHook(previous);

    EXPECT_EQ(result, HRBGM_FAILED);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("新規登録に失敗しました。\n") + QString::fromUtf8(GetParam().cause)});
    expectShown({{NAME, "鈴木"}, {HMEMO, "入力中"}});
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, Memo FROM HEALTH ORDER BY ID")),
        QStringList({"山田花子|保存済み"}));

    ASSERT_EQ(agent->CommandWrite(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, Memo FROM HEALTH ORDER BY ID")),
        QStringList({"山田花子|保存済み", "鈴木|入力中"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, GenreWriteFaults,
    ::testing::Values(
        WriteFault {"disk_full", "write", "ディスクの空き容量が不足しているため、書き込めませんでした。"},
        WriteFault {
            "folder_read_only", "create", "データフォルダに書き込めないため、書き込めませんでした。"}),
    hrb::test::byCaseName);

TEST_F(GenreCommands, SortedListOrderIsKeptAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kDiary));
    for (const char *c : {"ccc", "aaa", "bbb"})
        writeDiary(QString::fromUtf8(c));
    const QStringList dataIds = rows(QStringLiteral("SELECT DataID FROM DIALY_SORT ORDER BY DataID"));
    tabView->SetActiveItem(1);
    hrb::CardGridBase *g = grid(DLIST);
    ASSERT_NE(g, nullptr);
    QCoreApplication::processEvents();
    // A click on the header of 内容 (column 5; the row-number column is fixed).
    clickHeader(g, 5);
    EXPECT_EQ(gridColumn(g, 5), QStringList({"aaa", "bbb", "ccc"}));
    EXPECT_EQ(gridColumn(g, 0), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(commands.contains(hrb::registerMessage(QStringLiteral("HRB2_UPDATE_CARD_NOTIFY"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT DataID FROM DIALY_SORT ORDER BY DataID")), dataIds);

    restart();
    ASSERT_EQ(activate(kDiary), 0);
    EXPECT_EQ(listColumn(DLIST, 5), QStringList({"aaa", "bbb", "ccc"}));
    ASSERT_EQ(agent->CommandSelect(0), 0);
    EXPECT_EQ(memo(CONTENTS)->toPlainText(), QStringLiteral("aaa"));
}

TEST_F(GenreCommands, DiaryEntriesAreCalendarItemsAndTheirFlagCanBeReset)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kDiary));
    writeDiary(QStringLiteral("歯医者"));
    writeDiary(QStringLiteral("買い物"));
    // Give the entries days of April 2024; the second is not to be notified.
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE DIALY SET Date = #2024/04/10#"));
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE DIALY SET SettingNotify = 0 WHERE Contents = '買い物'"));
    auto items = [&](int notifyOnly, QDate from = QDate(2024, 4, 1), QDate to = QDate(2024, 4, 30)) {
        return calendarItems(from, to, notifyOnly);
    };
    EXPECT_EQ(items(0), QStringList({"1 2024-04-10 予定（歯医者）", "2 2024-04-10 予定（買い物）"}));
    EXPECT_EQ(items(1), QStringList({"1 2024-04-10 予定（歯医者）"}));
    EXPECT_EQ(items(0, QDate(2024, 4, 11), QDate(2024, 5, 1)), QStringList());
    // A date a file edited elsewhere holds without its time, on the first
    // day of the month and of the day asked.
    ASSERT_NO_FATAL_FAILURE(execute("UPDATE DIALY SET Date = '2024-04-01' WHERE Contents = '買い物'"));
    EXPECT_EQ(items(0), QStringList({"2 2024-04-01 予定（買い物）", "1 2024-04-10 予定（歯医者）"}));
    EXPECT_EQ(items(0, QDate(2024, 4, 1), QDate(2024, 4, 1)), QStringList({"2 2024-04-01 予定（買い物）"}));

    const int diary = agent->IndexOfName(kDiary);
    agent->ChangeNotifyState(diary, 1, 0, 0);
    EXPECT_EQ(items(1), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT SettingNotify FROM DIALY ORDER BY ID")), QStringList({"0", "0"}));
    // Only the entry named changes.
    EXPECT_EQ(flagsAfterNotifyChange(kDiary, 2, 0, 1, "DIALY", "SettingNotify"), QStringList({"0", "1"}));
    agent->ChangeNotifyState(diary, 2, 0, 0);
    // Unknown date kinds and records change nothing.
    agent->ChangeNotifyState(diary, 2, 1, 1);
    agent->ChangeNotifyState(diary, 99, 0, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT SettingNotify FROM DIALY ORDER BY ID")), QStringList({"0", "0"}));
    // The health genre has no dated items.
    ASSERT_EQ(activate(kHealth), 0);
    writeHealth(QStringLiteral("A"), QString(), QString(), QString());
    EXPECT_EQ(items(0, QDate(2000, 1, 1), QDate(2100, 1, 1)).size(), 2);
}

TEST_F(GenreCommands, ScreenshotsOfBothCardsAndTheList)
{
    ASSERT_NO_FATAL_FAILURE(openGenre(kHealth));
    writeHealth(QStringLiteral("山田花子"), QStringLiteral("158.2"), QStringLiteral("1.2"),
        QStringLiteral("定期健診"));
    edit(WEIGHT)->setText(QStringLiteral("52.00"));
    screenshot(QStringLiteral("health"));
    ASSERT_EQ(activate(kDiary), 0);
    writeDiary(QStringLiteral("公園で花見"), QStringLiteral("18.5"), QStringLiteral("晴れ"));
    writeDiary(QStringLiteral("歯医者の予約"), QStringLiteral("15"));
    ASSERT_NO_FATAL_FAILURE(screenshotsOfCardAndList(QStringLiteral("diary"), 30031));
    // Activated again: a new list window, filled from the data file.
    ASSERT_EQ(activate(kHealth), 0);
    tabView->SetActiveItem(1);
    QCoreApplication::processEvents();
    ASSERT_NE(grid(HLIST), nullptr);
    EXPECT_EQ(grid(HLIST)->fixedRows(), 1);
    EXPECT_TRUE(grid(HLIST)->horizontalHeader()->isVisible());
    screenshot(QStringLiteral("health"), QStringLiteral("list"));
}

} // namespace
