// The converter as a user runs it: "HrbConv -in <earlier file> -out <folder>
// -setup" on a real Jet file of the earlier release.

#include "converter/ConvDialogs.h"
#include "converter/ConvSource.h"

#include "ConvFixture.h"
#include "EarlierJetFile.h"
#include "platform/dao/HotJournal.h"
#include "platform/files/FileOps.h"
#include "platform/testing/ChildProcesses.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Sanitizers.h"
#include "platform/testing/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using convtest::ConvFixture;
using convtest::JetTable;
using convtest::OldTable;
using hrb::files::FileOp;

class EndToEnd : public ConvFixture, public testing::WithParamInterface<jettest::JetVersion>
{
protected:
    void SetUp() override
    {
        ConvFixture::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("in")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out")));
        input = folder.filePath(QStringLiteral("in/default.hrb"));
        output = folder.filePath(QStringLiteral("out/default.hrb"));
    }

    void write(const std::function<JetTable(const OldTable &)> &rowsOf, const QStringList &leaveOut = {})
    {
        jettest::FileOptions options;
        options.version = GetParam();
        options.pageKey = 0x5A17C0DE;
        const jettest::Layout layout = convtest::writeEarlierFile(input, rowsOf, leaveOut, options);
        ASSERT_TRUE(layout.error.isEmpty()) << layout.error.toStdString();
    }

    // A file whose one long memo, in the given table and column, is stored
    // apart (every other memo stays in its row) in a chain that leads back
    // to itself, so the reading library loops on it.
    void writeLooping(
        const char *loopingTable, int column, const QString &memo, jettest::Layout *layout = nullptr)
    {
        jettest::FileOptions options;
        options.version = GetParam();
        options.inlineMemoBytes = 1000;
        const jettest::Layout written = convtest::writeEarlierFile(
            input,
            [&](const OldTable &t) {
                JetTable table = convtest::everydayTable(t, 2);
                if (QLatin1String(t.name) == QLatin1String(loopingTable))
                    table.rows[0][column] = memo;
                return table;
            },
            {}, options);
        ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
        ASSERT_TRUE(jettest::loopLastLongValueRow(input, written, options.version));
        if (layout)
            *layout = written;
    }

    int runSetup()
    {
        return hrb::conv::runHrbConv({QStringLiteral("-in"), input, QStringLiteral("-out"),
                                         folder.filePath(QStringLiteral("out")), QStringLiteral("-setup")},
            0);
    }

    QString input;
    QString output;
};

TEST_P(EndToEnd, EverySeventeenTablesRecordsArrive)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 3); });
    hrb::test::MessageBoxRecorder boxes;
    EXPECT_EQ(runSetup(), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    ASSERT_TRUE(QFile::exists(output));

    const std::pair<const char *, int> counts[] = {{"FAMILY", 3}, {"CREDITCARD", 9}, {"HOSPITAL_HISTORY", 3},
        {"ILLNESS_HISTORY", 3}, {"ACCOUNT", 3}, {"DIPOSIT", 3}, {"AUTOPULL", 3}, {"LIFE", 3},
        {"INDIVIDUAL", 3}, {"DAMAGE", 3}, {"DIALY", 3}, {"VEHICLE", 3}, {"PROPERTY_BUILDING", 3},
        {"PROPERTY_PLACE", 3}, {"PROPERTY_SHARE", 3}, {"PROPERTY_CLAIM", 3}, {"PROPERTY_PA", 6}, {"LOAN", 3},
        {"PROPERTY_PA_SORT", 6}, {"CREDITCARD_SORT", 9}, {"DIALY_SORT", 3}, {"GOLF", 0}, {"PASSWORD", 0}};
    for (const auto &[table, n] : counts) {
        EXPECT_EQ(column(output, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))),
            QStringList {QString::number(n)})
            << table;
    }
    // Values read from the Jet file keep their kind: texts, dates, money,
    // fractions, memos with line breaks.
    EXPECT_EQ(column(output, QStringLiteral("SELECT Name FROM FAMILY WHERE ID = 2")),
        QStringList {QStringLiteral("山田1")});
    EXPECT_EQ(column(output, QStringLiteral("SELECT Birthday FROM FAMILY WHERE ID = 2")),
        QStringList {QStringLiteral("1955/06/08")});
    EXPECT_EQ(column(output, QStringLiteral("SELECT ToTalDepositPayment FROM DIPOSIT WHERE ID = 3")),
        QStringList {"10079"});
    EXPECT_EQ(column(output, QStringLiteral("SELECT Rate FROM DIPOSIT WHERE ID = 3")),
        QStringList {"1.450000e+001"});
    EXPECT_EQ(column(output, QStringLiteral("SELECT Contents FROM DIALY WHERE ID = 1")),
        QStringList {QStringLiteral("第1件のメモ。改行も\r\n入ります。")});
}

TEST_P(EndToEnd, TablesWithoutRowsConvertToEmptyGenres)
{
    write([](const OldTable &t) { return convtest::emptyTable(t); });
    hrb::test::MessageBoxRecorder boxes;
    EXPECT_EQ(runSetup(), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(column(output, QStringLiteral("SELECT count(*) FROM FAMILY")), QStringList {"0"});
    EXPECT_EQ(column(output, QStringLiteral("SELECT count(*) FROM ACCOUNT_PRINT_CTRL")), QStringList {"9"});
}

TEST_P(EndToEnd, MissingTableFailsItsStepAndLeavesNoOutput)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 2); }, {QStringLiteral("PROPERTY_ART")});
    hrb::test::MessageBoxRecorder boxes;
    runSetup();
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("資産（美術品・宝飾品）ジャンルのコンバートに失敗しました。\n"
                                    "テーブル PROPERTY_ART がありません。")});
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList());
}

TEST_P(EndToEnd, ByteLimitsHoldOnRealFiles)
{
    // Texts as long as the earlier fields allow: the card company and the
    // address are cut on a character boundary, the art's place stays whole.
    const QString company = QString(40, u'株'); // 80 bytes
    const QString address = QStringLiteral("東京都") + QString(60, u'区'); // 126 bytes
    const QString place = QString(40, u'銀'); // 80 bytes
    write([&](const OldTable &t) {
        JetTable table = convtest::everydayTable(t, 1);
        const QString name = QString::fromLatin1(t.name);
        if (name == QLatin1String("FAMILY"))
            table.rows[0][13] = company;
        if (name == QLatin1String("LIFE"))
            table.rows[0][3] = address;
        if (name == QLatin1String("PROPERTY_PRECIOUS"))
            table.rows[0][5] = place;
        if (name == QLatin1String("PROPERTY_ART"))
            table.rows[0][6] = place;
        return table;
    });
    hrb::test::MessageBoxRecorder boxes;
    EXPECT_EQ(runSetup(), 0) << boxes.texts().join(u' ').toStdString();
    EXPECT_EQ(column(output, QStringLiteral("SELECT CompanyName FROM CREDITCARD WHERE ID = 1")),
        QStringList {QString(25, u'株')});
    EXPECT_EQ(column(output, QStringLiteral("SELECT Address FROM LIFE")),
        QStringList {QStringLiteral("東京都") + QString(47, u'区')});
    EXPECT_EQ(column(output, QStringLiteral("SELECT PurchasePlace FROM PROPERTY_PA ORDER BY ID")),
        (QStringList {QString(25, u'銀'), place}));
}

// The steps' commits wait for no disk: the new file's bytes are synced once,
// after its last write and before it takes the name the program opens.
TEST_P(EndToEnd, TheNewFileIsOnTheDiskBeforeItHasItsName)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 2); });
    std::vector<FileOp> ops;
    const auto previous = hrb::files::setOpRecorder([&](const FileOp &op) { ops.push_back(op); });
    hrb::test::MessageBoxRecorder boxes;
    const int code = runSetup();
    hrb::files::setOpRecorder(previous);
    ASSERT_EQ(code, 0) << boxes.texts().join(u' ').toStdString();

    const auto same
        = [](const QString &a, const QString &b) { return QDir::cleanPath(a) == QDir::cleanPath(b); };
    const auto placed = std::find_if(ops.begin(), ops.end(), [&](const FileOp &op) {
        return (op.kind == FileOp::Rename || op.kind == FileOp::Link) && same(op.to, output);
    });
    ASSERT_NE(placed, ops.end());
    const QString work = placed->path;
    const auto lastWrite
        = std::find_if(std::make_reverse_iterator(placed), ops.rend(), [&](const FileOp &op) {
              return (op.kind == FileOp::Write || op.kind == FileOp::Truncate) && same(op.path, work);
          });
    ASSERT_NE(lastWrite, ops.rend());
    EXPECT_TRUE(std::any_of(lastWrite.base(), placed, [&](const FileOp &op) {
        return op.kind == FileOp::Sync && same(op.path, work);
    })) << "the work file is not synced after its last write";
    EXPECT_TRUE(std::any_of(placed + 1, ops.end(), [&](const FileOp &op) {
        return op.kind == FileOp::SyncFolder && same(op.path, folder.filePath(QStringLiteral("out")));
    })) << "the new name is not synced";
    EXPECT_TRUE(std::none_of(placed + 1, ops.end(), [&](const FileOp &op) {
        return (op.kind == FileOp::Write || op.kind == FileOp::Truncate) && same(op.path, output);
    }));
}

// The stage the progress dialog shows now; empty when none is open.
QString stageShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<hrb::conv::CHrbConvProgressDlg *>(w); dialog && dialog->isVisible())
            return dialog->stage();
    }
    return QString();
}

// The program's source, with the version check's reader ended after the
// check, so that the first step reads with a reader of its own. That
// reader's limit without progress then runs from the step's own reading:
// the check's reader reads on while the work file's tables are made, and on
// a loaded machine that takes longer than a short limit, so the step found
// its reader ended and failed without waiting.
class ReadAnewAtTheStep final : public hrb::conv::ConversionSource
{
public:
    explicit ReadAnewAtTheStep(int readTimeLimitMs)
        : m_source(hrb::conv::databasePassword(), hrb::conv::earlierDatabasePassword(), readTimeLimitMs)
    { }
    hrb::conv::SourceKind check(const QString &input, const QString &copyBeside) override
    {
        const hrb::conv::SourceKind kind = m_source.check(input, copyBeside);
        m_source.endReading();
        return kind;
    }
    QString refusal() const override { return m_source.refusal(); }
    hrb::Status convertStep(int step, const QString &input, const QString &workFile,
        const std::function<void(int)> &progress) override
    {
        return m_source.convertStep(step, input, workFile, progress);
    }
    void endReading() override { m_source.endReading(); }

private:
    hrb::conv::FileSource m_source;
};

// A damaged table on which the reading library loops: the conversion stops
// at its step once the reader has made no progress for its limit, says why,
// and leaves no output; the window's events are handled while that step
// waits for the stuck reader.
TEST_P(EndToEnd, ALoopingTableFailsItsStepOnceAndTheWindowKeepsGoing)
{
    ASSERT_NO_FATAL_FAILURE(writeLooping("FAMILY", 21, QStringLiteral("長いメモ").repeated(3000)));

    // The stuck reader is the last child the conversion starts (none reads
    // after a time out). A thread of its own sees every child, whether or
    // not the window's events are handled.
    std::atomic<pid_t> lastChild {0};
    std::atomic<bool> conversionOver {false};
    std::thread children([&] {
        QList<pid_t> seen;
        while (!conversionOver) {
            for (const pid_t child : hrb::test::childrenOf(::getpid(), true)) {
                if (!seen.contains(child)) {
                    seen.append(child);
                    lastChild = child;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // The children alive at the ticks while the window shows the family step.
    QSet<pid_t> aliveAtTicks;
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (stageShown() != QStringLiteral("家族"))
            return;
        for (const pid_t child : hrb::test::childrenOf(::getpid(), true))
            aliveAtTicks.insert(child);
    });
    ticks.start();
    hrb::test::MessageBoxRecorder boxes;
    hrb::conv::StartConversion(
        input, folder.filePath(QStringLiteral("out")), nullptr,
        [] { return std::make_unique<ReadAnewAtTheStep>(8000); }, 0);
    ticks.stop();
    conversionOver = true;
    children.join();
    EXPECT_EQ(boxes.texts(),
        QStringList {
            QStringLiteral("家族ジャンルのコンバートに失敗しました。\n"
                           "入力ファイルの読み込みが 8 秒間進みません（テーブル FAMILY で止まりました）。")});
    const pid_t stuck = lastChild;
    ASSERT_NE(stuck, 0) << "no reading child was seen";
    EXPECT_TRUE(aliveAtTicks.contains(stuck))
        << "no event was handled while the step waited on the stuck reader";
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList());
}

// Children of this process that still run (one that ended but was not yet
// waited for does not).
int runningChildren()
{
    return int(hrb::test::childrenOf(::getpid(), true).size());
}

// A step that fails at once (a damaged FAMILY) ends the child that reads the
// rest of the file before its message waits for the user: that child went
// on at full speed behind the box. Here a later table loops, so a child
// left running would still be reading when the box shows.
TEST_P(EndToEnd, AFailedStepStopsTheReadingChildBeforeItsMessage)
{
    jettest::Layout layout;
    ASSERT_NO_FATAL_FAILURE(writeLooping("HISTORY", 4, QStringLiteral("長い日記").repeated(3000), &layout));
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // FAMILY's data page is no longer a data page.
        ASSERT_TRUE(
            file.seek(qint64(layout.dataPages.at(QStringLiteral("FAMILY")).front()) * layout.pageSize));
        ASSERT_EQ(file.write("\x07", 1), 1);
    }

    QStringList texts;
    int childrenAtBox = -1;
    const hrb::MessageBoxHandler previous = hrb::setMessageBoxHandler([&](const hrb::MessageBoxRequest &box) {
        texts.append(box.text);
        childrenAtBox = runningChildren();
        return int(hrb::IdOk);
    });
    runSetup();
    hrb::setMessageBoxHandler(previous);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("家族ジャンルのコンバートに失敗しました。")))
        << texts[0].toStdString();
    EXPECT_EQ(childrenAtBox, 0) << "a child read on behind the box";
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList());
}

// The command line as a user types it in a terminal: a bare file name and
// a relative folder are taken from the current folder (which is not the
// program's), also when the conversion replaces the input in place.
TEST_P(EndToEnd, BareNamesOnTheCommandLineAreTakenFromTheCurrentFolder)
{
    struct Case
    {
        const char *name;
        const char *out;
        const char *made; // in the program folder
    };
    for (const Case &c : {Case {"into a folder beside", "../out", "out/default.hrb"},
             Case {"in place", ".", "in/default.hrb"}}) {
        SCOPED_TRACE(c.name);
        write([](const OldTable &t) { return convtest::everydayTable(t, 2); });
        QFile::remove(output);
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.filePath(QStringLiteral("in"))));
        hrb::test::MessageBoxRecorder boxes;
        const int code = hrb::conv::runHrbConv(
            {QStringLiteral("-in"), QStringLiteral("default.hrb"), QStringLiteral("-out"),
                QString::fromLatin1(c.out), QStringLiteral("-setup")},
            0);
        QDir::setCurrent(before);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
        EXPECT_EQ(column(folder.filePath(QString::fromLatin1(c.made)),
                      QStringLiteral("SELECT count(*) FROM FAMILY")),
            QStringList {"2"});
        EXPECT_FALSE(QFile::exists(QStringLiteral("/default.hrb")));
    }
    EXPECT_TRUE(QFile::exists(input + QStringLiteral(".old")));
}

// The output disk fills while the diary's records are written (the file
// layer's seam fails the engine's writes as a full disk does): the step's
// message says so in Japanese, not in the engine's English, and nothing is
// left in the output folder.
TEST_P(EndToEnd, ADiskFillingDuringAStepSaysSoInJapanese)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 3); });
    const QString out = folder.filePath(QStringLiteral("out"));
    const auto previous = hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        return step == QLatin1String("write") && path.startsWith(out + u'/')
            && stageShown() == QStringLiteral("日記・予定");
    });
    hrb::test::MessageBoxRecorder boxes;
    runSetup();
    hrb::files::setFaultHook(previous);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "日記・予定ジャンルのコンバートに失敗しました。\n出力先のディスクに空きがありません。")});
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The disk fills while the diary's records go to the work file, after the
// engine's journal has taken the pages it keeps: the commit and the
// rollback after it both fail, and the engine leaves the journal hot. The
// work file went and its journal stayed in the output folder after the box.
TEST_P(EndToEnd, ADiskFillingUnderTheWorkFileLeavesNoJournal)
{
    write([](const OldTable &t) {
        return convtest::everydayTable(t, QLatin1String(t.name) == QLatin1String("HISTORY") ? 2000 : 3);
    });
    const QString out = folder.filePath(QStringLiteral("out"));
    static const QRegularExpression workFile(QStringLiteral("/default\\.hrb\\.hrbtmp-[0-9a-f]{8}$"));
    const auto previous = hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        return step == QLatin1String("write") && workFile.match(path).hasMatch()
            && stageShown() == QStringLiteral("日記・予定");
    });
    hrb::test::MessageBoxRecorder boxes;
    runSetup();
    hrb::files::setFaultHook(previous);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "日記・予定ジャンルのコンバートに失敗しました。\n出力先のディスクに空きがありません。")});
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

// The output disk fails under the conversion, at its first write and while
// the diary's records go to the work file: a full disk (a refused write) or
// a disk pulled out or failing (its reads refused with an I/O error, as
// the engine meets them). The box says so in Japanese; the system's English
// and the work file's name stayed in it before. Nothing is left behind.
TEST_P(EndToEnd, AnOutputDiskFailingSaysSoInJapanese)
{
    const QString gone = QStringLiteral(
        "出力先のディスクに書き込めませんでした。ディスクが取り外されたか、故障している可能性があります。");
    struct Case
    {
        const char *name;
        const char *step; // refused on the output folder's files
        const char *stage; // from this stage on; empty: from the start
        QString box;
    };
    const Case cases[] = {
        {"full at the first write", "write", "",
            QStringLiteral("データベースの初期化に失敗しました。\n出力先のディスクに空きがありません。")},
        {"gone at the first write", "read", "",
            QStringLiteral("データベースの初期化に失敗しました。\n") + gone},
        {"gone mid-run", "read", "日記・予定",
            QStringLiteral("日記・予定ジャンルのコンバートに失敗しました。\n") + gone},
    };
    write([](const OldTable &t) { return convtest::everydayTable(t, 3); });
    const QString out = folder.filePath(QStringLiteral("out"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool reached = false;
        const auto previous = hrb::files::setFaultHook([&](const QString &step, const QString &path) {
            reached = reached || QString::fromUtf8(c.stage).isEmpty()
                || stageShown() == QString::fromUtf8(c.stage);
            return reached && step == QLatin1String(c.step) && path.startsWith(out + u'/');
        });
        hrb::test::MessageBoxRecorder boxes;
        runSetup();
        hrb::files::setFaultHook(previous);
        EXPECT_EQ(boxes.texts(), QStringList {c.box});
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }
}

// A user's own files named as an earlier build named its work files, in the
// output folder: a conversion there leaves every one of them as it was (the
// dated copy "ver2-20261215.hrb" went without a word), and converting such a
// file in place converts it (the input was removed before it was read).
TEST_P(EndToEnd, AUsersLookAlikeFilesStay)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 2); });
    const QString out = folder.filePath(QStringLiteral("out"));
    const QStringList users {QStringLiteral("ver2-20261215.hrb"), QStringLiteral("ver2-20261215.hrb-journal"),
        QStringLiteral("ver2-20261215.hrb.new-20261215"), QStringLiteral("ver2-0123abcd.hrb")};
    for (const QString &name : users)
        ASSERT_TRUE(QFile::copy(input, out + u'/' + name));
    QFile original(input);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray earlier = original.readAll();

    hrb::test::MessageBoxRecorder boxes;
    EXPECT_EQ(runSetup(), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    QStringList expected = users + QStringList {QStringLiteral("default.hrb")};
    expected.sort();
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString &name : users) {
        QFile kept(out + u'/' + name);
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == earlier) << name.toStdString();
    }

    // The dated copy converted in place: the look-alike journal beside it,
    // which the engine would take for the new file's, is named first; moved
    // away as the box says, the copy converts.
    const QString dated = out + QStringLiteral("/ver2-20261215.hrb");
    const QString lookAlike = hrb::dao::journalOf(dated);
    boxes.clear();
    (void)hrb::conv::runHrbConv(
        {QStringLiteral("-in"), dated, QStringLiteral("-out"), out, QStringLiteral("-setup")}, 0);
    EXPECT_EQ(boxes.texts(),
        QStringList {
            QStringLiteral("変換したファイルを出力先に置けません。\n"
                           "出力先に、このコンバートで作成したものではない変更の記録\n\"%1\"\nがあります。\n"
                           "変更の記録を別のフォルダに移すか、別の出力先を選んでから、"
                           "もう一度変換してください。")
                .arg(lookAlike)});
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    ASSERT_TRUE(QFile::rename(lookAlike, folder.filePath(QStringLiteral("ver2-20261215.hrb-journal"))));
    expected.removeOne(QStringLiteral("ver2-20261215.hrb-journal"));
    boxes.clear();
    EXPECT_EQ(hrb::conv::runHrbConv(
                  {QStringLiteral("-in"), dated, QStringLiteral("-out"), out, QStringLiteral("-setup")}, 0),
        0);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(column(dated, QStringLiteral("SELECT count(*) FROM FAMILY")), QStringList {"2"});
    QFile old(dated + QStringLiteral(".old"));
    EXPECT_TRUE(old.open(QIODevice::ReadOnly) && old.readAll() == earlier);
    expected += QStringLiteral("ver2-20261215.hrb.old");
    expected.sort();
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// The input cut short while the reading child is in the middle of it (a
// pulled disk, or another program truncating the file): the child dies of
// a bus error. The box called that a damaged table of a sound file; it now
// says the input could not be read to its end and how it changed, and
// nothing is left. The child reads ahead of the steps and loops on the
// borrowings' table, which the file holds before the diary's: when the
// diary's step begins, the child is surely there.
TEST_P(EndToEnd, AnInputCutShortWhileReadIsNotCalledDamaged)
{
    ASSERT_NO_FATAL_FAILURE(writeLooping("LOAN", 15, QStringLiteral("長いメモ").repeated(3000)));
    const qint64 openedBytes = QFileInfo(input).size();
    const qint64 left = 2048;
    bool cut = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!cut && stageShown() == QStringLiteral("日記・予定"))
            cut = ::truncate(QFile::encodeName(input).constData(), off_t(left)) == 0;
    });
    watch.start();
    QStringList texts;
    int childrenAtBox = -1;
    const hrb::MessageBoxHandler previous = hrb::setMessageBoxHandler([&](const hrb::MessageBoxRequest &box) {
        texts.append(box.text);
        childrenAtBox = runningChildren();
        return int(hrb::IdOk);
    });
    runSetup();
    hrb::setMessageBoxHandler(previous);
    watch.stop();
    ASSERT_TRUE(cut);
    EXPECT_EQ(texts,
        QStringList {
            QStringLiteral("日記・予定ジャンルのコンバートに失敗しました。\n"
                           "入力ファイルを最後まで読み込めませんでした（テーブル LOAN の途中）。"
                           "入力ファイルはコンバート中に変更されました（開いたときは %1 バイト、今は %2 "
                           "バイト）。")
                .arg(openedBytes)
                .arg(left)});
    EXPECT_EQ(childrenAtBox, 0);
    EXPECT_EQ(
        QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The system ends the reading program mid-read, as it does when memory
// runs out: the box called the table it was reading damaged, of a sound
// file. It says the reading program was ended, and nothing is left.
TEST_P(EndToEnd, AReaderEndedByTheSystemIsNotCalledDamaged)
{
    ASSERT_NO_FATAL_FAILURE(writeLooping("FAMILY", 21, QStringLiteral("長いメモ").repeated(3000)));
    QList<pid_t> ended;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!ended.isEmpty() || stageShown() != QStringLiteral("家族"))
            return;
        ended = hrb::test::childrenOf(::getpid(), true);
        for (const pid_t child : std::as_const(ended))
            ::kill(child, SIGKILL);
    });
    watch.start();
    QStringList texts;
    int childrenAtBox = -1;
    const hrb::MessageBoxHandler previous = hrb::setMessageBoxHandler([&](const hrb::MessageBoxRequest &box) {
        texts.append(box.text);
        childrenAtBox = runningChildren();
        return int(hrb::IdOk);
    });
    runSetup();
    hrb::setMessageBoxHandler(previous);
    watch.stop();
    ASSERT_EQ(ended.size(), 1) << "the reading program alone runs while the family step waits";
    EXPECT_EQ(texts,
        QStringList {QStringLiteral("家族ジャンルのコンバートに失敗しました。\n"
                                    "入力ファイルを読み込むプログラムが、読み込みの途中で強制終了されました。"
                                    "メモリが足りなくなると、システムがプログラムを終了させることがあります"
                                    "（入力ファイルが壊れているとは限りません）。\n"
                                    "ほかのプログラムを終了してから、もう一度コンバートしてください。")});
    EXPECT_EQ(childrenAtBox, 0);
    EXPECT_EQ(
        QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Other threads keeping every processor busy while it lives, as the other
// programs of a loaded machine do.
class CpuHog final
{
public:
    CpuHog()
    {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) { }
            });
    }
    ~CpuHog()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }
    CpuHog(const CpuHog &) = delete;
    CpuHog &operator=(const CpuHog &) = delete;

private:
    std::atomic<bool> m_stop {false};
    std::vector<std::thread> m_threads;
};

// The most memory any ended child of this test process held, in bytes.
qint64 largestChild()
{
    rusage usage {};
    return ::getrusage(RUSAGE_CHILDREN, &usage) == 0 ? qint64(usage.ru_maxrss) * 1024 : -1;
}

// A gigabyte: free pages at the end, a multiple of both page sizes.
constexpr qint64 kLargeFile = qint64(1) << 30;
// The most a reader that maps the file may hold; one that copied it held
// the whole gigabyte. The reader is a program of its own, so under
// AddressSanitizer its runtime's shadow and quarantine count in it too.
constexpr qint64 kReaderHoldsAtMost = hrb::test::kAddressSanitizer ? kLargeFile / 2 : kLargeFile / 4;

class BusyMachine : public EndToEnd
{ };

// A large sound file on a busy machine: the reader once copied the whole
// file into memory before it read a row, and a copy slower than the time
// limit made a sound file unreadable. It maps the file now: the conversion
// succeeds under a short limit, and no reading child holds the file.
TEST_P(BusyMachine, ALargeSoundFileConverts)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 2); });
    ASSERT_TRUE(QFile::resize(input, kLargeFile));
    hrb::test::MessageBoxRecorder boxes;
    {
        const CpuHog hog;
        hrb::conv::StartConversion(
            input, folder.filePath(QStringLiteral("out")), nullptr,
            [] {
                return std::make_unique<hrb::conv::FileSource>(
                    hrb::conv::databasePassword(), hrb::conv::earlierDatabasePassword(), 1500);
            },
            0);
    }
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(column(output, QStringLiteral("SELECT count(*) FROM FAMILY")), QStringList {"2"});
    EXPECT_LT(largestChild(), kReaderHoldsAtMost) << "a reading child held the file";
}

// A large file the reading library loops on fails once the reader has made
// no progress for the limit; no time goes to copying the file first (that
// took twice the copy and the limit), and no child holds it.
TEST_P(EndToEnd, ALoopingLargeFileFailsWithinTheLimit)
{
    ASSERT_NO_FATAL_FAILURE(writeLooping("FAMILY", 21, QStringLiteral("長いメモ").repeated(3000)));
    ASSERT_TRUE(QFile::resize(input, kLargeFile));
    hrb::test::MessageBoxRecorder boxes;
    QElapsedTimer took;
    took.start();
    hrb::conv::StartConversion(
        input, folder.filePath(QStringLiteral("out")), nullptr,
        [] {
            return std::make_unique<hrb::conv::FileSource>(
                hrb::conv::databasePassword(), hrb::conv::earlierDatabasePassword(), 1500);
        },
        0);
    // Not a measure of speed: far above the limit, far below a hang.
    EXPECT_LT(took.elapsed(), 60000);
    EXPECT_EQ(boxes.texts(),
        QStringList {
            QStringLiteral("家族ジャンルのコンバートに失敗しました。\n"
                           "入力ファイルの読み込みが 2 秒間進みません（テーブル FAMILY で止まりました）。")});
    EXPECT_LT(largestChild(), kReaderHoldsAtMost) << "a reading child held the file";
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("out"))).entryList(QDir::Files), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Jet, EndToEnd, testing::Values(jettest::JetVersion::Jet3, jettest::JetVersion::Jet4),
    [](const auto &info) { return info.param == jettest::JetVersion::Jet3 ? "Jet3" : "Jet4"; });

INSTANTIATE_TEST_SUITE_P(
    Jet, BusyMachine, testing::Values(jettest::JetVersion::Jet4), [](const auto &) { return "Jet4"; });

// An install cut short, without a program the converter starts: it names
// the program and converts nothing, rather than calling the input damaged.
class MissingProgram : public EndToEnd
{ };

TEST_P(MissingProgram, IsNamedAndNothingIsConverted)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 1); });
    for (const QString &name : {QStringLiteral("HrbConvRead"), QStringLiteral("HrbCheck")}) {
        SCOPED_TRACE(name.toStdString());
        const QString program = folder.filePath(name);
        const QString away = program + QStringLiteral(".away");
        ASSERT_TRUE(QFile::rename(program, away));
        hrb::test::MessageBoxRecorder boxes;
        EXPECT_EQ(runSetup(), 1);
        EXPECT_EQ(boxes.texts(),
            QStringList {
                QStringLiteral("コンバートに必要なプログラム\n\"%1\"\nが見つからないか実行できないため、"
                               "コンバートできません。\nドミバをインストールし直してください。")
                    .arg(program)});
        EXPECT_FALSE(QFile::exists(output));
        ASSERT_TRUE(QFile::rename(away, program));
    }
    hrb::test::MessageBoxRecorder boxes;
    EXPECT_EQ(runSetup(), 0) << "with both back, the same file converts";
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
}

INSTANTIATE_TEST_SUITE_P(
    Jet, MissingProgram, testing::Values(jettest::JetVersion::Jet4), [](const auto &) { return "Jet4"; });

// A reading program that passes the converter's check before it starts
// (it is there and may be run) but does not run: the box said only that
// the input could not be read. It names the reading program and what to
// do; nothing is converted.
class ReaderThatDoesNotRun : public EndToEnd
{ };

TEST_P(ReaderThatDoesNotRun, IsNamedAndNothingIsConverted)
{
    write([](const OldTable &t) { return convtest::everydayTable(t, 1); });
    const QString program = folder.filePath(QStringLiteral("HrbConvRead"));
    const QString away = program + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(program, away));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        // As one whose libraries are missing ends, before it reads anything.
        {"ends at once", "#!/bin/sh\nexit 127\n"},
        {"not a program of this machine",
            QByteArray("\x7f"
                       "ELF",
                4)
                + QByteArray(60, '\0')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(program);
        ASSERT_TRUE(folder.writeFile(QStringLiteral("HrbConvRead"), c.bytes));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        hrb::test::MessageBoxRecorder boxes;
        EXPECT_EQ(runSetup(), 0);
        EXPECT_EQ(boxes.texts(),
            QStringList {QStringLiteral("入力ファイルを読み込めません。\n"
                                        "入力ファイルを読み込むプログラム\n\"%1\"\nが見つからないか"
                                        "起動できないため、読み込めませんでした。\n"
                                        "ドミバをインストールし直してください。")
                             .arg(program)});
        EXPECT_FALSE(QFile::exists(output));
    }
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_TRUE(QFile::rename(away, program));
}

INSTANTIATE_TEST_SUITE_P(Jet, ReaderThatDoesNotRun, testing::Values(jettest::JetVersion::Jet4),
    [](const auto &) { return "Jet4"; });

class ProgressPicture : public EndToEnd
{ };

TEST_P(ProgressPicture, ProgressDialogDuringAConversionAndTheSuccessMessage)
{
    // Enough diary entries that the bar is seen moving.
    write([](const OldTable &t) {
        return convtest::everydayTable(t, QLatin1String(t.name) == QLatin1String("HISTORY") ? 10000 : 5);
    });
    QString stageSeen;
    int positionSeen = -1;
    bool messageSeen = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                messageSeen = true;
                EXPECT_EQ(box->text(), QStringLiteral("コンバートに成功しました。"));
                EXPECT_EQ(box->windowTitle(), QStringLiteral("ドミバデータコンバータ"));
                hrb::test::saveScreenshot(box, QStringLiteral("converter-success-message"));
                box->button(QMessageBox::Ok)->click();
                return;
            }
            auto *bar = w->findChild<QProgressBar *>();
            if (positionSeen < 0 && w->windowTitle() == QStringLiteral("処理中") && bar && bar->value() > 0
                && bar->value() < 100) {
                positionSeen = bar->value();
                const QList<QLineEdit *> edits = w->findChildren<QLineEdit *>();
                stageSeen = edits.isEmpty() ? QString() : edits.last()->text();
                hrb::test::saveScreenshot(w, QStringLiteral("converter-progress-dialog"));
            }
        }
    });
    watch.start();
    EXPECT_EQ(runSetup(), 0);
    watch.stop();
    EXPECT_TRUE(messageSeen);
    EXPECT_GT(positionSeen, 0) << "the bar was never seen between its ends";
    // Most likely the diary, the longest step; on a busy machine another.
    EXPECT_TRUE(hrb::conv::conversionSteps().contains(stageSeen)) << stageSeen.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Jet, ProgressPicture, testing::Values(jettest::JetVersion::Jet4), [](const auto &) { return "Jet4"; });

} // namespace
