/*
 * Tests the data file's start and exit steps. prepareDataFile is given the program folder, the
 * data file and a check, and must end in Ready or Stop. askExitChoice, applyExitChoice and
 * reportExitFailure decide and carry out what happens to the data file and its start-up copy
 * default.BAK at exit. Each test builds files in its own temporary program folder, and the message
 * box recorder stands in for every box shown. A process-wide fault hook makes chosen file steps
 * fail; TearDown clears it so a failing rename cannot reach the next test.
 */
#include "app/startup/DataFileSteps.h"
#include "app/tests/FakeDataFile.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace hrb::app;

namespace {

class DataFileSteps : public ::testing::Test
{
protected:
    // Each test gets a fresh folder; the data file is data/default.hrb inside it.
    hrb::test::TempProgramFolder folder;
    // Boxes are recorded rather than shown; answer() sets what an asking box returns.
    hrb::test::MessageBoxRecorder boxes;
    QString copy() const { return folder.filePath(QStringLiteral("data/default.BAK")); }
    // The fault hook is global, so a hook left set would make later tests fail their renames.
    void TearDown() override { hrb::files::setFaultHook(nullptr); }
    // fakeCheck, and as the library's check a missing file's start-up copy
    // takes its place.
    DataFileCheck checkTakingTheCopy() const
    {
        // Captures this, because copy() needs the fixture's folder.
        return [this](const QString &dataFile) {
            // The rename happens only when the data file is missing and a copy exists; otherwise
            // this check behaves exactly as fakeCheck.
            if (!hrb::files::exists(dataFile) && hrb::files::exists(copy()))
                EXPECT_TRUE(hrb::files::renameNoReplace(copy(), dataFile));
            // The fake check's result is wrapped as the CheckOutcome the steps expect from a
            // check.
            return CheckOutcome(fakeCheck(dataFile));
        };
    }
};

} // namespace

TEST_F(DataFileSteps, FirstRunCreatesTheFileAndAnEmptyStartupCopy)
{
    // With no data file at all, the check makes a new one, which the test expects to read "empty".
    ASSERT_EQ(prepareDataFile(folder.path(), folder.dataFile(), fakeCheck), StartupFiles::Ready);
    EXPECT_EQ(readAll(folder.dataFile()), "empty");
    // Discarding at exit must have a state to go back to.
    EXPECT_EQ(readAll(copy()), "empty");
    // A first run is silent: nothing was lost, so no box.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(DataFileSteps, NormalStartKeepsTheStartupState)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "records"));
    // The copy holds "records" while the data file holds "records+compacted", so the copy must be
    // taken before the check changes the file.
    ASSERT_EQ(prepareDataFile(folder.path(), folder.dataFile(), fakeCheck), StartupFiles::Ready);
    EXPECT_EQ(readAll(copy()), "records");
    EXPECT_EQ(readAll(folder.dataFile()), "records+compacted");
}

TEST_F(DataFileSteps, UnreadableFileIsMovedAsideUnderATimeStampAndReplaced)
{
    // The fixed time decides the name the unreadable file is moved to.
    hrb::test::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45)));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "garbage"));
    ASSERT_EQ(prepareDataFile(folder.path(), folder.dataFile(), fakeCheck), StartupFiles::Ready);

    // From 2024-03-05 07:08:09 with 45 ms, the name gets the suffix 20240305, 070809, then 45.
    const QString aside = folder.path() + QStringLiteral("/data/default.hrb.2024030507080945");
    EXPECT_EQ(readAll(aside), "garbage");
    EXPECT_EQ(readAll(folder.dataFile()), "empty");
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The box names the aside file between quotes so the user can find it.
    EXPECT_EQ(boxes.boxes()[0].text,
        QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。\nなお、読み込め"
                       "なかったファイルは\n\"")
            + aside + QStringLiteral("\"\nというファイル名でバックアップされています。"));
    // Information, not Warning: no records were readable, so none are missing from the new file.
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Information);
}

namespace {

// Some writes readable bytes, Nothing returns no result, and FileFailsItsCheck writes bytes the
// fake check refuses.
enum class Carried { Some, Nothing, FileFailsItsCheck };

struct CarryCase
{
    const char *name;
    Carried carried;
};

// Defines the parameterized fixture that TEST_P and INSTANTIATE below use, with CarryCase as its
// parameter.
HRB_CASE_FIXTURE(DamagedFileCarried, DataFileSteps, CarryCase)

} // namespace

// What of an unreadable file still reads is the new file; a carry that
// fails, or a file made by it that the check refuses, leaves a new empty
// file as before. The unreadable file is kept aside either way.
TEST_P(DamagedFileCarried, WhatReadsIsTheNewFileOrAnEmptyOne)
{
    const CarryCase &c = GetParam();
    hrb::test::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45)));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "garbage"));
    const QString aside = folder.path() + QStringLiteral("/data/default.hrb.2024030507080945");
    QString carriedFrom;
    // Only write is set here; the carry's other steps are left as default-constructed.
    CarryReadable carry;
    // Records the path it was given, so the test can see the carry read the damaged file where it
    // lay.
    carry.write = [&](const QString &damaged, const QString &target) {
        carriedFrom = damaged;
        std::optional<CarriedRecords> carried;
        // An empty optional means nothing could be carried.
        if (c.carried == Carried::Nothing)
            return carried;
        EXPECT_TRUE(hrb::files::replaceAtomically(
            target, c.carried == Carried::Some ? QByteArray("what reads") : QByteArray("garbage")));
        // These counts reach the box as 32,019件, 1件 and 2件; whole is false, so the box words it as
        // a partial carry.
        carried = CarriedRecords {.records = 32019, .lost = 1, .emptied = 2, .whole = false};
        return carried;
    };
    ASSERT_EQ(
        prepareDataFile(folder.path(), folder.dataFile(), fakeCheck, nullptr, carry), StartupFiles::Ready);
    // Read where it is: it goes aside only once the new file is whole.
    EXPECT_EQ(carriedFrom, folder.dataFile());
    EXPECT_EQ(readAll(aside), "garbage");
    const QString kept = QStringLiteral("\nなお、読み込めなかったファイルは\n\"") + aside
        + QStringLiteral("\"\nというファイル名でバックアップされています。");
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The carried file passes the check ("+compacted"), and the start-up copy is taken of it
    // before that.
    if (c.carried == Carried::Some) {
        EXPECT_EQ(readAll(folder.dataFile()), "what reads+compacted");
        EXPECT_EQ(readAll(copy()), "what reads");
        // The file set aside is no backup: 復元 refuses it.
        EXPECT_EQ(boxes.texts()[0],
            QStringLiteral(
                "データファイルの読み込みに失敗したので新しいファイルを作成しました。\n"
                "データファイルの一部が壊れていたため、読み込めたデータ（32,019件）を新しいファイルに"
                "移しました。\n読み込めなかったデータ（1件）は移せませんでした。\n"
                "一部の項目を読み込めなかったデータ（2件）は、その項目を空にして移しました。\n"
                "読み込めなかったファイルは\n\"%1\"\nというファイル名で残してあります。\n"
                "残したファイルは壊れているため「復元」では読み込めません。\n"
                "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
                "バックアップした時点のデータに戻せます。")
                .arg(aside));
        // Warning, because some records were lost or emptied.
        EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    } else {
        // Nothing carried and a refused carry end the same way: a new empty file and an empty
        // copy.
        EXPECT_EQ(readAll(folder.dataFile()), "empty");
        EXPECT_EQ(readAll(copy()), "empty");
        EXPECT_EQ(boxes.texts()[0],
            QStringLiteral("データファイルの読み込みに失敗したので新しいファイルを作成しました。") + kept);
        EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Information);
    }
    // No file under a temporary name may be left behind, whichever way the carry ended.
    EXPECT_TRUE(QDir(folder.dataFolder()).entryList({QStringLiteral("*.hrbtmp-*")}, QDir::Files).isEmpty());
}

// byCaseName supplies each instance's name from the case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileCarried,
    ::testing::Values(CarryCase {"Some", Carried::Some}, CarryCase {"Nothing", Carried::Nothing},
        CarryCase {"FileFailsItsCheck", Carried::FileFailsItsCheck}),
    hrb::test::byCaseName);

// A journal beside an unreadable file holds that file's pages as they were
// before a change: left behind, the engine would have played them into the
// file that took the name.
TEST_F(DataFileSteps, UnreadableFileGoesAsideWithItsJournal)
{
    hrb::test::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45)));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "garbage"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb-journal"), "pages before"));
    ASSERT_EQ(prepareDataFile(folder.path(), folder.dataFile(), fakeCheck), StartupFiles::Ready);
    const QString aside = folder.path() + QStringLiteral("/data/default.hrb.2024030507080945");
    EXPECT_EQ(readAll(aside), "garbage");
    // The journal moves with its file, keeping the same suffix after the new name.
    EXPECT_EQ(readAll(aside + QStringLiteral("-journal")), "pages before");
    EXPECT_FALSE(hrb::files::exists(folder.dataFile() + QStringLiteral("-journal")));
    EXPECT_EQ(readAll(folder.dataFile()), "empty");
}

namespace {

struct JournalCase
{
    const char *name;
    // The bytes written as default.hrb-journal before the start.
    QByteArray journal;
    // Whether the expectations treat this journal as holding a change.
    bool holdsAChange;
};

HRB_CASE_FIXTURE(JournalBesideAFileKeptInUse, DataFileSteps, JournalCase)

} // namespace

// A damaged file a run kept in use holds saves its start-up copy lacks. A
// journal beside it whose header was never finished holds no change, yet it
// stopped the carry: the copy had gone aside and a new empty file took the
// name. Such a journal goes, the copy goes aside and what reads is carried.
// Beside one that holds a change nothing can be carried: the copy is taken
// and the box says where the saves are.
TEST_P(JournalBesideAFileKeptInUse, WhatReadsIsCarriedOrTheCopyIsTakenWithTheSavesNamed)
{
    const JournalCase &c = GetParam();
    hrb::test::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45)));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "garbage"));
    // The journal sits beside the unreadable file before the start.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb-journal"), c.journal));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.BAK"), "at start"));
    const QString aside = folder.path() + QStringLiteral("/data/default.hrb.2024030507080945");
    // Where keepCopyAside moves the start-up copy.
    const QString keptCopy = folder.filePath(QStringLiteral("data/default.start.hrb"));
    CarryReadable carry;
    carry.write = [](const QString &, const QString &target) {
        EXPECT_TRUE(hrb::files::replaceAtomically(target, "what reads"));
        // A whole carry of 3 records, which the box reports as all data (すべて（3件）).
        return std::optional<CarriedRecords>(CarriedRecords {.records = 3, .whole = true});
    };
    // Counts how often the steps set the copy aside, so both branches can check it.
    int keptAside = 0;
    carry.keepCopyAside = [&] {
        ++keptAside;
        return hrb::files::renameNoReplace(copy(), keptCopy).ok();
    };
    // The check takes the copy when the data file is missing; that is how the copy becomes the
    // data file in the journal-with-a-change case.
    ASSERT_EQ(prepareDataFile(folder.path(), folder.dataFile(), checkTakingTheCopy(), nullptr, carry),
        StartupFiles::Ready);
    EXPECT_EQ(readAll(aside), "garbage");
    EXPECT_FALSE(hrb::files::exists(folder.dataFile() + QStringLiteral("-journal")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    if (!c.holdsAChange) {
        // The copy went aside exactly once and kept its start-up bytes.
        EXPECT_EQ(keptAside, 1);
        EXPECT_EQ(readAll(keptCopy), "at start");
        EXPECT_EQ(readAll(folder.dataFile()), "what reads+compacted");
        // A journal holding no change is removed, not kept beside the aside file.
        EXPECT_FALSE(hrb::files::exists(aside + QStringLiteral("-journal")));
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("データをすべて（3件）")))
            << boxes.texts()[0].toStdString();
        return;
    }
    // Beside a journal holding a change, the carry is never tried and the copy never goes aside.
    EXPECT_EQ(keptAside, 0);
    // The copy took the data file's name through checkTakingTheCopy and then passed the check.
    EXPECT_EQ(readAll(folder.dataFile()), "at start+compacted");
    // This journal stays with the unreadable file, unchanged.
    EXPECT_EQ(readAll(aside + QStringLiteral("-journal")), c.journal);
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral(
            "データファイルの読み込みに失敗したので、前回起動時のデータ（起動時のコピー）を"
            "読み込みました。\n読み込めなかったファイルは\n\"%1\"\nというファイル名で残してあります。"
            "前回の起動中に保存した内容は、このファイルにだけ入っています。\n"
            "残したファイルは壊れているため「復元」では読み込めません。")
            .arg(aside));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
}

// The first case is 512 zero bytes followed by text; the second is an empty journal.
INSTANTIATE_TEST_SUITE_P(Cases, JournalBesideAFileKeptInUse,
    ::testing::Values(JournalCase {"HeaderNeverFinished", QByteArray(512, '\0') + "pages before", false},
        JournalCase {"Empty", QByteArray(), false}, JournalCase {"HoldsAChange", "pages before", true}),
    hrb::test::byCaseName);

namespace {

struct CopyBackCase
{
    const char *name;
    bool copyInPlace; // the copy goes aside here, before the carry
};

HRB_CASE_FIXTURE(NothingCarriedOfAFileKeptInUse, DataFileSteps, CopyBackCase)

} // namespace

// The start-up copy of a file a run kept in use with its saves went aside
// at this start, and nothing of the file could be carried: the copy comes
// back and is taken, never a new empty file.
TEST_P(NothingCarriedOfAFileKeptInUse, TakesItsCopyBack)
{
    hrb::test::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45)));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "garbage"));
    const QString keptCopy = folder.filePath(QStringLiteral("data/default.start.hrb"));
    // The copy starts either in place, to be set aside during this start, or already at its aside
    // name.
    ASSERT_TRUE(folder.writeFile(GetParam().copyInPlace ? QStringLiteral("data/default.BAK")
                                                        : QStringLiteral("data/default.start.hrb"),
        "at start"));
    CarryReadable carry;
    // The carry always returns an empty result, so nothing is carried.
    carry.write = [](const QString &, const QString &) { return std::optional<CarriedRecords>(); };
    // keepCopyAside is set only when there is a copy in place to move.
    if (GetParam().copyInPlace)
        carry.keepCopyAside = [&] { return hrb::files::renameNoReplace(copy(), keptCopy).ok(); };
    // Moving the copy back to default.BAK lets checkTakingTheCopy rename it into the empty data
    // file name.
    carry.takeCopyBack = [&] { return hrb::files::renameNoReplace(keptCopy, copy()).ok(); };
    ASSERT_EQ(prepareDataFile(folder.path(), folder.dataFile(), checkTakingTheCopy(), nullptr, carry),
        StartupFiles::Ready);
    // The data file is the start-up copy after the check, never a new "empty" file.
    EXPECT_EQ(readAll(folder.dataFile()), "at start+compacted");
    // In both cases the aside copy name is gone, because the copy came back.
    EXPECT_FALSE(hrb::files::exists(keptCopy));
    const QString aside = folder.path() + QStringLiteral("/data/default.hrb.2024030507080945");
    EXPECT_EQ(readAll(aside), "garbage");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(
        QStringLiteral("前回の起動中に保存した内容は、このファイルにだけ入っています。")))
        << boxes.texts()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingCarriedOfAFileKeptInUse,
    ::testing::Values(CopyBackCase {"CopySetAsideBefore", false}, CopyBackCase {"CopySetAsideHere", true}),
    hrb::test::byCaseName);

TEST_F(DataFileSteps, JournalThatCannotGoAlongKeepsTheFileInPlace)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "garbage"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb-journal"), "pages before"));
    // Only the journal's rename fails, so the data file could move but its journal could not.
    hrb::files::setFaultHook([](const QString &step, const QString &path) {
        return step == QLatin1String("rename") && path.endsWith(QLatin1String("-journal"));
    });
    // Stop: moving the file without its journal would leave that journal beside whatever took the
    // name.
    EXPECT_EQ(prepareDataFile(folder.path(), folder.dataFile(), fakeCheck), StartupFiles::Stop);
    EXPECT_EQ(readAll(folder.dataFile()), "garbage");
    EXPECT_EQ(readAll(folder.dataFile() + QStringLiteral("-journal")), "pages before");
    // Only the data file and its journal exist, so no new file was made.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files).size(), 2) << "nothing else made";
}

TEST_F(DataFileSteps, UnreadableFileThatCannotBeMovedStopsWithoutANewFile)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "garbage"));
    // Every rename fails, so the unreadable file cannot go aside.
    hrb::files::setFaultHook(
        [](const QString &step, const QString &) { return step == QLatin1String("rename"); });
    EXPECT_EQ(prepareDataFile(folder.path(), folder.dataFile(), fakeCheck), StartupFiles::Stop);
    EXPECT_EQ(readAll(folder.dataFile()), "garbage");
    ASSERT_EQ(boxes.boxes().size(), 1);
    // An Error box, and one that never claims a new file was made.
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_FALSE(boxes.texts()[0].contains(QStringLiteral("作成しました")));
}

TEST_F(DataFileSteps, MissingEngineEndsWithTheInstallMessage)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "records"));
    // A check returning 2 must end the start with the install message and touch no file.
    EXPECT_EQ(prepareDataFile(folder.path(), folder.dataFile(), [](const QString &) { return 2; }),
        StartupFiles::Stop);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("DAOがインストールされていません。再度インストールを行ってください。")});
    EXPECT_EQ(readAll(folder.dataFile()), "records");
}

// Memory that ran out while the start read the file says nothing of the
// file: it stays where it is, and the program ends saying why.
TEST_F(DataFileSteps, NoMemoryToReadTheFileMovesNothingAndSaysSo)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "records"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.BAK"), "at start"));
    const auto check = [](const QString &) {
        // The check reports a fault of NoMemory instead of a verdict on the file.
        return CheckOutcome(0, {hrb::db::DataFileFault::NoMemory, false});
    };
    EXPECT_EQ(prepareDataFile(folder.path(), folder.dataFile(), check), StartupFiles::Stop);
    EXPECT_EQ(readAll(folder.dataFile()), "records");
    EXPECT_EQ(readAll(copy()), "at start");
    // Exactly the two files that were there before: nothing moved aside, nothing created.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files),
        (QStringList {QStringLiteral("default.BAK"), QStringLiteral("default.hrb")}));
    EXPECT_EQ(boxes.texts(),
        QStringList {
            QStringLiteral("メモリが不足しているため、データファイル\n\"%1\"\nを確認できませんでした。\n"
                           "データファイルはそのまま残してあります。\n"
                           "ほかのプログラムを終了してから、もう一度起動してください。")
                .arg(folder.dataFile())});
}

struct ExitCase
{
    const char *name;
    // Whether the run changed anything; when false the user is not asked.
    bool changed;
    // Matters only when the box is shown.
    int answer; // the box's answer when asked
    ExitChoice expectedChoice;
    // Expected bytes of the data file after the choice is applied.
    const char *dataAfter;
    // Whether default.BAK still exists afterwards.
    bool copyRemains;
};

HRB_CASE_FIXTURE(ExitFiles, DataFileSteps, ExitCase)

TEST_P(ExitFiles, KeepOrGoBackToTheStartupState)
{
    const ExitCase &c = GetParam();
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "changed"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.BAK"), "at start"));
    boxes.answer(c.answer);

    // A changed run asks 変更を保存しますか？ and maps the answer to a choice.
    const ExitChoice choice = askExitChoice(c.changed, nullptr);
    EXPECT_EQ(choice, c.expectedChoice);
    EXPECT_EQ(
        boxes.texts(), c.changed ? QStringList {QStringLiteral("変更を保存しますか？")} : QStringList {});
    // Keep removes the copy, Discard puts the copy back as the data file, and Cancel leaves both
    // files as they are.
    ASSERT_TRUE(applyExitChoice(choice, folder.dataFile()).ok());
    EXPECT_EQ(readAll(folder.dataFile()), QByteArray(c.dataAfter));
    EXPECT_EQ(hrb::files::exists(copy()), c.copyRemains);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitFiles,
    ::testing::Values(
        ExitCase {"yes_keeps_the_changes", true, hrb::IdYes, ExitChoice::Keep, "changed", false},
        ExitCase {"no_goes_back", true, hrb::IdNo, ExitChoice::Discard, "at start", false},
        ExitCase {"cancel_keeps_both", true, hrb::IdCancel, ExitChoice::Cancel, "changed", true},
        ExitCase {"no_change_goes_back_unasked", false, hrb::IdYes, ExitChoice::Discard, "at start", false}),
    hrb::test::byCaseName);

TEST_F(DataFileSteps, FailedSwapAtExitLeavesBothFiles)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "changed"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.BAK"), "at start"));
    hrb::files::setFaultHook(
        [](const QString &step, const QString &) { return step == QLatin1String("rename"); });
    // Discard with every rename failing reports failure and changes neither file.
    EXPECT_FALSE(applyExitChoice(ExitChoice::Discard, folder.dataFile()).ok());
    EXPECT_EQ(readAll(folder.dataFile()), "changed");
    EXPECT_EQ(readAll(copy()), "at start");
}

TEST_F(DataFileSteps, DiscardAfterAFirstRunReturnsToTheEmptyFile)
{
    // A first run leaves an "empty" start-up copy, so Discard has something to return to.
    ASSERT_EQ(prepareDataFile(folder.path(), folder.dataFile(), fakeCheck), StartupFiles::Ready);
    ASSERT_TRUE(hrb::files::replaceAtomically(folder.dataFile(), "new records").ok());
    ASSERT_TRUE(applyExitChoice(ExitChoice::Discard, folder.dataFile()).ok());
    EXPECT_EQ(readAll(folder.dataFile()), "empty");
}

struct ExitTroubleCase
{
    const char *name;
    const char *dataBefore; // null: the data file is gone
    const char *copyBefore; // null: no start-up copy
    ExitChoice choice;
    bool changed;
    const char *dataAfter;
    const char *copyAfter;
    const char *told; // part of the box's text; null: no box
};

HRB_CASE_FIXTURE(ExitTrouble, DataFileSteps, ExitTroubleCase)

// A data file deleted while the program ran, then はい at exit, took the
// start-up copy with it: the next start made an empty file, all records gone.
TEST_P(ExitTrouble, NothingSavedIsLostAndTheUserIsTold)
{
    const ExitTroubleCase &c = GetParam();
    if (c.dataBefore) {
        ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), c.dataBefore));
    }
    if (c.copyBefore) {
        ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.BAK"), c.copyBefore));
    }
    // The third argument tells applyExitChoice whether the run changed anything.
    ASSERT_TRUE(applyExitChoice(c.choice, folder.dataFile(), c.changed).ok());
    EXPECT_EQ(readAll(folder.dataFile()), QByteArray(c.dataAfter));
    EXPECT_EQ(readAll(copy()), QByteArray(c.copyAfter));
    if (!c.told) {
        EXPECT_TRUE(boxes.boxes().isEmpty());
        return;
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    // Only part of the text is compared, so the rest of the wording may change.
    EXPECT_TRUE(boxes.texts()[0].contains(QString::fromUtf8(c.told))) << boxes.texts()[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitTrouble,
    ::testing::Values(ExitTroubleCase {"data_file_deleted_then_yes", nullptr, "at start", ExitChoice::Keep,
                          true, "at start", "<missing>", "起動時のコピー）をデータファイルとして残しました"},
        ExitTroubleCase {"data_file_emptied_then_yes", "", "at start", ExitChoice::Keep, true, "", "at start",
            "次回の起動時に、起動時のコピーを読み込みます"},
        ExitTroubleCase {"data_file_deleted_then_no", nullptr, "at start", ExitChoice::Discard, true,
            "at start", "<missing>", nullptr},
        ExitTroubleCase {"no_startup_copy_then_no", "changed", nullptr, ExitChoice::Discard, true, "changed",
            "<missing>", "起動時の状態に戻せません"},
        ExitTroubleCase {"no_startup_copy_unchanged", "records", nullptr, ExitChoice::Discard, false,
            "records", "<missing>", nullptr}),
    hrb::test::byCaseName);

struct ReadOnlyExitCase
{
    const char *name;
    ExitChoice choice;
    // The part of the box text that is specific to the choice.
    const char *told;
};

HRB_CASE_FIXTURE(ReadOnlyExit, DataFileSteps, ReadOnlyExitCase)

// A data folder made read-only while the program ran kept 終了 failing with
// a message that did not say why; the program now ends once told.
TEST_P(ReadOnlyExit, SaysTheCauseAndEnds)
{
    const ReadOnlyExitCase &c = GetParam();
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.hrb"), "changed"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/default.BAK"), "at start"));
    // Renames, removals and the writability check all fail, as in a read-only folder.
    hrb::files::setFaultHook([](const QString &step, const QString &) {
        return step == QLatin1String("rename") || step == QLatin1String("remove")
            || step == QLatin1String("writable");
    });
    const hrb::Status s = applyExitChoice(c.choice, folder.dataFile());
    ASSERT_FALSE(s.ok());
    // End: after a single box the program ends, instead of asking again.
    EXPECT_EQ(reportExitFailure(s, c.choice, folder.dataFile(), nullptr), AfterExitFailure::End);
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The box gives the cause (に書き込めないため) along with what could not be done.
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("に書き込めないため、")));
    EXPECT_TRUE(boxes.texts()[0].contains(QString::fromUtf8(c.told)));
    EXPECT_EQ(readAll(folder.dataFile()), "changed");
    EXPECT_EQ(readAll(copy()), "at start");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyExit,
    ::testing::Values(ReadOnlyExitCase {"yes", ExitChoice::Keep, "コピーを削除できませんでした"},
        ReadOnlyExitCase {"no", ExitChoice::Discard, "起動時の状態に戻せませんでした"}),
    hrb::test::byCaseName);
