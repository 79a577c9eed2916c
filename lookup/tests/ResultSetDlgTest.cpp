/*
 * Tests CHrbResultSetDlg inside a LookupTestFolder, whose ini starts without a ResultSet section.
 * The tests check which controls are checked for stored or missing WriteMode and DspList keys, and
 * what OK writes. They also check that Cancel writes nothing and that a failed write shows a
 * message while the dialog stays open. Controls are found by numeric ID through control<>, and by
 * these cases radios 1029, 1030 and 1031 stand for WriteMode 1, 2 and 3, and check box 1032 for
 * DspList.
 */
#include "LookupTestFolder.h"

#include "lookup/dic/HrbResultSetDlg.h"
#include "platform/files/FileOps.h"
#include "platform/testing/Controls.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/ui/DialogUnits.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using hrb::test::control;
using hrb::test::LookupTestFolder;

namespace {

void click(QAbstractButton *button)
{
    // ASSERT_TRUE in a void helper only returns from the helper, so a missing control fails the
    // test without a crash.
    ASSERT_TRUE(button);
    // Near the left edge: radios and check boxes take clicks on their
    // indicator and text only, not on the rest of their row.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace

TEST(ResultSetDialog, MissingKeysShowTheValuesInForceAndConfirmingKeepsThem)
{
    LookupTestFolder folder;
    CHrbResultSetDlg dialog;
    dialog.show();
    // With no keys stored, WriteMode reads as 2 (radio 1030) and DspList as 0.
    EXPECT_TRUE(control<QRadioButton>(&dialog, 1030)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(&dialog, 1032)->isChecked());
    hrb::test::saveScreenshot(&dialog, QStringLiteral("lookup-result-settings"));

    click(control<QPushButton>(&dialog, 1));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK writes even the unchanged defaults; readNumber returning above 0 shows WriteMode is
    // really in the file, not just defaulted.
    const auto written = hrb::dic::readResultSettings(hrb::dic::iniPath());
    EXPECT_EQ(written.writeMode, 2);
    EXPECT_EQ(written.dspList, 0);
    int n = -1;
    EXPECT_GT(hrb::ini::readNumber(
                  folder.folder().iniFile(), QStringLiteral("ResultSet"), QStringLiteral("WriteMode"), n),
        0);
}

TEST(ResultSetDialog, ShowsStoredSettingsAndWritesTheChangedOnes)
{
    LookupTestFolder folder;
    // Stored WriteMode 3 and DspList 1 must show as radio 1031 and a ticked box before they are
    // changed to 1 and 0.
    folder.setIni(QStringLiteral("ResultSet"), QStringLiteral("WriteMode"), QStringLiteral("3"));
    folder.setIni(QStringLiteral("ResultSet"), QStringLiteral("DspList"), QStringLiteral("1"));
    CHrbResultSetDlg dialog;
    dialog.show();
    EXPECT_TRUE(control<QRadioButton>(&dialog, 1031)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(&dialog, 1032)->isChecked());

    click(control<QRadioButton>(&dialog, 1029));
    click(control<QCheckBox>(&dialog, 1032));
    click(control<QPushButton>(&dialog, 1));
    const auto written = hrb::dic::readResultSettings(hrb::dic::iniPath());
    EXPECT_EQ(written.writeMode, 1);
    EXPECT_EQ(written.dspList, 0);
}

TEST(ResultSetDialog, CancelWritesNothing)
{
    LookupTestFolder folder;
    CHrbResultSetDlg dialog;
    dialog.show();
    click(control<QRadioButton>(&dialog, 1031));
    click(control<QPushButton>(&dialog, 2));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Not even the ini file is created.
    EXPECT_FALSE(QFile::exists(folder.folder().iniFile()));
}

TEST(ResultSetDialog, FailedWriteIsToldAndTheDialogStays)
{
    LookupTestFolder folder;
    hrb::test::MessageBoxRecorder boxes;
    // The hook fails every write step; setFaultHook returns the previous hook, which is put back
    // right after the click so the rest of the test works normally.
    const auto previous = hrb::files::setFaultHook(
        [](const QString &step, const QString &) { return step == QStringLiteral("write"); });
    CHrbResultSetDlg dialog;
    dialog.show();
    click(control<QRadioButton>(&dialog, 1031));
    click(control<QPushButton>(&dialog, 1));
    hrb::files::setFaultHook(previous);

    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("設定の保存に失敗しました。")});
    EXPECT_TRUE(dialog.isVisible());
}
