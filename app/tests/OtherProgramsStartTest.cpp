// The start over a data file as the household's other programs leave it:
// the sqlcipher tool cut off in the middle of a change, the tool still in a
// transaction, the tool looking into a file the program was cut off in.

#include "app/HrbApp.h"
#include "app/tests/ProgramFolderTest.h"
#include "db/HrbDaoRecordSet.h"
#include "platform/dao/Connection.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CutShortWrite.h"
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using hrb::test::committedLedger;
using hrb::test::ledgerAmounts;
using hrb::test::readBytes;

const QByteArray kStartKey = "kopfet-7.3";

class OtherPrograms : public ProgramFolderTest<>
{
protected:
    CHrbApp::Services services = CHrbApp::databaseServices();
    QString journal() const { return hrb::dao::journalOf(folder.dataFile()); }

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        services.wait = [](int) {};
        // A data file as a run of the program leaves it, with the ledger.
        {
            CHrbDaoRecordSet init(folder.dataFile().toUtf8().constData(), kStartKey.constData());
            ASSERT_EQ(init.InitDB(), 1);
        }
        ASSERT_FALSE(hrb::files::exists(folder.filePath(QStringLiteral("data/default.BAK"))));
        ASSERT_TRUE(hrb::test::addLedger(folder.dataFile(), kStartKey));
    }
    CHrbApp::Start start() { return app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services); }
    QStringList dataFolderEntries() const
    {
        return QDir(folder.dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // A journal the start does not play, with the right password: the box
    // names both files and the way out; "No" changes nothing, "Yes" keeps the
    // journal under another name and the file opens as it lies.
    void expectRefusedJournalWayOut(const QByteArray &journalBytes, const std::string &fileHolds)
    {
        const QStringList entries = dataFolderEntries();
        const QByteArray fileBytes = readBytes(folder.dataFile());
        boxes.answer(hrb::IdNo);
        EXPECT_EQ(start(), CHrbApp::Start::Exit);
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
        const QRegularExpression asked(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(QStringLiteral(
                "データファイル\n\"%1\"\nの横にある変更の記録\n\"%2\"\nは、今のデータファイルの"
                "ものではない（別のファイルや、置き換える前のデータファイルのもの）か"
                "壊れているため、元に戻しませんでした。\n"
                "パスワードは正しく設定されています。\n\n"
                "変更の記録を\n\"%2.kept-")
                                           .arg(folder.dataFile(), journal()))
            + QStringLiteral("[0-9]{8}-[0-9]{6}")
            + QRegularExpression::escape(QStringLiteral(
                "\"\nという名前に変えて残し、データファイルを今のまま開きますか？\n"
                "「いいえ」を選ぶと、データファイルと変更の記録をそのまま残して終了します。"))));
        EXPECT_TRUE(asked.match(boxes.texts()[0]).hasMatch()) << boxes.texts()[0].toStdString();
        EXPECT_EQ(boxes.boxes()[0].buttons, hrb::MsgButtons::YesNo);
        EXPECT_EQ(boxes.boxes()[0].defaultButton, 1) << "No is the default";
        EXPECT_EQ(dataFolderEntries(), entries) << "nothing set aside, no start-up copy";
        EXPECT_TRUE(readBytes(folder.dataFile()) == fileBytes) << "the data file is untouched";
        EXPECT_TRUE(readBytes(journal()) == journalBytes) << "the journal is untouched";

        renewApp();
        boxes.clear();
        boxes.answer(hrb::IdYes);
        ASSERT_EQ(start(), CHrbApp::Start::Run) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
        EXPECT_FALSE(hrb::files::exists(journal()));
        const QStringList kept = QDir(folder.dataFolder())
                                     .entryList({QStringLiteral("default.hrb-journal.kept-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(readBytes(folder.filePath(QStringLiteral("data/") + kept[0])) == journalBytes)
            << "the journal is kept as it was";
        EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), fileHolds);
        ASSERT_TRUE(app->mainFrame()->close());
    }
};

} // namespace

// The tool was cut off in the middle of a change; the engine took its
// journal for an empty one, deleted it, and the start-up copy was made of
// the half-changed file (rows 25 where 5 was committed).
TEST_F(OtherPrograms, ChangeTheToolWasCutOffInIsRolledBackAtStart)
{
    ASSERT_TRUE(hrb::test::toolCutShort(folder.dataFile(), kStartKey));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(hrb::files::exists(journal()));
    EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), committedLedger());
    ASSERT_TRUE(app->mainFrame()->close());
    // Without changes the start-up copy came back: it too is the committed state.
    EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), committedLedger());
}

namespace {

// A command line split as the shell splits it: words apart at blanks, quoted
// parts in one.
QStringList shellWords(const QString &line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (const QChar c : line) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            inWord = true;
        } else if (c == u' ') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

// The inspection the README gives, as written: its command line, run in a
// folder where its relative path leads to file, and its lines at the
// tool's prompt with the password put in.
QByteArray runReadmeInspection(const QString &file, const QByteArray &password, const QByteArray &query)
{
    QFile readme(hrb::test::sourcePath(QStringLiteral("README.md")));
    if (!readme.open(QIODevice::ReadOnly))
        return "<no README>";
    const QString text = QString::fromUtf8(readme.readAll());
    const QRegularExpression block(QStringLiteral("\n    (sqlcipher [^\n]*)\n((?:    sqlite> [^\n]*\n)+)"));
    const QRegularExpressionMatch m = block.match(text);
    if (!m.hasMatch())
        return "<no inspection in the README>";
    QStringList arguments = shellWords(m.captured(1));
    const QString program = arguments.takeFirst();
    QByteArray input;
    for (const QString &line : m.captured(2).split(u'\n', Qt::SkipEmptyParts))
        input += line.mid(QStringLiteral("    sqlite> ").size()).toUtf8() + '\n';
    input.replace("<the password>", password);
    input += query + '\n';

    // The default program folder, in a home folder of the test's own.
    const QString path = QStringLiteral("$HOME/.local/share/domiba/data/default.hrb");
    if (!arguments.join(u' ').contains(path))
        return "<the README names another path>";
    QTemporaryDir where;
    QDir(where.path()).mkpath(QStringLiteral(".local/share"));
    if (!QFile::link(QFileInfo(file).absolutePath() + QStringLiteral("/.."),
            where.filePath(QStringLiteral(".local/share/domiba"))))
        return "<no link>";
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("$HOME"), where.path());
    QProcess tool;
    tool.setWorkingDirectory(where.path());
    tool.start(program, arguments);
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished();
    return tool.readAllStandardOutput() + tool.readAllStandardError();
}

} // namespace

// The README's inspection came before the next start: the tool took the
// program's journal for an empty one and deleted it, and the half-written
// save stayed in the file.
TEST_F(OtherPrograms, ReadmeInspectionAfterACutOffSaveLeavesTheSaveToBeRolledBack)
{
    ASSERT_TRUE(hrb::test::engineCutShort(folder.dataFile(), kStartKey));
    const QByteArray fileBytes = readBytes(folder.dataFile());
    const QByteArray journalBytes = readBytes(journal());

    const QByteArray seen = runReadmeInspection(
        folder.dataFile(), kStartKey, "SELECT Amount, count(*) FROM LEDGER GROUP BY Amount;");
    EXPECT_TRUE(seen.contains("attempt to write a readonly database")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("25|")) << "the half-written save is never shown as data";
    EXPECT_TRUE(readBytes(folder.dataFile()) == fileBytes) << "the data file is untouched";
    EXPECT_TRUE(readBytes(journal()) == journalBytes) << "the journal is untouched";

    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), committedLedger());
    ASSERT_TRUE(app->mainFrame()->close());

    // Once the program has run, the same inspection reads the committed rows.
    const QByteArray after = runReadmeInspection(
        folder.dataFile(), kStartKey, "SELECT Amount || ':' || count(*) FROM LEDGER GROUP BY Amount;");
    EXPECT_EQ(after.trimmed().toStdString(), committedLedger());
}

// A sound file the tool held in a transaction was taken for damaged, set
// aside, and the program started on an empty file.
struct HeldCase
{
    const char *name;
    const char *sql;
};
HRB_CASE_FIXTURE(ToolHoldsTheDataFile, OtherPrograms, HeldCase)

TEST_P(ToolHoldsTheDataFile, StartSaysSoAndMovesNothing)
{
    QProcess tool;
    ASSERT_TRUE(hrb::test::toolHolds(tool, folder.dataFile(), kStartKey, GetParam().sql));
    const QStringList entries = dataFolderEntries();
    const QByteArray fileBytes = readBytes(folder.dataFile());

    EXPECT_EQ(start(), CHrbApp::Start::Exit);
    tool.kill();
    tool.waitForFinished();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("データファイル\n\"%1\"\nは他のプログラムが使用中のため、開けませんでした。\n"
                       "データファイルはそのまま残してあります。\n"
                       "そのプログラムを終了してから、もう一度起動してください。")
            .arg(folder.dataFile()));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_TRUE(readBytes(folder.dataFile()) == fileBytes) << "the data file is untouched";
    EXPECT_EQ(dataFolderEntries(), entries) << "nothing set aside, no start-up copy";

    // The tool gone, the next start goes on over the committed rows.
    renewApp();
    boxes.clear();
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), committedLedger());
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolHoldsTheDataFile,
    ::testing::Values(HeldCase {"Exclusive", "BEGIN EXCLUSIVE;"},
        HeldCase {"ReservedBeforeAnyWrite", "BEGIN IMMEDIATE;"},
        HeldCase {"InTheMiddleOfAChange", "BEGIN; UPDATE LEDGER SET Amount = 25, Memo = Memo || 'changed';"}),
    hrb::test::byCaseName);

// A save the program was cut off in, met with another password in Hrb.ini:
// the journal cannot be rolled back with it. The file was set aside without
// its journal, which then stood beside the file that took its name.
TEST_F(OtherPrograms, JournalTheSetPasswordCannotRollBackLeavesEverythingInPlace)
{
    ASSERT_TRUE(hrb::test::engineCutShort(folder.dataFile(), kStartKey));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nDatabasePassword=another\n"));
    const QStringList entries = dataFolderEntries();
    const QByteArray fileBytes = readBytes(folder.dataFile());
    const QByteArray journalBytes = readBytes(journal());

    EXPECT_EQ(start(), CHrbApp::Start::Exit);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("データファイル\n\"%1\"\nには、書き込みの途中で中断された変更が残っています。\n"
                       "設定されたパスワードが違うか、変更の記録がこのファイルのものでないか壊れているため、"
                       "元に戻せませんでした。\n"
                       "Hrb.ini の [Setting] DatabasePassword が正しいか確認してください。\n"
                       "データファイルと変更の記録\n\"%2\"\nはそのまま残してあります。")
            .arg(folder.dataFile(), journal()));
    EXPECT_EQ(dataFolderEntries(), entries);
    EXPECT_TRUE(readBytes(folder.dataFile()) == fileBytes) << "the data file is untouched";
    EXPECT_TRUE(readBytes(journal()) == journalBytes) << "the journal is untouched";

    // With the password put right, the save is rolled back.
    ASSERT_TRUE(
        folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nDatabasePassword=" + kStartKey + "\n"));
    renewApp();
    boxes.clear();
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), committedLedger());
}

// A journal that is not the data file's own (the tool cut off in another
// household file) or whose sizes nothing vouches for was played into the
// file: its pages under another key, or the file emptied, cut to one page,
// or made terabytes long. Now the start moves nothing without the user's
// word, and then sets only the journal aside: the file opens as it was.
struct NotItsOwnCase
{
    const char *name;
    std::function<QByteArray(const QString &folder, const QByteArray &file)> journal;
};
HRB_CASE_FIXTURE(JournalNotTheFilesOwn, OtherPrograms, NotItsOwnCase)

TEST_P(JournalNotTheFilesOwn, StartAsksAndMovesOnlyTheJournal)
{
    const QByteArray crafted = GetParam().journal(folder.path(), readBytes(folder.dataFile()));
    ASSERT_FALSE(crafted.isEmpty());
    ASSERT_TRUE(hrb::test::writeBytes(journal(), crafted));
    expectRefusedJournalWayOut(crafted, committedLedger());
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalNotTheFilesOwn,
    ::testing::Values(
        NotItsOwnCase {"ToolOnAnotherFileWithAnotherPassword",
            [](const QString &f, const QByteArray &) { return hrb::test::othersToolJournal(f, "another"); }},
        NotItsOwnCase {"ToolOnAnotherFileWithTheSamePassword",
            [](const QString &f, const QByteArray &) { return hrb::test::othersToolJournal(f, kStartKey); }},
        NotItsOwnCase {"HeaderOnlyOriginalSizeZero",
            [](const QString &, const QByteArray &) { return hrb::test::craftedJournal(0, 4096, {}); }},
        NotItsOwnCase {"FilesOwnFirstPageOriginalSizeOne",
            [](const QString &, const QByteArray &file) {
                return hrb::test::craftedJournal(1, 4096, {hrb::test::CraftedRecord {1, file.left(4096)}});
            }},
        NotItsOwnCase {"FilesOwnFirstPageOriginalSizeHuge",
            [](const QString &, const QByteArray &file) {
                return hrb::test::craftedJournal(
                    0xffffffffu, 4096, {hrb::test::CraftedRecord {1, file.left(4096)}});
            }},
        NotItsOwnCase {"HeaderOnlyPageSize65536",
            [](const QString &, const QByteArray &) { return hrb::test::craftedJournal(1, 65536, {}); }}),
    hrb::test::byCaseName);

// The program (or the tool) killed in the middle of a save, then a backup
// of the same household, made by the program, put over the data file by
// hand: the journal was played into the backup, which then held neither
// itself nor the session, or was torn and set aside. Now the backup is
// what opens, as it was put there, once the user says so.
struct BackupOverCase
{
    const char *name;
    const char *savedSince; // after the backup, before the killed save
    int size; // the backup's against the session's: -1 smaller, 0 the same, 1 larger
    bool renamed; // put in place by a rename rather than copied over the file
    bool byTool;
};
HRB_CASE_FIXTURE(BackupPutOverAfterAKill, OtherPrograms, BackupOverCase)

TEST_P(BackupPutOverAfterAKill, TheBackupIsWhatOpens)
{
    const BackupOverCase &c = GetParam();
    const QString backup = folder.filePath(QStringLiteral("data/backup.hrb"));
    ASSERT_TRUE(hrb::dao::compactFile(folder.dataFile(), backup, kStartKey, hrb::dao::GeneralOrder).ok());
    {
        hrb::dao::Connection session;
        ASSERT_TRUE(session.open(folder.dataFile(), kStartKey).ok());
        ASSERT_EQ(sqlite3_exec(session.handle(), c.savedSince, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const qint64 sessionSize = QFileInfo(folder.dataFile()).size();
    ASSERT_TRUE(c.byTool ? hrb::test::toolCutShort(folder.dataFile(), kStartKey)
                         : hrb::test::engineCutShort(folder.dataFile(), kStartKey));
    const QByteArray backupBytes = readBytes(backup);
    const qint64 backupSize = backupBytes.size();
    ASSERT_EQ(backupSize < sessionSize ? -1 : backupSize > sessionSize ? 1 : 0, c.size);
    if (c.renamed) {
        ASSERT_TRUE(
            ::rename(QFile::encodeName(backup).constData(), QFile::encodeName(folder.dataFile()).constData())
            == 0);
    } else {
        ASSERT_TRUE(hrb::test::writeBytes(folder.dataFile(), backupBytes));
        ASSERT_TRUE(QFile::remove(backup));
    }
    expectRefusedJournalWayOut(readBytes(journal()), committedLedger());
}

constexpr char kInPlace[] = "UPDATE LEDGER SET Amount = 6 WHERE rowid % 5 = 0";
constexpr char kGrown[] = "INSERT INTO LEDGER SELECT 7, hex(randomblob(300)) FROM LEDGER LIMIT 300";
constexpr char kShrunk[] = "DELETE FROM LEDGER WHERE rowid > 800; VACUUM;";

INSTANTIATE_TEST_SUITE_P(Cases, BackupPutOverAfterAKill,
    ::testing::Values(BackupOverCase {"SameSizeCopiedOver", kInPlace, 0, false, false},
        BackupOverCase {"SmallerRenamed", kGrown, -1, true, false},
        BackupOverCase {"LargerCopiedOver", kShrunk, 1, false, false},
        BackupOverCase {"ToolSameSizeRenamed", kInPlace, 0, true, true},
        BackupOverCase {"ToolSmallerCopiedOver", kGrown, -1, false, true},
        BackupOverCase {"ToolLargerRenamed", kShrunk, 1, true, true}),
    hrb::test::byCaseName);

// A record only beyond the file's end changes nothing: the sound file was
// set aside as damaged.
TEST_F(OtherPrograms, JournalThatChangesNothingGoesAndTheStartGoesOn)
{
    const quint32 pages = quint32(readBytes(folder.dataFile()).size() / 4096);
    ASSERT_TRUE(hrb::test::writeBytes(journal(),
        hrb::test::craftedJournal(pages, 4096, {hrb::test::CraftedRecord {pages + 2, QByteArray(64, 'x')}})));
    ASSERT_EQ(start(), CHrbApp::Start::Run);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(hrb::files::exists(journal()));
    EXPECT_EQ(ledgerAmounts(folder.dataFile(), kStartKey), committedLedger());
}

// A pipe as the journal or the data file held the start in open() before
// any window; a folder or a dangling link as the journal was taken for a
// data folder the program cannot write, and a start-up copy stayed behind.
struct NotAFileCase
{
    const char *name;
    bool asJournal;
    std::function<bool(const QString &path)> make;
};
HRB_CASE_FIXTURE(NotARegularFile, OtherPrograms, NotAFileCase)

TEST_P(NotARegularFile, StartSaysWhichAndMovesNothing)
{
    const NotAFileCase &c = GetParam();
    if (!c.asJournal) {
        ASSERT_TRUE(QFile::remove(folder.dataFile()));
    }
    const QString path = c.asJournal ? journal() : folder.dataFile();
    ASSERT_TRUE(c.make(path));
    const QStringList entries = dataFolderEntries();

    EXPECT_EQ(start(), CHrbApp::Start::Exit);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        c.asJournal
            ? QStringLiteral(
                "データファイルの変更の記録\n\"%1\"\nが通常のファイルではない（名前付きパイプやフォルダ、"
                "リンク切れなど）ため、データファイルを開けませんでした。\n"
                "データファイルとこの名前のものはそのまま残してあります。\n"
                "これを取り除いてから、もう一度起動してください。")
                  .arg(path)
            : QStringLiteral(
                "データファイル\n\"%1\"\nは通常のファイルではない（名前付きパイプやフォルダなど）ため、"
                "開けませんでした。\n"
                "そのまま残してあります。\n"
                "これを取り除くか通常のファイルに置き換えてから、もう一度起動してください。")
                  .arg(path));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_EQ(dataFolderEntries(), entries) << "nothing set aside, no start-up copy";
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << "left where it is";
}

const NotAFileCase kNotAFile[] = {
    {"PipeAsJournal", true,
        [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    {"FolderAsJournal", true, [](const QString &p) { return QDir().mkdir(p); }},
    {"DanglingLinkAsJournal", true,
        [](const QString &p) { return ::symlink("nowhere-at-all", QFile::encodeName(p).constData()) == 0; }},
    {"PipeAsDataFile", false,
        [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
};
INSTANTIATE_TEST_SUITE_P(Cases, NotARegularFile, ::testing::ValuesIn(kNotAFile), hrb::test::byCaseName);

// Without the check program (an install cut short) nothing can be known of
// the data file: the start says so and ends, and the sound file is neither
// set aside as damaged nor changed.
TEST_F(OtherPrograms, StartWithoutTheCheckProgramSaysSoAndMovesNothing)
{
    const QString check = folder.filePath(QStringLiteral("HrbCheck"));
    ASSERT_TRUE(QFile::remove(check));
    const QStringList entries = dataFolderEntries();
    const QByteArray before = readBytes(folder.dataFile());

    EXPECT_EQ(start(), CHrbApp::Start::Exit);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts()[0],
        QStringLiteral("データファイルを確認するプログラム\n\"%1\"\nが見つからないか起動できないため、"
                       "データファイルを確認できませんでした。\n"
                       "データファイルはそのまま残してあります。\n"
                       "ドミバをインストールし直してから、もう一度起動してください。")
            .arg(check));
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_EQ(dataFolderEntries(), entries) << "nothing set aside, no start-up copy";
    EXPECT_EQ(readBytes(folder.dataFile()), before);
}

namespace {

struct LogLine
{
    QString category;
    QString text;
};
QList<LogLine> g_lines;
QMutex g_linesMutex;

void keepLine(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker lock(&g_linesMutex);
    g_lines.append({QString::fromUtf8(context.category), text});
}

} // namespace

// Two libraries each defined a category function of the same name: in the
// program both bound to one, and the data-file check's lines came out under
// the start's category, so a rule for "hrb.db" missed them.
TEST_F(OtherPrograms, EachLogLineKeepsItsOwnCategory)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Setting]\nDatabasePassword=another\n"));
    boxes.answer(hrb::IdNo);
    g_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    const CHrbApp::Start started = start();
    qInstallMessageHandler(previous);
    EXPECT_EQ(started, CHrbApp::Start::Exit);
    auto categoryOf = [](const char *start) {
        for (const LogLine &line : std::as_const(g_lines))
            if (line.text.startsWith(QLatin1String(start)))
                return line.category.toStdString();
        return std::string("<no such line>");
    };
    EXPECT_EQ(categoryOf("does not open:"), "hrb.db");
    EXPECT_EQ(categoryOf("start-up check of"), "hrb.app.datafile");
}
