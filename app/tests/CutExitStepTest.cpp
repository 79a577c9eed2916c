// What the start makes of the files an exit write-out left when it was cut
// short, in states no single kill at a write leaves: a rename cut between its
// link and its unlink, a note whose mark is reached through a link, and the
// written-out file whole but not yet marked. Each state is built by hand and
// handed to the real start of the data file's life.

#include "app/HrbApp.h"
#include "app/startup/DataFileLife.h"
#include "app/tests/RecordHousehold.h"
#include "platform/dao/Connection.h"
#include "platform/dao/TableDef.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

// Named: the tests of this folder are compiled together.
namespace cut_exit {

namespace {

const QByteArray kKey = "kopfet-7.3";
// The names an exit write-out gives its file: the kept name, the temporary
// it is written under, and the engine's temporary of that.
const QString kExit = QStringLiteral("default.exit-20261201-080000.hrb");
const QString kTemporary = kExit + QStringLiteral(".hrbtmp-0a1b2c3d");
const QString kEngineTemporary = kTemporary + QStringLiteral(".hrbtmp-4e5f6a7b");

using Records = std::set<int>;

// A data file holding the records of the given numbers.
void writeHousehold(const QString &path, const Records &records)
{
    writeRecordHousehold(path, kKey, std::vector<int>(records.begin(), records.end()));
}

std::optional<Records> recordsIn(const QString &path)
{
    return recordsOfHousehold(path, kKey);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct stat statOf(const QString &path)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// The session note of an exit write-out under way: the owner is the file
// the data file's name held at start, gone since or replaced. With a mark,
// the mark names `finished` and is taken of the file `marked` as it is now.
QByteArray exitNote(bool inPlace, const QString &finished = {}, const QString &marked = {})
{
    QByteArray text = QByteArray("device=1\ninode=2\nhead=00\nexit=")
        + (inPlace ? "write-out-in-place" : "write-out") + "\nwritten=" + kExit.toUtf8() + '\n';
    if (finished.isEmpty())
        return text;
    struct stat st = {};
    EXPECT_EQ(::stat(QFile::encodeName(marked).constData(), &st), 0);
    return text + "finished=" + finished.toUtf8()
        + "\nfinished-device=" + QByteArray::number(quint64(st.st_dev)) + "\nfinished-inode="
        + QByteArray::number(quint64(st.st_ino)) + "\nfinished-head=" + bytesOf(marked).left(16).toHex()
        + "\nfinished-size=" + QByteArray::number(qint64(st.st_size)) + "\nfinished-whole=1\n";
}

class CutExitStep : public ::testing::Test
{
protected:
    hrb::test::TempProgramFolder folder;
    hrb::test::MessageBoxRecorder boxes;
    hrb::test::FixedClock clock {QDate(2026, 12, 14)};

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
        // The household at start: the saves of the run are record 3.
        writeHousehold(copy(), {1, 2});
        ASSERT_FALSE(HasFatalFailure());
    }
    QString inData(const QString &name) const { return folder.dataFolder() + u'/' + name; }
    QString copy() const { return inData(QStringLiteral("default.BAK")); }
    // The file an exit writes out of the file it holds open, as the
    // write-out writes it (the order tag last); the run saved record 3.
    void writeOut(const QString &target)
    {
        const QString held = folder.filePath(QStringLiteral("held.hrb"));
        writeHousehold(held, {1, 2, 3});
        ASSERT_FALSE(HasFatalFailure());
        hrb::dao::Connection c;
        ASSERT_TRUE(c.open(held, kKey).ok());
        ASSERT_TRUE(c.exportReadable(target, kKey, hrb::dao::GeneralOrder).result.ok());
    }
    void writeNote(const QByteArray &text)
    {
        ASSERT_TRUE(hrb::files::replaceAtomically(inData(QStringLiteral("default.session")), text).ok());
    }
    hrb::app::StartupFiles start()
    {
        hrb::app::DataFileLife life(folder.path(), folder.dataFile(), QString::fromUtf8(kKey),
            CHrbApp::databaseServices().checkDataFile);
        return life.check();
    }
    QStringList named(const QString &pattern) const
    {
        return QDir(folder.dataFolder()).entryList({pattern}, QDir::Files | QDir::System);
    }
    // The start-up copy of a start on a replaced file, kept aside.
    QString startupKept() const { return inData(QStringLiteral("default.start-20261214-090000.hrb")); }
    QString told() const { return boxes.texts().join(u'\n'); }
};

enum class Link {
    SymbolicUnderTheExitName,
    HardUnderTheExitName,
    HardUnderTheTemporaryName,
};

struct LinkCase
{
    const char *name;
    bool deleted; // else another file took the data file's name
    Link link;
};

HRB_CASE_FIXTURE(MarkThroughALink, CutExitStep, LinkCase)

} // namespace

// A note whose mark is another household's file, reached through a link
// under the exit file's name or its temporary name: the start took that
// file for the one the exit wrote, put it in place as the data file and
// deleted the start-up copy.
TEST_P(MarkThroughALink, PutsNothingInPlaceAndKeepsTheStartupCopy)
{
    const LinkCase &c = GetParam();
    const QString other = folder.filePath(QStringLiteral("elsewhere/other.hrb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).absolutePath()));
    writeHousehold(other, {7, 8, 9});
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray otherBytes = bytesOf(other);
    const ino_t otherInode = statOf(other).st_ino;
    if (!c.deleted) {
        writeHousehold(folder.dataFile(), {5});
        ASSERT_FALSE(HasFatalFailure());
    }
    writeNote(exitNote(c.deleted, kTemporary, other));
    const QString under = inData(c.link == Link::HardUnderTheTemporaryName ? kTemporary : kExit);
    const QByteArray from = QFile::encodeName(other);
    const QByteArray to = QFile::encodeName(under);
    if (c.link == Link::SymbolicUnderTheExitName)
        ASSERT_EQ(::symlink(from.constData(), to.constData()), 0);
    else
        ASSERT_EQ(::link(from.constData(), to.constData()), 0);

    ASSERT_EQ(start(), hrb::app::StartupFiles::Ready) << told().toStdString();
    EXPECT_EQ(bytesOf(other), otherBytes) << "the other household's file is left as it was";
    const struct stat data = statOf(folder.dataFile());
    EXPECT_TRUE(S_ISREG(data.st_mode));
    EXPECT_NE(data.st_ino, otherInode);
    if (c.deleted) {
        EXPECT_EQ(recordsIn(folder.dataFile()), Records({1, 2})) << "the start-up copy is the data file";
    } else {
        EXPECT_EQ(recordsIn(folder.dataFile()), Records({5}));
        EXPECT_EQ(recordsIn(startupKept()), Records({1, 2})) << told().toStdString();
    }
    EXPECT_FALSE(told().contains(QStringLiteral("として使います"))) << told().toStdString();
    EXPECT_TRUE(named(QStringLiteral("*.hrbtmp-*")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkThroughALink,
    ::testing::Values(LinkCase {"DeletedSymbolicLinkUnderTheExitName", true, Link::SymbolicUnderTheExitName},
        LinkCase {"DeletedHardLinkUnderTheExitName", true, Link::HardUnderTheExitName},
        LinkCase {"DeletedHardLinkUnderTheTemporaryName", true, Link::HardUnderTheTemporaryName},
        LinkCase {"ReplacedSymbolicLinkUnderTheExitName", false, Link::SymbolicUnderTheExitName},
        LinkCase {"ReplacedHardLinkUnderTheExitName", false, Link::HardUnderTheExitName},
        LinkCase {"ReplacedHardLinkUnderTheTemporaryName", false, Link::HardUnderTheTemporaryName}),
    hrb::test::byCaseName);

namespace {

enum class Written {
    Whole, // under its temporary name
    WholeUnderTheEngineName, // synced, the engine's rename not begun
    WholeUnderBothNames, // the engine's rename cut after its link
    WithoutTheOrderTag, // the export cut before its last step
    Damaged,
};

struct UnmarkedCase
{
    const char *name;
    bool deleted;
    Written written;
    bool kept;
};

HRB_CASE_FIXTURE(UnmarkedWriteOut, CutExitStep, UnmarkedCase)

} // namespace

// The exit's write-out of a deleted or replaced file was killed after its
// file was written whole and synced, before the mark: the start removed the
// file as a leftover, and for a deleted file showed the start-up state with
// no box at all. A file that does not read whole or lacks the tag the
// export sets last is one cut short, and goes as before.
TEST_P(UnmarkedWriteOut, AWholeFileIsKeptForTheRestoreAndTold)
{
    const UnmarkedCase &c = GetParam();
    if (!c.deleted) {
        writeHousehold(folder.dataFile(), {5});
        ASSERT_FALSE(HasFatalFailure());
    }
    const bool underEngineName
        = c.written == Written::WholeUnderTheEngineName || c.written == Written::WholeUnderBothNames;
    const QString file = inData(underEngineName ? kEngineTemporary : kTemporary);
    writeOut(file);
    ASSERT_FALSE(HasFatalFailure());
    if (c.written == Written::WholeUnderBothNames) {
        ASSERT_EQ(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(inData(kTemporary)).constData()),
            0);
    } else if (c.written == Written::WithoutTheOrderTag) {
        hrb::dao::Connection t;
        ASSERT_TRUE(t.open(file, kKey).ok());
        ASSERT_TRUE(t.setOrder(0).ok());
    } else if (c.written == Written::Damaged) {
        ASSERT_TRUE(hrb::test::overwritePage(file, hrb::test::pageCount(file)));
    }
    writeNote(exitNote(c.deleted));

    ASSERT_EQ(start(), hrb::app::StartupFiles::Ready) << told().toStdString();
    EXPECT_TRUE(named(QStringLiteral("*.hrbtmp-*")).isEmpty())
        << named(QStringLiteral("*")).join(u' ').toStdString();
    // The start-up state is the data file, or kept aside beside another.
    if (c.deleted) {
        EXPECT_EQ(recordsIn(folder.dataFile()), Records({1, 2}));
    } else {
        EXPECT_EQ(recordsIn(folder.dataFile()), Records({5}));
        EXPECT_EQ(recordsIn(startupKept()), Records({1, 2}));
    }
    const QString exitFile = inData(kExit);
    if (!c.kept) {
        EXPECT_FALSE(hrb::files::exists(exitFile));
        EXPECT_FALSE(told().contains(kExit)) << told().toStdString();
        return;
    }
    EXPECT_EQ(recordsIn(exitFile), Records({1, 2, 3})) << "every save of the run";
    EXPECT_EQ(statOf(exitFile).st_nlink, 1u);
    // The box names it, and how to bring it back.
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.texts()[0].contains(u'"' + exitFile + u'"')) << told().toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("「復元」"))) << told().toStdString();
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Warning);
    EXPECT_EQ(boxes.boxes().size(), c.deleted ? 1 : 2) << told().toStdString();

    // Told once: the next start goes on as after any run.
    boxes.clear();
    ASSERT_EQ(start(), hrb::app::StartupFiles::Ready);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << told().toStdString();
    EXPECT_EQ(recordsIn(exitFile), Records({1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnmarkedWriteOut,
    ::testing::Values(UnmarkedCase {"DeletedWhole", true, Written::Whole, true},
        UnmarkedCase {"ReplacedWhole", false, Written::Whole, true},
        UnmarkedCase {"DeletedWholeUnderTheEngineName", true, Written::WholeUnderTheEngineName, true},
        UnmarkedCase {"DeletedWholeUnderBothNames", true, Written::WholeUnderBothNames, true},
        UnmarkedCase {"DeletedWithoutTheOrderTag", true, Written::WithoutTheOrderTag, false},
        UnmarkedCase {"ReplacedWithoutTheOrderTag", false, Written::WithoutTheOrderTag, false},
        UnmarkedCase {"DeletedDamaged", true, Written::Damaged, false}),
    hrb::test::byCaseName);

namespace {

enum class LeftUnder {
    TheExitNameAndTheDataFile, // the rename into the data file's free name
    TheTemporaryAndTheExitName, // the rename of the finished file to its kept name
};

struct SecondNameCase
{
    const char *name;
    bool deleted;
    LeftUnder left;
};

HRB_CASE_FIXTURE(RenameCutAfterItsLink, CutExitStep, SecondNameCase)

} // namespace

// The write-out's file, finished and marked, was being renamed when the
// kill came between the rename's link and its unlink. Under the data file's
// name with the exit name beside it, the exit name stayed for good: a
// second name of the data file, which 復元 listed.
TEST_P(RenameCutAfterItsLink, TheNameLeftBehindGoesAndTheStepFinishes)
{
    const SecondNameCase &c = GetParam();
    if (!c.deleted) {
        writeHousehold(folder.dataFile(), {5});
        ASSERT_FALSE(HasFatalFailure());
    }
    const QString temporary = inData(kTemporary);
    const QString exitFile = inData(kExit);
    writeOut(temporary);
    ASSERT_FALSE(HasFatalFailure());
    // Marked as the step marks it: the file alone under its temporary name.
    writeNote(exitNote(c.deleted, kTemporary, temporary));
    auto link = [](const QString &from, const QString &to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    };
    if (c.left == LeftUnder::TheExitNameAndTheDataFile) {
        ASSERT_TRUE(hrb::files::renameNoReplace(temporary, exitFile).ok());
        ASSERT_EQ(link(exitFile, folder.dataFile()), 0);
    } else {
        ASSERT_EQ(link(temporary, exitFile), 0);
    }

    ASSERT_EQ(start(), hrb::app::StartupFiles::Ready) << told().toStdString();
    EXPECT_TRUE(named(QStringLiteral("*.hrbtmp-*")).isEmpty());
    // The finished file holds all the start-up copy held: the copy went, as
    // the exit would have removed it.
    EXPECT_TRUE(named(QStringLiteral("default.start-*")).isEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1) << told().toStdString();
    if (c.deleted) {
        EXPECT_EQ(recordsIn(folder.dataFile()), Records({1, 2, 3})) << "every save of the run";
        EXPECT_EQ(statOf(folder.dataFile()).st_nlink, 1u);
        EXPECT_FALSE(hrb::files::exists(exitFile));
        EXPECT_TRUE(boxes.texts()[0].contains(u'"' + folder.dataFile() + u'"')) << told().toStdString();
    } else {
        EXPECT_EQ(recordsIn(folder.dataFile()), Records({5}));
        EXPECT_EQ(recordsIn(exitFile), Records({1, 2, 3}));
        EXPECT_EQ(statOf(exitFile).st_nlink, 1u);
        EXPECT_TRUE(boxes.texts()[0].contains(u'"' + exitFile + u'"')) << told().toStdString();
    }
    EXPECT_EQ(QDir(folder.dataFolder()).entryList({QStringLiteral("default.exit-*")}, QDir::Files).size(),
        c.deleted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenameCutAfterItsLink,
    ::testing::Values(
        SecondNameCase {"DeletedExitNameBesideTheDataFile", true, LeftUnder::TheExitNameAndTheDataFile},
        SecondNameCase {"DeletedTemporaryBesideTheExitName", true, LeftUnder::TheTemporaryAndTheExitName},
        SecondNameCase {"ReplacedTemporaryBesideTheExitName", false, LeftUnder::TheTemporaryAndTheExitName}),
    hrb::test::byCaseName);

} // namespace cut_exit
