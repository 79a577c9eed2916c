/*
 * Tests of how the converter tells its input apart and refuses inputs it must not touch.
 * ConverterSource runs FileSource::check on files of this release and on Jet 3 and Jet 4 files
 * written with chosen tables, passwords and settings. The other suites run the whole converter
 * through runHrbConv with message boxes recorded. Their inputs carry crafted schemas, journals of
 * unfinished or foreign changes, or entries that are not regular files. Each checks the exact
 * message, that the input and its journal keep their bytes, and that the output folder stays
 * empty.
 */
#include "converter/ConvSource.h"
#include "converter/ConvDialogs.h"
#include "converter/GenreTables.h"

#include "ConvFixture.h"
#include "converter/tests/jet/JetWriter.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/CraftedSchema.h"
#include "platform/testing/CutShortWrite.h"
#include "platform/testing/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using convtest::ConvFixture;
using hrb::conv::JetType;
using hrb::conv::SourceKind;
using jettest::JetVersion;

class ConverterSource : public ConvFixture
{
protected:
    // The password comes from databasePassword, so a DatabasePassword setting in Hrb.ini takes
    // part. The file is checked against out.hrb in the same folder.
    SourceKind kindOf(const QString &relative)
    {
        // This release's password as the program reads it.
        hrb::conv::FileSource source(hrb::conv::databasePassword());
        return source.check(folder.filePath(relative), folder.filePath(QStringLiteral("out.hrb")));
    }
};

TEST_F(ConverterSource, TellsTheReleasesApart)
{
    // A header alone is no readable Jet file.
    QByteArray jet(2048, '\0');
    // Only the signature text at offset 4 is written; the other bytes of the 2048 stay zero.
    jet.replace(4, 15, "Standard Jet DB");
    ASSERT_TRUE(folder.writeFile(QStringLiteral("jet.hrb"), jet));
    EXPECT_EQ(kindOf(QStringLiteral("jet.hrb")), SourceKind::Unreadable);

    const QString current = folder.filePath(QStringLiteral("data/current.hrb"));
    ASSERT_TRUE(newDataFile(current));
    // A database without VERSIONMANAGE is no file of this release either.
    EXPECT_EQ(kindOf(QStringLiteral("data/current.hrb")), SourceKind::Unreadable);
    // Once every genre's tables exist, the same file counts as this release.
    ASSERT_EQ(hrb::conv::createAllTables(current, QString::fromLatin1(convtest::kPassword)), QString());
    EXPECT_EQ(kindOf(QStringLiteral("data/current.hrb")), SourceKind::Current);

    ASSERT_TRUE(folder.writeFile(QStringLiteral("text.hrb"), "just text"));
    EXPECT_EQ(kindOf(QStringLiteral("text.hrb")), SourceKind::Unreadable);
    // A file that does not exist is reported as Unreadable too.
    EXPECT_EQ(kindOf(QStringLiteral("missing.hrb")), SourceKind::Unreadable);
}

// One row per (table, major version) pair. IDs count from 1, and every row has the same fixed date
// and minor version "0".
jettest::Table versionManage(const std::vector<std::pair<QString, QString>> &rows)
{
    jettest::Table t {QStringLiteral("VERSIONMANAGE"),
        {{QStringLiteral("ID"), JetType::Long}, {QStringLiteral("TableName"), JetType::Text},
            {QStringLiteral("CreateDate"), JetType::Text}, {QStringLiteral("MajorVersion"), JetType::Text},
            {QStringLiteral("MinorVersion"), JetType::Text}},
        {}};
    for (const auto &[table, major] : rows) {
        t.rows.push_back(
            {int(t.rows.size()) + 1, table, QStringLiteral("1999/4/1 10:0:0"), major, QStringLiteral("0")});
    }
    return t;
}

// filePassword is the password the Jet file is written with. ini is the Hrb.ini text to install,
// and an empty ini means no settings file.
struct VersionCase
{
    const char *name;
    std::vector<jettest::Table> tables;
    QString filePassword = QStringLiteral("kopfet-6.3");
    SourceKind expected = SourceKind::Earlier;
    QByteArray ini;
};

TEST_F(ConverterSource, ChecksTheVersionOfAJetFile)
{
    const jettest::Table family {QStringLiteral("FAMILY"), {{QStringLiteral("ID"), JetType::Long}}, {}};
    // The cases set the rules. A FAMILY row with major version 2, or this release's password,
    // means Current. A missing or column-less VERSIONMANAGE, or a password no setting accepts,
    // means Unreadable. An EarlierDatabasePassword setting replaces the built-in earlier password
    // rather than adding to it.
    const std::vector<VersionCase> cases = {
        {"earlier release", {versionManage({{QStringLiteral("FAMILY"), QStringLiteral("1")}}), family},
            QStringLiteral("kopfet-6.3"), SourceKind::Earlier, {}},
        // Another program's Access file, or one whose catalog lost the table:
        // nothing says it is of this release.
        {"no VERSIONMANAGE", {family}, QStringLiteral("kopfet-6.3"), SourceKind::Unreadable, {}},
        {"VERSIONMANAGE without its columns",
            {jettest::Table {
                QStringLiteral("VERSIONMANAGE"), {{QStringLiteral("ID"), JetType::Long}}, {{1}}}},
            QStringLiteral("kopfet-6.3"), SourceKind::Unreadable, {}},
        {"FAMILY made by this release",
            {versionManage({{QStringLiteral("GOLF"), QStringLiteral("1")},
                {QStringLiteral("FAMILY"), QStringLiteral("2")}})},
            QStringLiteral("kopfet-6.3"), SourceKind::Current, {}},
        {"another table of this release", {versionManage({{QStringLiteral("GOLF"), QStringLiteral("2")}})},
            QStringLiteral("kopfet-6.3"), SourceKind::Earlier, {}},
        {"empty VERSIONMANAGE", {versionManage({})}, QStringLiteral("kopfet-6.3"), SourceKind::Earlier, {}},
        {"password of this release", {versionManage({})}, QStringLiteral("kopfet-7.3"), SourceKind::Current,
            {}},
        {"password of this release from the settings", {versionManage({})}, QStringLiteral("new-7"),
            SourceKind::Current, "[Setting]\nDatabasePassword=new-7\n"},
        {"no password", {versionManage({})}, QString(), SourceKind::Unreadable, {}},
        {"another program's password", {versionManage({})}, QStringLiteral("secret"), SourceKind::Unreadable,
            {}},
        {"earlier password from the settings", {versionManage({})}, QStringLiteral("other-6"),
            SourceKind::Earlier, "[Setting]\nEarlierDatabasePassword=other-6\n"},
        {"built-in password no longer valid", {versionManage({})}, QStringLiteral("kopfet-6.3"),
            SourceKind::Unreadable, "[Setting]\nEarlierDatabasePassword=other-6\n"},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must give the same kind on Jet 3 and on Jet 4.
        for (JetVersion version : {JetVersion::Jet3, JetVersion::Jet4}) {
            jettest::FileOptions options;
            options.version = version;
            options.password = c.filePassword;
            ASSERT_EQ(
                jettest::writeJetFile(folder.filePath(QStringLiteral("old.hrb")), c.tables, options).error,
                QString());
            // Hrb.ini is removed on each pass and written again only for its case, so one case's
            // setting never reaches the next.
            QFile::remove(folder.filePath(QStringLiteral("Hrb.ini")));
            if (!c.ini.isEmpty()) {
                ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), c.ini));
            }
            EXPECT_EQ(kindOf(QStringLiteral("old.hrb")), c.expected)
                << (version == JetVersion::Jet3 ? "Jet 3" : "Jet 4");
        }
    }
}

TEST_F(ConverterSource, StepFailsWhenTheInputDoesNotOpen)
{
    hrb::conv::FileSource source(QString::fromLatin1(convtest::kPassword));
    // The paths a and b name no files, so step 1 fails before any conversion.
    EXPECT_FALSE(source.convertStep(1, QStringLiteral("a"), QStringLiteral("b"), {}));
}

} // namespace

namespace {

struct CraftedInputCase
{
    const char *name;
    hrb::test::CraftedSchema kind;
};
HRB_CASE_FIXTURE(CraftedInput, ConvFixture, CraftedInputCase)

// A crafted file of this release as the input: the stat1 file killed the
// converter inside the engine, and the view passed as a file of this
// release. Each now stops at the input's check with the message, and
// nothing is written.
TEST_P(CraftedInput, IsRefusedAsUnreadableAndNothingIsWritten)
{
    const QString input = folder.filePath(QStringLiteral("in/default.hrb"));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("in")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out")));
    ASSERT_TRUE(newDataFile(input));
    ASSERT_EQ(hrb::conv::createAllTables(input, QString::fromLatin1(convtest::kPassword)), QString());
    ASSERT_TRUE(hrb::test::addCraftedSchema(input, convtest::kPassword, GetParam().kind));
    QFile in(input);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The input's bytes before the run, so the refusal can be shown to leave it unchanged.
    const QByteArray before = in.readAll();
    in.close();

    hrb::test::MessageBoxRecorder boxes;
    hrb::conv::runHrbConv({QStringLiteral("-in"), input, QStringLiteral("-out"),
                              folder.filePath(QStringLiteral("out")), QStringLiteral("-setup")},
        0);
    // Exactly one box is shown, the unreadable-input one.
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("入力ファイルを読み込めません。")});
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("out"))).isEmpty());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CraftedInput,
    testing::Values(
        CraftedInputCase {"StatisticsDividingByZero", hrb::test::CraftedSchema::VersionStatistics},
        CraftedInputCase {"VersionTableAView", hrb::test::CraftedSchema::VersionView},
        CraftedInputCase {"TableFromQuery", hrb::test::CraftedSchema::TableFromQuery},
        CraftedInputCase {"HeaderPageSize512", hrb::test::CraftedSchema::HeaderPageSize}),
    hrb::test::byCaseName);

// A file of this release with a journal beside it, given to the converter:
// the roll-back ran on the input where it lay, so a foreign or crafted
// journal destroyed the file the user only asked to read.
class InputWithAJournal : public ConvFixture
{
protected:
    // Each test starts from a valid file of this release in in/, with an empty out/ folder.
    void SetUp() override
    {
        ConvFixture::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("in")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out")));
        ASSERT_TRUE(newDataFile(input));
        ASSERT_EQ(hrb::conv::createAllTables(input, QString::fromLatin1(convtest::kPassword)), QString());
    }
    // Runs the converter with the options a user gives and returns the text of each message box,
    // in order.
    QStringList convert()
    {
        hrb::test::MessageBoxRecorder boxes;
        hrb::conv::runHrbConv({QStringLiteral("-in"), input, QStringLiteral("-out"),
                                  folder.filePath(QStringLiteral("out")), QStringLiteral("-setup")},
            0);
        return boxes.texts();
    }
    QStringList outEntries() const
    {
        // Hidden entries are listed too, so a dot-named copy or journal left behind would still be
        // found.
        return QDir(folder.filePath(QStringLiteral("out")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    const QString input = folder.filePath(QStringLiteral("in/default.hrb"));
    // The journal path hrb::dao::journalOf gives for the input; the tests write to that path or
    // leave files there.
    const QString journal = hrb::dao::journalOf(input);
};

TEST_F(InputWithAJournal, ToolsCutShortChangeIsRolledBackOnACopyAndTheInputStaysAsItIs)
{
    const QByteArray key = convtest::kPassword;
    ASSERT_TRUE(hrb::test::addLedger(input, key));
    // A ledger is added and then a tool's write is cut short, which leaves a journal of an
    // unfinished change next to the input.
    ASSERT_TRUE(hrb::test::toolCutShort(input, key));
    const QByteArray inputBytes = hrb::test::readBytes(input);
    const QByteArray journalBytes = hrb::test::readBytes(journal);
    // The roll-back runs on a copy. The only box is the one naming the input's release, and the
    // copy is gone afterwards.
    EXPECT_EQ(convert(), QStringList {QStringLiteral("これはドミバVer.2のファイルです。")});
    EXPECT_TRUE(hrb::test::readBytes(input) == inputBytes) << "the input is untouched";
    EXPECT_TRUE(hrb::test::readBytes(journal) == journalBytes) << "its journal is untouched";
    EXPECT_EQ(outEntries(), QStringList()) << "no copy is left";
}

// The copy cannot be made (a full disk where the output goes): the box says
// so, and the input stays as it was.
TEST_F(InputWithAJournal, NoRoomForTheCopySaysSo)
{
    const QByteArray key = convtest::kPassword;
    ASSERT_TRUE(hrb::test::addLedger(input, key));
    ASSERT_TRUE(hrb::test::toolCutShort(input, key));
    const QByteArray inputBytes = hrb::test::readBytes(input);
    const QByteArray journalBytes = hrb::test::readBytes(journal);
    // Fails each write to a path containing .hrbtmp-, so the copy cannot be written. The hook is
    // cleared right after the run so that later tests write normally.
    hrb::files::setFaultHook([](const QString &step, const QString &path) {
        return step == QLatin1String("write") && path.contains(QLatin1String(".hrbtmp-"));
    });
    const QStringList texts = convert();
    hrb::files::setFaultHook(nullptr);
    EXPECT_EQ(texts,
        QStringList {QStringLiteral(
            "入力ファイルを読み込めません。\n"
            "入力ファイルには、書き込みの途中で中断された変更の記録\n\"%1\"\nが残っていますが、"
            "これを元に戻すための作業用のコピーを出力先のフォルダに作成できませんでした。\n"
            "入力ファイルと変更の記録はそのまま残してあります。\n"
            "出力先のフォルダの空き容量と書き込めるかを確認してから、もう一度変換してください。")
                         .arg(journal)});
    EXPECT_TRUE(hrb::test::readBytes(input) == inputBytes);
    EXPECT_TRUE(hrb::test::readBytes(journal) == journalBytes);
    EXPECT_EQ(outEntries(), QStringList());
}

// The copy goes into the output folder, which is not made yet: the box
// asked to check the disk's room. It names the missing folder.
TEST_F(InputWithAJournal, AnOutputFolderNotMadeYetIsNamed)
{
    const QByteArray key = convtest::kPassword;
    ASSERT_TRUE(hrb::test::addLedger(input, key));
    ASSERT_TRUE(hrb::test::toolCutShort(input, key));
    const QByteArray inputBytes = hrb::test::readBytes(input);
    const QByteArray journalBytes = hrb::test::readBytes(journal);
    const QString out = folder.filePath(QStringLiteral("out"));
    // With the output folder removed, the copy has nowhere to go.
    ASSERT_TRUE(QDir(out).removeRecursively());
    EXPECT_EQ(convert(),
        QStringList {
            QStringLiteral("入力ファイルを読み込めません。\n出力先フォルダ「%1」がありません。").arg(out)});
    EXPECT_TRUE(hrb::test::readBytes(input) == inputBytes);
    EXPECT_TRUE(hrb::test::readBytes(journal) == journalBytes);
    // The run must not create the output folder either.
    EXPECT_FALSE(QFileInfo::exists(out));
}

struct ForeignInputJournalCase
{
    const char *name;
    // Makes the journal's bytes from the program folder's path and the input's bytes.
    std::function<QByteArray(const QString &folder, const QByteArray &input)> journal;
};
class InputWithAForeignJournal : public InputWithAJournal,
                                 public testing::WithParamInterface<ForeignInputJournalCase>
{ };

TEST_P(InputWithAForeignJournal, IsRefusedAndNothingIsWritten)
{
    const QByteArray inputBytes = hrb::test::readBytes(input);
    const QByteArray crafted = GetParam().journal(folder.path(), inputBytes);
    // An empty journal would leave the case testing no journal at all.
    ASSERT_FALSE(crafted.isEmpty());
    ASSERT_TRUE(hrb::test::writeBytes(journal, crafted));
    EXPECT_EQ(convert(),
        QStringList {QStringLiteral(
            "入力ファイルを読み込めません。\n"
            "入力ファイルの横にある変更の記録\n\"%1\"\nは、入力ファイルの今の状態のものではないか"
            "壊れているため、元に戻せませんでした。\n"
            "入力ファイルと変更の記録はそのまま残してあります。\n"
            "入力ファイルを今のまま変換するには、変更の記録を別のフォルダに移してから、"
            "もう一度変換してください。")
                         .arg(journal)});
    EXPECT_TRUE(hrb::test::readBytes(input) == inputBytes) << "the input is untouched";
    EXPECT_TRUE(hrb::test::readBytes(journal) == crafted) << "its journal is untouched";
    EXPECT_EQ(outEntries(), QStringList());
}

// Whatever each named journal holds, all four are refused with the same message, and the input and
// journal keep their bytes.
INSTANTIATE_TEST_SUITE_P(Cases, InputWithAForeignJournal,
    testing::Values(
        ForeignInputJournalCase {"ToolOnAnotherFileWithAnotherPassword",
            [](const QString &f, const QByteArray &) { return hrb::test::othersToolJournal(f, "another"); }},
        ForeignInputJournalCase {"ToolOnAnotherFileWithTheSamePassword",
            [](const QString &f, const QByteArray &) {
                return hrb::test::othersToolJournal(f, convtest::kPassword);
            }},
        ForeignInputJournalCase {"HeaderOnlyOriginalSizeZero",
            [](const QString &, const QByteArray &) { return hrb::test::craftedJournal(0, 4096, {}); }},
        ForeignInputJournalCase {"InputsOwnFirstPageOriginalSizeOne",
            [](const QString &, const QByteArray &in) {
                return hrb::test::craftedJournal(1, 4096, {hrb::test::CraftedRecord {1, in.left(4096)}});
            }}),
    hrb::test::byCaseName);

// A pipe as the input's journal held the converter in open(); a folder or a
// dangling link was taken for damage.
struct NotAFileInputCase
{
    const char *name;
    bool asJournal;
    std::function<bool(const QString &path)> make;
};
class InputNotAFile : public InputWithAJournal, public testing::WithParamInterface<NotAFileInputCase>
{ };

TEST_P(InputNotAFile, SaysWhichAndWritesNothing)
{
    const NotAFileInputCase &c = GetParam();
    // When the odd entry stands in for the input, the data file is removed first so the entry can
    // take its path.
    if (!c.asJournal) {
        ASSERT_TRUE(QFile::remove(input));
    }
    const QString path = c.asJournal ? journal : input;
    // mkfifo, mkdir or symlink makes the entry. A false return means the case could not be set up.
    ASSERT_TRUE(c.make(path));
    EXPECT_EQ(convert(),
        QStringList {c.asJournal ? QStringLiteral(
                         "入力ファイルを読み込めません。\n"
                         "入力ファイルの変更の記録\n\"%1\"\nが通常のファイルではない（名前付きパイプや"
                         "フォルダ、リンク切れなど）ため、読み込めません。")
                                       .arg(path)
                                 // Refused by its kind before anything opens it.
                                 : QStringLiteral("指定された入力ファイルは存在しません。")});
    EXPECT_EQ(outEntries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, InputNotAFile,
    testing::Values(
        NotAFileInputCase {"PipeAsInput", false,
            [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        NotAFileInputCase {"PipeAsJournal", true,
            [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        NotAFileInputCase {"FolderAsJournal", true, [](const QString &p) { return QDir().mkdir(p); }},
        NotAFileInputCase {"DanglingLinkAsJournal", true,
            [](const QString &p) {
                // The link points at a relative name that does not exist, so it dangles.
                return ::symlink("nowhere-at-all", QFile::encodeName(p).constData()) == 0;
            }}),
    hrb::test::byCaseName);

} // namespace
