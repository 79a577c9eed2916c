#include "converter/Converter.h"
#include "converter/ConvDialogs.h"

#include "ConvFixture.h"
#include "platform/dao/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/WhenModal.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using convtest::ConvFixture;
using hrb::conv::SourceKind;

struct FakeSource final : hrb::conv::ConversionSource
{
    SourceKind kind = SourceKind::Earlier;
    int failAt = 0;
    bool addTrigger = false;
    QList<int> *steps = nullptr;
    // What happens beside the conversion while a step runs.
    std::function<void(int step, const QString &work)> meanwhile;
    SourceKind check(const QString &, const QString &) override { return kind; }
    hrb::Status convertStep(
        int step, const QString &, const QString &work, const std::function<void(int)> &progress) override
    {
        steps->append(step);
        if (meanwhile)
            meanwhile(step, work);
        // Halfway, as a step failing in its records leaves the bar.
        progress(50);
        if (!QFile::exists(work))
            return hrb::Status::failure(QStringLiteral("no work file"));
        if (step == failAt)
            return hrb::Status::failure(QStringLiteral("テーブル %1 が壊れています。").arg(step));
        if (addTrigger && step == 15) {
            hrb::dao::Connection c;
            if (!c.open(work, QByteArray(convtest::kPassword))
                || sqlite3_exec(c.handle(), "CREATE TRIGGER t AFTER INSERT ON FAMILY BEGIN SELECT 1; END",
                       nullptr, nullptr, nullptr)
                    != SQLITE_OK)
                return hrb::Status::failure(QStringLiteral("no trigger"));
        }
        return hrb::Status::success();
    }
};

class ConverterRun : public ConvFixture
{
protected:
    void SetUp() override
    {
        ConvFixture::SetUp();
        ASSERT_TRUE(folder.writeFile(QStringLiteral("in/default.hrb"), "earlier"));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("out")));
        input = folder.filePath(QStringLiteral("in/default.hrb"));
    }

    hrb::conv::SourceFactory factory(SourceKind kind = SourceKind::Earlier, int failAt = 0,
        std::function<void(int, const QString &)> meanwhile = {})
    {
        return [=, this] {
            auto s = std::make_unique<FakeSource>();
            s->kind = kind;
            s->failAt = failAt;
            s->steps = &steps;
            s->meanwhile = meanwhile;
            return s;
        };
    }

    bool start(const QString &outFolder, const hrb::conv::SourceFactory &source)
    {
        return hrb::conv::StartConversion(input, outFolder, nullptr, source, 0);
    }

    QStringList entries(const QString &sub) const
    {
        return QDir(folder.filePath(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QString input;
    QList<int> steps;
    hrb::test::MessageBoxRecorder boxes;
};

TEST_F(ConverterRun, IntoAnotherFolderLeavesTheInputAndWritesTheNewFile)
{
    ASSERT_TRUE(start(folder.filePath(QStringLiteral("out")), factory()));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(boxes.boxes().value(0).icon, hrb::MsgIcon::None);
    EXPECT_EQ(steps.size(), 15);
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList {QStringLiteral("default.hrb")});
    const QString out = folder.filePath(QStringLiteral("out/default.hrb"));
    EXPECT_EQ(column(out, QStringLiteral("SELECT TableName FROM VERSIONMANAGE")).size(), 99);
}

TEST_F(ConverterRun, InPlaceKeepsTheOriginalAsOld)
{
    QFile::setPermissions(input, QFile::ReadOwner | QFile::ReadUser);
    ASSERT_TRUE(start(folder.filePath(QStringLiteral("in")), factory()));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(entries(QStringLiteral("in")),
        (QStringList {QStringLiteral("default.hrb"), QStringLiteral("default.hrb.old")}));
    EXPECT_EQ(bytes(input + QStringLiteral(".old")), QByteArray("earlier"));
    EXPECT_FALSE(QFileInfo(input + QStringLiteral(".old")).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(QFileInfo(input).permissions() & QFile::WriteOwner);
    EXPECT_EQ(column(input, QStringLiteral("SELECT TableName FROM VERSIONMANAGE")).size(), 99);
}

// A journal another file left under the output's name: the new file was
// placed beside it and "コンバートに成功しました。" said, and the program's
// start then found a journal it could not play. Nothing is converted, and
// the box says which file is in the way.
struct JournalBesideCase
{
    const char *name;
    const char *folder;
};
HRB_CASE_FIXTURE(OutputBesideAJournal, ConverterRun, JournalBesideCase)

TEST_P(OutputBesideAJournal, IsNotConvertedAndTheBoxSaysWhy)
{
    const QString sub = QString::fromLatin1(GetParam().folder);
    ASSERT_TRUE(folder.writeFile(sub + QStringLiteral("/default.hrb-journal"), "left by another"));
    const QStringList before = entries(sub);
    const QString journal = folder.filePath(sub + QStringLiteral("/default.hrb-journal"));

    EXPECT_TRUE(start(folder.filePath(sub), factory()));
    EXPECT_EQ(boxes.texts(),
        QStringList {
            QStringLiteral("変換したファイルを出力先に置けません。\n"
                           "出力先に、このコンバートで作成したものではない変更の記録\n\"%1\"\nがあります。\n"
                           "変更の記録を別のフォルダに移すか、別の出力先を選んでから、"
                           "もう一度変換してください。")
                .arg(journal)});
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(entries(sub), before);
    EXPECT_EQ(bytes(journal), QByteArray("left by another"));
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputBesideAJournal,
    ::testing::Values(JournalBesideCase {"AnotherFolder", "out"}, JournalBesideCase {"InPlace", "in"}),
    hrb::test::byCaseName);

struct FailCase
{
    const char *name;
    SourceKind kind;
    int failAt;
    bool inPlace;
    bool oldPresent;
    const char *message;
    int steps;
};
HRB_CASE_FIXTURE(ConverterFailure, ConverterRun, FailCase)

TEST_P(ConverterFailure, ShowsWhyAndLeavesNothingBehind)
{
    const FailCase &c = GetParam();
    if (c.oldPresent) {
        ASSERT_TRUE(folder.writeFile(QStringLiteral("in/default.hrb.old"), "older"));
    }
    const QString sub = QString::fromLatin1(c.inPlace ? "in" : "out");
    const QStringList before = entries(sub);

    // The dialog ran, so the start reports true whatever the outcome.
    EXPECT_TRUE(start(folder.filePath(sub), factory(c.kind, c.failAt)));
    EXPECT_EQ(boxes.texts(), QStringList {QString::fromUtf8(c.message)});
    EXPECT_EQ(boxes.boxes().value(0).icon, hrb::MsgIcon::Error);
    EXPECT_EQ(steps.size(), c.steps);
    EXPECT_EQ(entries(sub), before);
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterFailure,
    testing::Values(FailCase {"CurrentReleaseFile", SourceKind::Current, 0, false, false,
                        "これはドミバVer.2のファイルです。", 0},
        FailCase {
            "UnreadableFile", SourceKind::Unreadable, 0, true, false, "入力ファイルを読み込めません。", 0},
        // The reason is the second line.
        FailCase {"StepFails", SourceKind::Earlier, 3, false, false,
            "定期ジャンルのコンバートに失敗しました。\nテーブル 3 が壊れています。", 3},
        FailCase {"StepFailsInPlace", SourceKind::Earlier, 15, true, false,
            "借入金ジャンルのコンバートに失敗しました。\nテーブル 15 が壊れています。", 15},
        FailCase {"OldFileAlreadyThere", SourceKind::Earlier, 0, true, true,
            "変換したファイルを置けませんでした。入力ファイルはそのままです。\n"
            "「default.hrb.old」が既にあります。\n"
            "「default.hrb."
            "old」を別のフォルダに移すか、別の出力先を選んでから、もう一度コンバートしてください。",
            15}),
    hrb::test::byCaseName);

// The stage the progress dialog shows now; empty when none is open.
QString stageShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<hrb::conv::CHrbConvProgressDlg *>(w); dialog && dialog->isVisible())
            return dialog->stage();
    }
    return QString();
}

// Warnings logged while it lives.
class LogRecorder final
{
public:
    LogRecorder()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines.append(text); });
    }
    ~LogRecorder() { qInstallMessageHandler(m_previous); }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;
    QString text() const { return s_lines.join(u'\n'); }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// What the output folder does to the new file, as the file layer's seam
// stands for it: a refused "create" is a folder that takes no new file, a
// refused "write" a full disk.
enum class Refuses { Nothing, Create, Write, WriteWhileTablesAreMade };

struct OutputCase
{
    const char *name;
    const char *folder; // the output folder, in the program folder
    Refuses refuses;
    const char *message; // %1: the output folder
    const char *logged; // the engine's words, in the log only
};
HRB_CASE_FIXTURE(ConverterOutputFailure, ConverterRun, OutputCase)

// The Part's message stays the first line; the cause follows in Japanese,
// and the log keeps the engine's or the file layer's own words. Nothing is left in the folder.
TEST_P(ConverterOutputFailure, SaysWhyTheFolderTookNoFile)
{
    const OutputCase &c = GetParam();
    ASSERT_TRUE(folder.writeFile(QStringLiteral("notafolder"), "x"));
    const QString out = folder.filePath(QString::fromLatin1(c.folder));
    const auto previous = hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        if (!path.startsWith(out + u'/'))
            return false;
        switch (c.refuses) {
        case Refuses::Nothing:
            return false;
        case Refuses::Create:
            return step == QLatin1String("create");
        case Refuses::Write:
            return step == QLatin1String("write");
        case Refuses::WriteWhileTablesAreMade:
            return step == QLatin1String("write") && stageShown() == QStringLiteral("テーブル作成中");
        }
        return false;
    });
    const QStringList before = entries(QString::fromLatin1(c.folder));
    LogRecorder log;
    EXPECT_TRUE(start(out, factory()));
    hrb::files::setFaultHook(previous);
    EXPECT_EQ(boxes.texts(), QStringList {QString::fromUtf8(c.message).arg(out)});
    EXPECT_EQ(boxes.boxes().value(0).icon, hrb::MsgIcon::Error);
    EXPECT_TRUE(log.text().contains(QString::fromUtf8(c.logged))) << log.text().toStdString();
    EXPECT_EQ(steps.size(), 0);
    EXPECT_EQ(entries(QString::fromLatin1(c.folder)), before);
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterOutputFailure,
    testing::Values(
        OutputCase {"MissingFolder", "nowhere", Refuses::Nothing,
            "データベースの初期化に失敗しました。\n出力先フォルダ「%1」がありません。", "出力先フォルダ"},
        OutputCase {"FileInsteadOfAFolder", "notafolder", Refuses::Nothing,
            "データベースの初期化に失敗しました。\n出力先「%1」はフォルダではありません。",
            "はフォルダではありません"},
        OutputCase {"FolderTakesNoNewFile", "out", Refuses::Create,
            "データベースの初期化に失敗しました。\n出力先フォルダ「%1」に書き込めません。",
            "create failed (injected)"},
        OutputCase {"FullDisk", "out", Refuses::Write,
            "データベースの初期化に失敗しました。\n出力先のディスクに空きがありません。",
            "データベースの初期化に失敗しました。"},
        OutputCase {"DiskFillsWhileTablesAreMade", "out", Refuses::WriteWhileTablesAreMade,
            "家族ジャンルのテーブル作成に失敗しました。\n出力先のディスクに空きがありません。",
            "家族ジャンルのテーブル作成に失敗しました。"}),
    hrb::test::byCaseName);

struct BoxCase
{
    const char *name;
    SourceKind kind;
    int failAt;
    Refuses refuses;
};
HRB_CASE_FIXTURE(ConverterBoxes, ConverterRun, BoxCase)

// The progress bar is busy until the first step: behind a box shown before
// it, the bar went on animating (seconds of processor time while the box
// waited). At every box nothing of it animates.
TEST_P(ConverterBoxes, NothingAnimatesBehindABox)
{
    const BoxCase &c = GetParam();
    const QString out = folder.filePath(QStringLiteral("out"));
    const auto previous = hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        return c.refuses == Refuses::Write && step == QLatin1String("write") && path.startsWith(out + u'/');
    });
    int shown = 0;
    QStringList animating;
    const hrb::MessageBoxHandler previousBox
        = hrb::setMessageBoxHandler([&](const hrb::MessageBoxRequest &box) {
              ++shown;
              const auto *dialog = qobject_cast<hrb::conv::CHrbConvProgressDlg *>(box.owner);
              const QProgressBar *bar = dialog ? dialog->findChild<QProgressBar *>() : nullptr;
              if (!bar)
                  animating.append(QStringLiteral("no progress dialog owns the box"));
              else if (bar->minimum() == bar->maximum())
                  animating.append(QStringLiteral("the bar is busy"));
              for (const QAbstractAnimation *a :
                  bar ? bar->findChildren<QAbstractAnimation *>() : QList<QAbstractAnimation *>()) {
                  if (a->state() == QAbstractAnimation::Running)
                      animating.append(QStringLiteral("an animation of the bar runs"));
              }
              return int(hrb::IdOk);
          });
    EXPECT_TRUE(start(out, factory(c.kind, c.failAt)));
    hrb::setMessageBoxHandler(previousBox);
    hrb::files::setFaultHook(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(animating, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterBoxes,
    testing::Values(BoxCase {"VersionRefused", SourceKind::Current, 0, Refuses::Nothing},
        BoxCase {"NewFileCannotBeMade", SourceKind::Earlier, 0, Refuses::Write},
        BoxCase {"StepFails", SourceKind::Earlier, 3, Refuses::Nothing},
        BoxCase {"Success", SourceKind::Earlier, 0, Refuses::Nothing}),
    hrb::test::byCaseName);

// The test's own user stands for the household, unless that is the
// superuser, who enters and writes every folder: the test then runs as
// another user for as long as this lives. ok() false when it cannot.
class AsTheHousehold final
{
public:
    AsTheHousehold()
    {
        if (::geteuid() != 0)
            return;
        m_switched = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        if (!m_switched)
            (void)::setegid(0);
    }
    ~AsTheHousehold() { back(); }
    AsTheHousehold(const AsTheHousehold &) = delete;
    AsTheHousehold &operator=(const AsTheHousehold &) = delete;

    bool ok() const { return ::geteuid() != 0; }
    void back()
    {
        if (m_switched) {
            (void)::seteuid(0);
            (void)::setegid(0);
            m_switched = false;
        }
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_switched = false;
};

struct PermissionCase
{
    const char *name;
    const char *out; // the output folder, in the program folder
    const char *enclosing; // the folder whose mode is set
    mode_t ownersMode; // the household's own folder (the test's user's)
    mode_t othersMode; // the superuser's folder, the household another user
    const char *message; // %1: the output folder
};
HRB_CASE_FIXTURE(ConverterPermissions, ConverterRun, PermissionCase)

// A folder the user may not write, and one inside a folder the user may not
// enter (that was called a failing disk): each says what it is, and
// nothing is made. Run as another user where the test is the superuser.
TEST_P(ConverterPermissions, SayWhatIsNotPermitted)
{
    const PermissionCase &c = GetParam();
    const QString out = folder.filePath(QString::fromLatin1(c.out));
    const QString enclosing = folder.filePath(QString::fromLatin1(c.enclosing));
    ASSERT_TRUE(QDir().mkpath(out));
    // The way to the input stays open to the other user.
    for (const QString &open : {folder.path(), folder.filePath(QStringLiteral("in"))})
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(input).constData(), 0644), 0);
    const bool superuser = ::geteuid() == 0;
    ASSERT_EQ(::chmod(QFile::encodeName(enclosing).constData(), superuser ? c.othersMode : c.ownersMode), 0);
    {
        AsTheHousehold household;
        if (!household.ok())
            GTEST_SKIP() << "the test cannot run as another user";
        EXPECT_TRUE(start(out, factory()));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(enclosing).constData(), 0700), 0);
    EXPECT_EQ(boxes.texts(), QStringList {QString::fromUtf8(c.message).arg(out)});
    EXPECT_EQ(boxes.boxes().value(0).icon, hrb::MsgIcon::Error);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(entries(QString::fromLatin1(c.out)), QStringList());
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterPermissions,
    testing::Values(
        PermissionCase {"FolderTheUserMayNotWrite", "out", "out", 0500, 0755,
            "データベースの初期化に失敗しました。\n出力先フォルダ「%1」に書き込む権限がありません。"},
        PermissionCase {"FolderInsideOneTheUserMayNotEnter", "closed/out", "closed", 0600, 0700,
            "データベースの初期化に失敗しました。\n"
            "出力先フォルダ「%1」を開けません。このフォルダを含むフォルダに入る権限がありません。"}),
    hrb::test::byCaseName);

struct TypedCase
{
    const char *name;
    const char *current; // the current folder, in the program folder
    const char *input;
    const char *output;
    const char *made; // the new file, in the program folder
};
HRB_CASE_FIXTURE(ConverterTypedPaths, ConverterRun, TypedCase)

// Paths typed as a user types them in a terminal's folder: a bare file
// name or a relative folder is taken from the current folder. The current
// folder is not the program's.
TEST_P(ConverterTypedPaths, AreTakenFromTheCurrentFolder)
{
    const TypedCase &c = GetParam();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.filePath(QString::fromLatin1(c.current))));
    hrb::conv::CHrbConvDlg dlg(
        QString::fromLatin1(c.input), QString::fromLatin1(c.output), factory(), nullptr, 0);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(qobject_cast<QPushButton *>(hrb::controlById(&dlg, 1)), Qt::LeftButton);
    QDir::setCurrent(before);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    const QString made = folder.filePath(QString::fromLatin1(c.made));
    EXPECT_EQ(column(made, QStringLiteral("SELECT count(*) FROM VERSIONMANAGE")), QStringList {"99"});
    EXPECT_EQ(QFileInfo(made).absolutePath() == QFileInfo(input).absolutePath(),
        QFile::exists(input + QStringLiteral(".old")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/default.hrb")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterTypedPaths,
    testing::Values(TypedCase {"BareInputFromItsFolder", "in", "default.hrb", "../out", "out/default.hrb"},
        TypedCase {"BareOutputFolder", ".", "in/default.hrb", "out", "out/default.hrb"},
        TypedCase {"BothBareConvertInPlace", "in", "default.hrb", ".", "in/default.hrb"}),
    hrb::test::byCaseName);

TEST_F(ConverterRun, NewFileThatCannotTakeTheNamePutsTheInputBack)
{
    const auto previous = hrb::files::setFaultHook([](const QString &step, const QString &path) {
        static const QRegularExpression workFile(QStringLiteral("/default\\.hrb\\.hrbtmp-[0-9a-f]{8}$"));
        return step == QLatin1String("rename") && workFile.match(path).hasMatch();
    });
    EXPECT_TRUE(start(folder.filePath(QStringLiteral("in")), factory()));
    hrb::files::setFaultHook(previous);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("変換したファイルを置けませんでした。入力ファイルはそのままです。\n"
                                    "変換したファイルの名前を「default.hrb」に変更できませんでした。")});
    EXPECT_EQ(entries(QStringLiteral("in")), QStringList {QStringLiteral("default.hrb")});
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
}

// A converted file that is not what the program makes (here a trigger got
// into it) is never put where the program would open it; nothing is left.
TEST_F(ConverterRun, OutputThatIsNotTheProgramsOwnIsNotPlaced)
{
    const hrb::conv::SourceFactory tampering = [this] {
        auto s = std::make_unique<FakeSource>();
        s->steps = &steps;
        s->addTrigger = true;
        return s;
    };
    EXPECT_TRUE(start(folder.filePath(QStringLiteral("out")), tampering));
    EXPECT_EQ(boxes.texts(),
        QStringList {
            QStringLiteral("変換したファイルを置けませんでした。入力ファイルはそのままです。\n"
                           "変換したファイルがこのプログラムのデータファイルの形になっていません。")});
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList());
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
}

// Converting in place, as into the program's own data folder: a kill at any
// step of placing the new file leaves a data file under the input's name.
TEST_F(ConverterRun, InPlaceTheDataFileIsThereAtEveryStep)
{
    QStringList missingAt;
    const auto previous = hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        if (!QFileInfo(input).isFile())
            missingAt.append(step + u' ' + QFileInfo(path).fileName());
        return false;
    });
    EXPECT_TRUE(start(folder.filePath(QStringLiteral("in")), factory()));
    hrb::files::setFaultHook(previous);
    EXPECT_EQ(missingAt, QStringList());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(bytes(input + QStringLiteral(".old")), QByteArray("earlier"));
    EXPECT_EQ(column(input, QStringLiteral("SELECT count(*) FROM VERSIONMANAGE")), QStringList {"99"});
}

struct LeftoverCase
{
    const char *name;
    bool anotherRunThere;
    SourceKind kind;
};
HRB_CASE_FIXTURE(ConverterLeftovers, ConverterRun, LeftoverCase)

// A killed run leaves its work file (and the engine's journal) in the output
// folder, named as every temporary of the file layer; the next conversion
// that goes ahead there removes exactly those, this user's, unless another
// conversion is working in that folder. A user's file whose name only looks
// like an earlier build's work file stays: a dated copy "ver2-20261215.hrb"
// went without a word.
TEST_P(ConverterLeftovers, OnlyOwnWorkFilesGoAtTheNextStartThere)
{
    const LeftoverCase &c = GetParam();
    const QStringList own {QStringLiteral("default.hrb.hrbtmp-0123abcd"),
        QStringLiteral("default.hrb.hrbtmp-0123abcd-journal"),
        QStringLiteral("default.hrb.hrbtmp-89abcdef.hrbtmp-00ff00ff")};
    QStringList others {QStringLiteral("ver2-20261215.hrb"), QStringLiteral("ver2-20261215.hrb-journal"),
        QStringLiteral("ver2-20261215.hrb.new-0123abcd"), QStringLiteral("ver2-0123abcd.hrb"),
        QStringLiteral("ver2-0123abcd.hrb.keep"), QStringLiteral("ver2.hrb"), QStringLiteral("default.BAK"),
        QStringLiteral("default.hrb.hrbtmp-"), QStringLiteral("default.hrb.hrbtmp-0123abcd.txt"),
        QStringLiteral("other.hrb.hrbtmp-0123abcd")};
    for (const QString &name : own + others)
        ASSERT_TRUE(folder.writeFile(QStringLiteral("out/") + name, "x"));
    // Another user's file of an own name (only the superuser can make one).
    if (::geteuid() == 0) {
        const QString theirs = QStringLiteral("default.hrb.hrbtmp-5555aaaa");
        ASSERT_TRUE(folder.writeFile(QStringLiteral("out/") + theirs, "x"));
        ASSERT_EQ(::chown(QFile::encodeName(folder.filePath(QStringLiteral("out/") + theirs)).constData(),
                      65534, 65534),
            0);
        others.append(theirs);
    }
    const QByteArray out = QFile::encodeName(folder.filePath(QStringLiteral("out")));
    const int other = ::open(out.constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    if (c.anotherRunThere) {
        ASSERT_EQ(::flock(other, LOCK_SH), 0);
    }

    EXPECT_TRUE(start(folder.filePath(QStringLiteral("out")), factory(c.kind)));
    ::close(other);
    const bool converted = c.kind == SourceKind::Earlier;
    EXPECT_EQ(boxes.texts(),
        QStringList {converted ? QStringLiteral("コンバートに成功しました。")
                               : QStringLiteral("これはドミバVer.2のファイルです。")});
    QStringList expected = others;
    if (converted)
        expected += QStringLiteral("default.hrb");
    if (c.anotherRunThere || !converted)
        expected += own;
    expected.sort();
    EXPECT_EQ(entries(QStringLiteral("out")), expected);
    EXPECT_EQ(bytes(folder.filePath(QStringLiteral("out/ver2-20261215.hrb"))), QByteArray("x"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterLeftovers,
    testing::Values(LeftoverCase {"AloneInTheFolder", false, SourceKind::Earlier},
        LeftoverCase {"AnotherConversionThere", true, SourceKind::Earlier},
        LeftoverCase {"RefusedConversionTouchesNothing", false, SourceKind::Current}),
    hrb::test::byCaseName);

// The input converted in place is never taken for a leftover, whatever its
// name: a file named as an own temporary of the output is the output's own
// name then, and no other link to it goes either.
TEST_F(ConverterRun, TheInputIsNeverALeftover)
{
    const QString in = folder.filePath(QStringLiteral("in"));
    ASSERT_TRUE(QFile::link(input, in + QStringLiteral("/default.hrb.hrbtmp-0123abcd")));
    ASSERT_EQ(::link(QFile::encodeName(input).constData(),
                  QFile::encodeName(in + QStringLiteral("/default.hrb.hrbtmp-89abcdef")).constData()),
        0);
    EXPECT_TRUE(start(in, factory()));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(bytes(input + QStringLiteral(".old")), QByteArray("earlier"));
    EXPECT_EQ(bytes(in + QStringLiteral("/default.hrb.hrbtmp-89abcdef")), QByteArray("earlier"));
    EXPECT_TRUE(QFileInfo(in + QStringLiteral("/default.hrb.hrbtmp-0123abcd")).isSymLink());
}

// The program started while a conversion wrote into its data folder (the
// converter's default output): its start found no data file, made a new
// one and removed the converter's work file with its journal; the
// conversion failed with no cause, and every retry was refused until the
// user removed a file no box named. The work file stays; the conversion
// ends with the cause (the program's new file has the name), and once that
// file is gone the retry converts.
TEST_F(ConverterRun, TheProgramStartedMidConversionLeavesTheWorkFile)
{
    const QString out = folder.filePath(QStringLiteral("out"));
    const QString data = out + QStringLiteral("/default.hrb");
    QStringList seenDuringStart;
    const auto programStarts = [&](int step, const QString &work) {
        if (step != 7)
            return;
        CHrbDaoRecordSet program(data.toUtf8().constData(), convtest::kPassword);
        ASSERT_EQ(program.InitDB(), 1) << program.GetErrorMsg();
        program.CloseDB();
        seenDuringStart = entries(QStringLiteral("out"));
        EXPECT_TRUE(QFile::exists(work));
    };
    EXPECT_TRUE(start(out, factory(SourceKind::Earlier, 0, programStarts)));
    EXPECT_EQ(steps.size(), 15);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("変換したファイルを置けませんでした。入力ファイルはそのままです。\n"
                                    "「default.hrb」が既にあります。\n"
                                    "「default.hrb」を別のフォルダに移すか、別の出力先を選んでから、"
                                    "もう一度コンバートしてください。")});
    EXPECT_EQ(seenDuringStart.filter(QStringLiteral(".hrbtmp-")).size(), 1)
        << seenDuringStart.join(u' ').toStdString();
    EXPECT_EQ(entries(QStringLiteral("out")).filter(QStringLiteral(".hrbtmp-")), QStringList());

    ASSERT_TRUE(QFile::remove(data));
    boxes.clear();
    steps.clear();
    EXPECT_TRUE(start(out, factory()));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList {QStringLiteral("default.hrb")});
}

// A work file removed while the steps run (by hand, or by a program that
// sweeps without asking): the step's box said nothing of why. It says the
// file went, and the retry converts.
TEST_F(ConverterRun, AWorkFileRemovedMidRunSaysSoAndTheRetryConverts)
{
    const QString out = folder.filePath(QStringLiteral("out"));
    const auto removed = [](int step, const QString &work) {
        if (step == 3) {
            ASSERT_TRUE(QFile::remove(work));
        }
    };
    EXPECT_TRUE(start(out, factory(SourceKind::Earlier, 0, removed)));
    EXPECT_EQ(boxes.texts(),
        QStringList {hrb::conv::conversionSteps().at(2)
            + QStringLiteral("ジャンルのコンバートに失敗しました。\n"
                             "作成中のファイルが途中で削除されました。もう一度コンバートしてください。")});
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList());

    boxes.clear();
    EXPECT_TRUE(start(out, factory()));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList {QStringLiteral("default.hrb")});
}

// How a file system meets an output disk pulled out or failing mid-run.
enum class DiskGoes {
    // Pulled and unmounted: the output folder's path no longer leads to the
    // disk, and every read and write of the files open on it fails.
    Unmounted,
    // Still mounted and failing: names still look up, reads fail.
    Failing,
};

struct DiskCase
{
    const char *name;
    DiskGoes goes;
    int atStep; // the conversion step it goes at; 0: while the tables are made
    const char *message;
};
HRB_CASE_FIXTURE(OutputDiskGone, ConverterRun, DiskCase)

// The disk the output folder is on goes mid-run. The box said that the
// work file had been deleted (nothing was), or, while the tables were
// made, no cause at all: it says the disk failed.
TEST_P(OutputDiskGone, SaysTheDiskFailed)
{
    const DiskCase &c = GetParam();
    const QString out = folder.filePath(QStringLiteral("out"));
    const QString unmounted = folder.filePath(QStringLiteral("unmounted"));
    bool gone = false;
    const auto goes = [&] {
        if (gone)
            return;
        gone = true;
        if (c.goes == DiskGoes::Unmounted) {
            ASSERT_TRUE(QDir().rename(out, unmounted));
        }
    };
    const auto previous = hrb::files::setFaultHook([&](const QString &step, const QString &path) {
        if (!path.startsWith(out + u'/') && !path.startsWith(unmounted + u'/'))
            return false;
        if (c.atStep == 0 && stageShown() == QStringLiteral("テーブル作成中"))
            goes();
        return gone
            && (step == QLatin1String("read")
                || (c.goes == DiskGoes::Unmounted
                    && (step == QLatin1String("write") || step == QLatin1String("create"))));
    });
    const auto meanwhile = [&](int step, const QString &) {
        if (step == c.atStep)
            goes();
    };
    EXPECT_TRUE(start(out, factory(SourceKind::Earlier, 0, meanwhile)));
    hrb::files::setFaultHook(previous);
    EXPECT_TRUE(gone);
    EXPECT_EQ(boxes.texts(),
        QStringList {QString::fromUtf8(c.message)
            + QStringLiteral("\n出力先のディスクに書き込めませんでした。"
                             "ディスクが取り外されたか、故障している可能性があります。")});
    EXPECT_EQ(boxes.boxes().value(0).icon, hrb::MsgIcon::Error);
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList());
    EXPECT_EQ(bytes(input), QByteArray("earlier"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputDiskGone,
    testing::Values(DiskCase {"UnmountedWhileTablesAreMade", DiskGoes::Unmounted, 0,
                        "家族ジャンルのテーブル作成に失敗しました。"},
        DiskCase {"UnmountedDuringAStep", DiskGoes::Unmounted, 3, "定期ジャンルのコンバートに失敗しました。"},
        DiskCase {
            "FailingWhileTablesAreMade", DiskGoes::Failing, 0, "家族ジャンルのテーブル作成に失敗しました。"}),
    hrb::test::byCaseName);

// The program started while the converter made its work file in the
// program's data folder: its start sweeps every temporary of the data
// file's name that no one holds, and took the work file before the
// converter held it. The conversion then ran every step and ended with no
// cause, and every retry was refused until a file no box named went. The
// work file is held from its creation; the boxes name the program's new
// data file and say what to do, while the program runs and after.
TEST_F(ConverterRun, AStartOfTheProgramDuringSetupTakesNoWorkFile)
{
    const QString out = folder.filePath(QStringLiteral("out"));
    const QString data = out + QStringLiteral("/default.hrb");
    static const QRegularExpression temporary(QStringLiteral("/default\\.hrb(\\.hrbtmp-[0-9A-Za-z]+)+$"));
    bool started = false;
    bool workFileStayed = false;
    int programLock = -1;
    // The start, right after the first temporary of the name is made: no
    // data file, so a new one is made, and the leftovers of its name swept.
    const auto previous = hrb::files::setOpRecorder([&](const hrb::files::FileOp &op) {
        if (started || op.kind != hrb::files::FileOp::Create || !temporary.match(op.path).hasMatch())
            return;
        started = true;
        programLock = ::open(QFile::encodeName(data + QStringLiteral(".lock")).constData(),
            O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(::flock(programLock, LOCK_EX), 0);
        CHrbDaoRecordSet program(data.toUtf8().constData(), convtest::kPassword);
        EXPECT_EQ(program.InitDB(), 1) << program.GetErrorMsg();
        program.CloseDB();
        workFileStayed = QFile::exists(op.path);
    });
    EXPECT_TRUE(start(out, factory()));
    hrb::files::setOpRecorder(previous);
    ASSERT_TRUE(started);
    EXPECT_TRUE(workFileStayed);
    EXPECT_EQ(steps.size(), 15);
    const QString running = QStringLiteral(
        "「default.hrb」は起動中のドミバが使っているデータファイルです。ドミバを終了してから、"
        "「default.hrb」を別のフォルダに移すか、別の出力先を選んで、もう一度コンバートしてください。");
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("変換したファイルを置けませんでした。入力ファイルはそのままです。\n"
                                    "「default.hrb」が既にあります。\n")
            + running});
    EXPECT_EQ(entries(QStringLiteral("out")),
        (QStringList {QStringLiteral("default.hrb"), QStringLiteral("default.hrb.lock")}));

    // A retry while the program runs, and once it has ended.
    boxes.clear();
    steps.clear();
    EXPECT_FALSE(start(out, factory()));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("データベースが既に存在します。\n") + running});
    ::close(programLock);
    ASSERT_TRUE(QFile::remove(data + QStringLiteral(".lock")));
    boxes.clear();
    EXPECT_FALSE(start(out, factory()));
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("データベースが既に存在します。\n"
                                    "「default.hrb」を別のフォルダに移すか、別の出力先を選んでから、"
                                    "もう一度コンバートしてください。")});
    EXPECT_TRUE(steps.isEmpty());

    // Done as the box says, the retry converts.
    ASSERT_TRUE(QFile::rename(data, folder.filePath(QStringLiteral("made-by-the-program.hrb"))));
    boxes.clear();
    EXPECT_TRUE(start(out, factory()));
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList {QStringLiteral("default.hrb")});
}

TEST_F(ConverterRun, ClosingBeforeTheStartConvertsNothing)
{
    bool made = false;
    hrb::test::whenModal([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    const bool started = hrb::conv::StartConversion(
        input, folder.filePath(QStringLiteral("out")), nullptr,
        [&] {
            made = true;
            return std::unique_ptr<hrb::conv::ConversionSource>(new FakeSource);
        },
        60000);
    EXPECT_FALSE(started);
    EXPECT_FALSE(made);
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList());
}

TEST_F(ConverterRun, MainDialogProposesDefaultsAndStaysOpenOnABadInput)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("v1/Hrb.exe"), "1"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"),
        QStringLiteral("[Path]\nHrb10=%1\n").arg(folder.filePath(QStringLiteral("v1/Hrb.exe"))).toUtf8()));
    hrb::conv::CHrbConvDlg dlg(QString(), QStringLiteral("/given"), factory(), nullptr, 0);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.input(), folder.filePath(QStringLiteral("v1/data/default.hrb")));
    EXPECT_EQ(dlg.outputFolder(), QStringLiteral("/given"));
    hrb::test::saveScreenshot(&dlg, QStringLiteral("converter-main-dialog"));

    auto *startButton = qobject_cast<QPushButton *>(hrb::controlById(&dlg, 1));
    ASSERT_NE(startButton, nullptr);
    EXPECT_EQ(startButton->text(), QStringLiteral("開始"));
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("指定された入力ファイルは存在しません。")});
    EXPECT_TRUE(dlg.isVisible());

    auto *inputEdit = qobject_cast<QLineEdit *>(hrb::controlById(&dlg, 1000));
    inputEdit->clear();
    QTest::keyClicks(inputEdit, input);
    auto *outputEdit = qobject_cast<QLineEdit *>(hrb::controlById(&dlg, 1002));
    outputEdit->clear();
    QTest::keyClicks(outputEdit, folder.filePath(QStringLiteral("out")));
    boxes.clear();
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("コンバートに成功しました。")});
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace
