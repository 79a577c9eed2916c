// The data file's kept connection is closed before every step that puts
// another file in the data file's place (the exit swap, a restore, the
// recovery after damage is found) and is never open across one.

#include "app/HrbApp.h"
#include "app/backup/tests/BackupTestData.h"
#include "app/tests/ProgramFolderTest.h"
#include "db/KeptConnection.h"
#include "gui/controls/MenuBar.h"
#include "platform/files/FileOps.h"
#include "platform/testing/DamagedFile.h"
#include "platform/testing/OpenDescriptors.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using hrb::db::KeptConnection;
using hrb::test::kKey;

namespace {

using hrb::test::openDescriptors;

class KeptAcrossSwaps : public ProgramFolderTest<>
{
protected:
    CHrbApp::Services services = CHrbApp::databaseServices();
    std::optional<QString> target, source;
    QStringList steps; // the file steps taken while watched
    QStringList openAt; // those that met the data file open
    hrb::files::FaultHook previous;
    bool watching = false;

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(folder.writeFile(
            QStringLiteral("Hrb.ini"), "[Setting]\nDatabasePassword=" + kKey.toUtf8() + "\n"));
        ASSERT_TRUE(QDir().mkpath(folder.dataFolder()));
        services.notify = nullptr;
        services.wait = [](int) {};
        services.dialogs.backup.chooseTarget
            = [this](QWidget *, const QString &, const QString &) { return target; };
        services.dialogs.backup.chooseSource
            = [this](QWidget *, const QString &, const QString &) { return source; };
        services.dialogs.backup.wait = [](int) {};
        previous = hrb::files::setFaultHook([this](const QString &step, const QString &path) {
            if (watching && step != QLatin1String("write") && step != QLatin1String("create")
                && step != QLatin1String("read")) {
                steps << step + u' ' + QFileInfo(path).fileName();
                if (openDescriptors(folder.dataFile()) > 0)
                    openAt << steps.last();
            }
            return false;
        });
    }
    void TearDown() override
    {
        hrb::files::setFaultHook(previous);
        ProgramFolderTest::TearDown();
    }
    void start()
    {
        ASSERT_EQ(app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services), CHrbApp::Start::Run);
        QCoreApplication::processEvents();
    }
    // What a genre or the calendar does: the data file opened through a
    // record set that closes again, leaving the kept connection open.
    void read()
    {
        CHrbDaoRecordSet rs;
        ASSERT_TRUE(rs.OpenDB(folder.dataFile().toUtf8().constData(), kKey.toUtf8().constData()))
            << rs.GetErrorMsg();
        rs.CloseDB();
        ASSERT_TRUE(KeptConnection::isOpen());
        ASSERT_EQ(openDescriptors(folder.dataFile()), 1);
    }
    void click(unsigned int id)
    {
        QAbstractButton *button = frame().toolBar().FindButton(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

class KeptAtExit : public KeptAcrossSwaps, public ::testing::WithParamInterface<bool>
{ };

TEST_P(KeptAtExit, IsClosedBeforeTheSwap)
{
    ASSERT_TRUE(hrb::test::addRows(folder.dataFile(), 2));
    start();
    read();
    app->agent().setDataChanged(true);
    boxes.answer(GetParam() ? hrb::IdYes : hrb::IdNo);
    watching = true;
    ASSERT_TRUE(frame().close());
    watching = false;
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("変更を保存しますか？")});
    EXPECT_FALSE(steps.isEmpty());
    EXPECT_TRUE(openAt.isEmpty()) << openAt.join(u'\n').toStdString();
    EXPECT_FALSE(KeptConnection::isOpen());
}

INSTANTIATE_TEST_SUITE_P(ExitAnswer, KeptAtExit, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Keep" : "Discard"; });

TEST_F(KeptAcrossSwaps, IsClosedBeforeARestoreAndReadsTheRestoredFileAfter)
{
    ASSERT_TRUE(hrb::test::addRows(folder.dataFile(), 2));
    start();
    const QString backup = folder.filePath(QStringLiteral("backup.hrb"));
    target = backup;
    click(app->m_MenuBarIDs.nBackupID);
    ASSERT_TRUE(QFile::exists(backup));
    ASSERT_TRUE(hrb::test::addRows(folder.dataFile(), 1, QStringLiteral("x")));
    read();

    source = backup;
    watching = true;
    click(app->m_MenuBarIDs.nRestoreID);
    watching = false;
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_TRUE(steps.filter(QStringLiteral("rename")).size() > 0) << steps.join(u'\n').toStdString();
    EXPECT_TRUE(openAt.isEmpty()) << openAt.join(u'\n').toStdString();
    // Kept again, on the restored file.
    EXPECT_EQ(
        hrb::test::names(folder.dataFile()), (QStringList {QStringLiteral("r0"), QStringLiteral("r1")}));
    EXPECT_TRUE(KeptConnection::isOpen());
}

TEST_F(KeptAcrossSwaps, IsClosedBeforeADamagedFileIsSetAside)
{
    ASSERT_TRUE(hrb::test::addRows(folder.dataFile(), 300));
    ASSERT_TRUE(hrb::test::damageAfterFirstPage(folder.dataFile()));
    start();
    ASSERT_NE(app->readCheck(), nullptr);
    read();

    watching = true;
    app->readCheck()->finish();
    watching = false;
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The damaged file gets its second name as the new file takes the first.
    EXPECT_TRUE(steps.filter(QStringLiteral("copy default.hrb")).size() > 0)
        << steps.join(u'\n').toStdString();
    // What of it reads is the new file, whose start-up copy the check makes
    // as at every start, while its own look at the file holds it; the
    // carry-over reads the damaged file as it writes the new one.
    QStringList others = openAt;
    others.removeAll(QStringLiteral("copy default.hrb"));
    others = others.filter(QRegularExpression(QStringLiteral("^(?!rename default\\.exit-.*\\.hrbtmp-)")));
    EXPECT_TRUE(others.isEmpty()) << openAt.join(u'\n').toStdString();
    // The program goes on with the file put in its place, kept again.
    read();
}

} // namespace
