/*
 * Exercises the print and help commands against a temporary program folder. The print tests copy a
 * built plug-in into it, run OnPrint and read back the file the plug-in appends to beside the data
 * file, ten lines per request in the order of the request's fields; the help test records the URLs
 * handed to its opener and the message boxes shown.
 */
#include "app/printhelp/HrbHelpCommand.h"
#include "app/printhelp/HrbPrintCommand.h"

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QSplitter>

#include <gtest/gtest.h>

using hrb::app::CHrbHelpCommand;
using hrb::app::CHrbPrintCommand;
using hrb::app::PrintHost;
using hrb::app::PrintModule;
using hrb::test::MessageBoxRecorder;
using hrb::test::TempProgramFolder;

namespace {

// A program folder and a host with two genres, the second hidden by the
// settings; the print plug-in is put in by each test.
class PrintCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The plug-in writes beside the data file, so that folder must exist before any print.
        ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
        splitter.setObjectName(QStringLiteral("splitter"));
        calendar.setObjectName(QStringLiteral("calendar"));
    }

    bool installPlugin(const char *builtFolder)
    {
        // QFile::copy will not overwrite a file, so an earlier plug-in is removed first.
        QFile::remove(CHrbPrintCommand::libraryPath(folder.path()));
        return QFile::copy(
            hrb::test::buildPath(QString::fromUtf8(builtFolder) + QStringLiteral("/HrbPrn.so")),
            CHrbPrintCommand::libraryPath(folder.path()));
    }

    PrintHost host()
    {
        PrintHost h;
        h.programFolder = folder.path();
        h.dataFile = folder.dataFile();
        h.password = QStringLiteral("key");
        h.splitter = &splitter;
        // The lambdas read the fixture's fields at call time, so a test may change them after the
        // command already holds the host.
        h.changeCheck = [this] { return changeCheckResult; };
        h.modules = [this] { return modules; };
        h.selectedIndex = [this] { return selected; };
        h.calendarWindow = [this]() -> QWidget * { return calendarOpen ? &calendar : nullptr; };
        h.enableCalendar = [this](bool enable) { calendar.setEnabled(enable); };
        return h;
    }

    QStringList requestsSeen() const
    {
        QFile in(folder.filePath(QStringLiteral("data/print-request.txt")));
        if (!in.open(QIODevice::ReadOnly))
            return {};
        // A line a request left empty is dropped here, which would shift the counts the tests
        // check.
        return QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    TempProgramFolder folder;
    QSplitter splitter;
    QWidget calendar;
    // Two groups; the second is hidden, so a request counts one shown module out of two.
    QList<PrintModule> modules {
        {QStringLiteral("記録$/ゴルフ"), QStringLiteral("Golf"), QStringLiteral("cat1"),
            QStringLiteral("chr1"), QStringLiteral("ctl1"), true},
        {QStringLiteral("資産$/土地"), QStringLiteral("Property_Place"), QStringLiteral("cat2"),
            QStringLiteral("chr2"), QStringLiteral("ctl2"), false},
    };
    int selected = 1;
    bool calendarOpen = false;
    int changeCheckResult = 1;
};

TEST_F(PrintCommandTest, ThePlugInReceivesEveryModuleInOrder)
{
    ASSERT_TRUE(installPlugin("tests/fakeprint"));
    calendarOpen = true;
    CHrbPrintCommand command(host());
    ASSERT_TRUE(command.OnPrint());
    // Names, IDs, the three SQL lists, selection 1, shown count 1, the password, the splitter's
    // name and the calendar as seen disabled during the call.
    EXPECT_EQ(requestsSeen(),
        (QStringList {QStringLiteral("記録$/ゴルフ,資産$/土地"), QStringLiteral("Golf,Property_Place"),
            QStringLiteral("cat1,cat2"), QStringLiteral("chr1,chr2"), QStringLiteral("ctl1,ctl2"),
            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("splitter"),
            QStringLiteral("calendar disabled")}));
    EXPECT_TRUE(calendar.isEnabled()) << "the calendar is enabled again after the call";
}

TEST_F(PrintCommandTest, AGroupSelectedAndNoCalendarGiveMinusOneAndNull)
{
    ASSERT_TRUE(installPlugin("tests/fakeprint"));
    selected = -1;
    CHrbPrintCommand command(host());
    ASSERT_TRUE(command.OnPrint());
    const QStringList seen = requestsSeen();
    // The sixth entry is the selection and the tenth the calendar.
    ASSERT_EQ(seen.size(), 10);
    EXPECT_EQ(seen.at(5), QStringLiteral("-1"));
    EXPECT_EQ(seen.at(9), QStringLiteral("no calendar"));
}

TEST_F(PrintCommandTest, NothingHappensWithoutLibraryEntryPointOrModules)
{
    MessageBoxRecorder boxes;
    {
        CHrbPrintCommand command(host());
        // The first OnPrint finds no library; the same object loads it on the second.
        EXPECT_FALSE(command.OnPrint()) << "no library";
        // The load is tried again at the next request.
        ASSERT_TRUE(installPlugin("tests/fakeprint"));
        EXPECT_TRUE(command.OnPrint());
    }
    {
        // This library exports no HrbPrint, so entryPoint yields null.
        ASSERT_TRUE(installPlugin("tests/fakeprint-noentry"));
        CHrbPrintCommand command(host());
        EXPECT_FALSE(command.OnPrint()) << "no entry point";
    }
    {
        ASSERT_TRUE(installPlugin("tests/fakeprint"));
        // With no module OnPrint returns before loading anything.
        modules.clear();
        CHrbPrintCommand command(host());
        EXPECT_FALSE(command.OnPrint()) << "no module";
        modules.append(PrintModule {QStringLiteral("a$/b"), QStringLiteral("B"), {}, {}, {}, true});
        // The card check answering 0 stops the command even with a module present.
        changeCheckResult = 0;
        EXPECT_FALSE(command.OnPrint()) << "card check stopped it";
    }
    // Only the second call of the first block reached the plug-in.
    EXPECT_EQ(requestsSeen().size(), 10) << "only the one request with the library in place";
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(HelpCommand, EachCommandOpensItsFileOfTheHelpFolder)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Help/HRB20.CHM"), "x"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Help/HrbPROPERTYETC.chm"), "x"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Help/HrbPropertyPlace.chm"), "x"));
    QList<QUrl> opened;
    CHrbHelpCommand help(folder.path(), nullptr, [&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    MessageBoxRecorder boxes;

    EXPECT_TRUE(help.OnAppHelp());
    // PROPERTY_ETC loses its underscore and keeps its case, giving HrbPROPERTYETC.chm; index 0
    // counts as an active module.
    EXPECT_TRUE(help.OnGenreHelp(0, QStringLiteral("PROPERTY_ETC")));
    EXPECT_TRUE(help.OnGenreHelp(3, QStringLiteral("Property_Place")));
    // A negative index returns before any file check or message.
    EXPECT_FALSE(help.OnGenreHelp(-1, QStringLiteral("Golf"))) << "no active genre";
    EXPECT_EQ(opened,
        (QList<QUrl> {QUrl::fromLocalFile(folder.filePath(QStringLiteral("Help/HRB20.CHM"))),
            QUrl::fromLocalFile(folder.filePath(QStringLiteral("Help/HrbPROPERTYETC.chm"))),
            QUrl::fromLocalFile(folder.filePath(QStringLiteral("Help/HrbPropertyPlace.chm")))}));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A missing file is said, not handed to a viewer that may stay silent.
    EXPECT_FALSE(help.OnGenreHelp(0, QStringLiteral("Golf")));
    // HrbGolf.chm is absent, so the opener was not called a fourth time and one error box names
    // the file.
    EXPECT_EQ(opened.size(), 3);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().constFirst().contains(QStringLiteral("HrbGolf.chm")));
}

} // namespace
