/*
 * Drives the company list dialog through real clicks and input-method commits, each test in a
 * fresh temporary program folder. The tests read back the grid's names, the button states, the
 * numbered file data/Company<genre>.dat the dialog saves, the calendar-window messages a
 * CalendarRecorder notes and the message boxes a MessageBoxRecorder catches. Grid rows count from
 * 1 because row 0 is the title row. Button id 1 chooses a row and accepts the dialog; id 2 rejects
 * it, and the list is saved either way.
 */
#include "CalendarRecorder.h"

#include "lookup/comdlg/HrbCompListDlg.h"
#include "platform/core/ProgramFolder.h"
#include "platform/files/FileOps.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ProgramFolderInUse.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using hrb::test::CalendarRecorder;

namespace {

// A temporary program folder the company dialog works from.
class CompanyDialog : public testing::Test
{
protected:
    QByteArray fileBytes(const QString &genre) const
    {
        // An empty genre reads data/Company.dat.
        QFile f(folder.filePath(QStringLiteral("data/Company%1.dat").arg(genre)));
        // A file that cannot be opened reads as "<missing>", so a missing file never compares
        // equal to an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    hrb::test::TempProgramFolder folder;
    // Declared after folder because it is built from folder.path(); members are constructed in
    // declaration order.
    hrb::test::ProgramFolderInUse inUse {folder.path()};
};

QStringList names(const CHrbCompListDlg &dialog)
{
    QStringList texts;
    // Starts at row 1, skipping the title row, and reads the first column only.
    for (int row = 1; row < dialog.grid()->rows(); ++row)
        texts.append(dialog.grid()->textMatrix(row, 0));
    return texts;
}

QPushButton *button(const QWidget *dialog, int id)
{
    return qobject_cast<QPushButton *>(hrb::controlById(dialog, id));
}

QLineEdit *nameEdit(const QWidget *dialog)
{
    return qobject_cast<QLineEdit *>(hrb::controlById(dialog, CHrbCompListDlg::NameEditId));
}

void press(const QWidget *dialog, int id)
{
    QPushButton *b = button(dialog, id);
    // A failed ASSERT in a helper only leaves the helper, so the test itself goes on after a
    // missing button.
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void clickRow(CHrbGrid *grid, int row)
{
    // Grid row r is model row r - 1; the click lands in the middle of the cell.
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, 0)).center());
}

// Japanese arrives from the input method as committed text, one character
// at a time here.
void commitText(QWidget *edit, const QString &text)
{
    for (QChar c : text) {
        QInputMethodEvent event;
        event.setCommitString(c);
        QApplication::sendEvent(edit, &event);
    }
}

void typeName(const QWidget *dialog, const QString &text)
{
    QLineEdit *edit = nameEdit(dialog);
    // Cleared first, so the committed text replaces what the edit held.
    edit->clear();
    commitText(edit, text);
}

} // namespace

TEST_F(CompanyDialog, WithoutAFileTheBuiltInListIsShownAndChoosingWritesItNumbered)
{
    CalendarRecorder calendar;
    CHrbCompListDlg dialog;
    dialog.SetGenreName(QStringLiteral("CreditCard"));
    dialog.show();
    // No CreditCard file exists yet, so the five built-in names are shown.
    EXPECT_EQ(names(dialog),
        (QStringList {QStringLiteral("VISA"), QStringLiteral("JACCS"), QStringLiteral("MASTER"),
            QStringLiteral("DC"), QStringLiteral("JCB")}));
    EXPECT_EQ(dialog.grid()->textMatrix(0, 0), QStringLiteral("会社名"));
    EXPECT_FALSE(button(&dialog, CHrbCompListDlg::UpdateId)->isEnabled());
    EXPECT_FALSE(button(&dialog, CHrbCompListDlg::DeleteId)->isEnabled());
    // Showing the dialog sends one disable to the calendar window.
    EXPECT_EQ(calendar.enables, QList<int> {0});

    clickRow(dialog.grid(), 2);
    EXPECT_EQ(nameEdit(&dialog)->text(), QStringLiteral("JACCS"));
    EXPECT_TRUE(button(&dialog, CHrbCompListDlg::UpdateId)->isEnabled());
    EXPECT_TRUE(button(&dialog, CHrbCompListDlg::DeleteId)->isEnabled());
    hrb::test::saveScreenshot(&dialog, QStringLiteral("comdlg-company-list"));

    // Id 1 chooses the clicked row; the number is its row, "2", and the whole list is written with
    // CRLF line ends.
    press(&dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QString number, name;
    dialog.GetChoiceData(number, name);
    EXPECT_EQ(number, QStringLiteral("2"));
    EXPECT_EQ(name, QStringLiteral("JACCS"));
    EXPECT_EQ(fileBytes(QStringLiteral("CreditCard")),
        QByteArray("1,VISA\r\n2,JACCS\r\n3,MASTER\r\n4,DC\r\n5,JCB\r\n"));
    // Leaving the dialog enables the calendar again.
    EXPECT_EQ(calendar.enables, (QList<int> {0, 1}));
}

TEST_F(CompanyDialog, AddRenameAndDeleteAreSavedAndReadBack)
{
    // No box is expected anywhere in this test.
    hrb::test::MessageBoxRecorder boxes;
    {
        CHrbCompListDlg dialog;
        dialog.SetGenreName(QStringLiteral("Diposit"));
        dialog.show();

        typeName(&dialog, QStringLiteral("三井住友カード"));
        press(&dialog, CHrbCompListDlg::AddId);
        EXPECT_EQ(names(dialog).last(), QStringLiteral("三井住友カード"));
        EXPECT_TRUE(nameEdit(&dialog)->text().isEmpty());
        typeName(&dialog, QStringLiteral("VISA"));
        press(&dialog, CHrbCompListDlg::AddId);
        // Find gives the 1-based row of a name; VISA stays at row 1 and the list keeps its six
        // names.
        EXPECT_EQ(dialog.Find(QStringLiteral("VISA")), 1) << "a listed name is not added twice";
        EXPECT_EQ(names(dialog).size(), 6);

        clickRow(dialog.grid(), 4);
        EXPECT_EQ(nameEdit(&dialog)->text(), QStringLiteral("DC"));
        typeName(&dialog, QStringLiteral("ダイナース"));
        // A rename writes into the clicked row, clears the edit and disables Update until another
        // row is clicked.
        press(&dialog, CHrbCompListDlg::UpdateId);
        EXPECT_EQ(names(dialog).at(3), QStringLiteral("ダイナース"));
        EXPECT_TRUE(nameEdit(&dialog)->text().isEmpty());
        EXPECT_FALSE(button(&dialog, CHrbCompListDlg::UpdateId)->isEnabled());

        clickRow(dialog.grid(), 1);
        typeName(&dialog, QStringLiteral("JCB"));
        press(&dialog, CHrbCompListDlg::UpdateId);
        // JCB already names row 5, so renaming row 1 to it leaves VISA in place.
        EXPECT_EQ(names(dialog).first(), QStringLiteral("VISA")) << "another row's name is refused";

        clickRow(dialog.grid(), 3);
        press(&dialog, CHrbCompListDlg::DeleteId);
        // Find answers 0 for a name not in the list.
        EXPECT_EQ(dialog.Find(QStringLiteral("MASTER")), 0);
        // Id 2 rejects the dialog, yet the file checked below holds all the edits.
        press(&dialog, 2);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    const QStringList expected {QStringLiteral("VISA"), QStringLiteral("JACCS"), QStringLiteral("ダイナース"),
        QStringLiteral("JCB"), QStringLiteral("三井住友カード")};
    EXPECT_EQ(fileBytes(QStringLiteral("Diposit")),
        QStringLiteral("1,VISA\r\n2,JACCS\r\n3,ダイナース\r\n4,JCB\r\n5,三井住友カード\r\n").toUtf8());

    // The recorder is made only now, so it sees just the second dialog's disable and enable.
    CalendarRecorder calendar;
    CHrbCompListDlg again;
    again.SetGenreName(QStringLiteral("Diposit"));
    again.show();
    EXPECT_EQ(names(again), expected);
    clickRow(again.grid(), 5);
    press(&again, CHrbCompListDlg::DeleteId);
    // The window's close box leaves like "閉じる": the list is saved.
    again.close();
    EXPECT_EQ(fileBytes(QStringLiteral("Diposit")),
        QStringLiteral("1,VISA\r\n2,JACCS\r\n3,ダイナース\r\n4,JCB\r\n").toUtf8());
    EXPECT_EQ(calendar.enables, (QList<int> {0, 1}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CompanyDialog, SortingByTheTitleNumbersTheRowsInTheShownOrder)
{
    // The file order is b, c, a.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/CompanyAutoPull.dat"), "1,b\r\n2,c\r\n3,a\r\n"));
    CHrbCompListDlg dialog;
    dialog.SetGenreName(QStringLiteral("AutoPull"));
    dialog.show();
    QHeaderView *header = dialog.grid()->horizontalHeader();
    // A click on the title at x = 10 sorts the names ascending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(10, header->height() / 2));
    EXPECT_EQ(names(dialog), (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    // A double click on a row chooses it like "確定".
    const QPoint onB = dialog.grid()->visualRect(dialog.grid()->model()->index(1, 0)).center();
    QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {}, onB);
    QTest::mouseDClick(dialog.grid()->viewport(), Qt::LeftButton, {}, onB);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QString number, name;
    dialog.GetChoiceData(number, name);
    EXPECT_EQ(number, QStringLiteral("2"));
    EXPECT_EQ(name, QStringLiteral("b"));
    // The saved numbers follow the sorted order, not the file's old numbers.
    EXPECT_EQ(fileBytes(QStringLiteral("AutoPull")), QByteArray("1,a\r\n2,b\r\n3,c\r\n"));
}

TEST_F(CompanyDialog, EmptyListHasNoRowToChooseAndAFailedSaveIsTold)
{
    // An empty Company.dat, read because no genre is set.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/Company.dat"), QByteArray()));
    hrb::test::MessageBoxRecorder boxes;
    CHrbCompListDlg dialog;
    dialog.show();
    EXPECT_TRUE(names(dialog).isEmpty()) << "an empty file is an empty list, not the built-in one";

    // With no row to choose, id 1 shows a box and the dialog stays open.
    press(&dialog, 1);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("会社情報が選択されていません。")});
    EXPECT_TRUE(dialog.isVisible());

    typeName(&dialog, QStringLiteral("JCB"));
    press(&dialog, CHrbCompListDlg::AddId);
    // Earlier boxes are dropped, so only the save's box is counted.
    boxes.clear();
    // The hook fails only the "write" step; the previous hook is put back right after the press so
    // later steps write normally.
    const auto previous = hrb::files::setFaultHook(
        [](const QString &step, const QString &) { return step == QStringLiteral("write"); });
    press(&dialog, 2);
    hrb::files::setFaultHook(previous);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("会社情報の登録に失敗しました。")});
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_EQ(fileBytes(QString()), QByteArray()) << "the old file stays whole";
}

TEST_F(CompanyDialog, NameFieldHoldsFiftyBytesAndTypesJapanese)
{
    CHrbCompListDlg dialog;
    dialog.show();
    QLineEdit *edit = nameEdit(&dialog);
    EXPECT_EQ(hrb::inputMode(edit), hrb::InputMode::OpenNative);
    commitText(edit, QString(30, QChar(u'株')));
    // Fifty bytes hold 25 of 株 at two bytes each; the other five are dropped.
    EXPECT_EQ(edit->text(), QString(25, QChar(u'株')));
    QTest::keyClicks(edit, QStringLiteral("a"));
    // A full field also refuses a typed half-width letter.
    EXPECT_EQ(edit->text().size(), 25);
    dialog.reject();
}

namespace {

// After "削除" the grid's current row was one too high: a click on the row
// that had moved up showed, renamed, deleted or chose the row below it.
class CompanyDialogAfterDelete : public CompanyDialog, public testing::WithParamInterface<bool>
{ };

TEST_P(CompanyDialogAfterDelete, ClicksActOnTheRowThatMovedUp)
{
    // In file order and sorted by the title alike, JCB and then VISA follow JACCS, so the same
    // expectations hold for either parameter.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data/CompanyAccount.dat"),
        QStringLiteral("1,AAA銀行\r\n2,JACCS\r\n3,JCB\r\n4,VISA\r\n5,CCC\r\n").toUtf8()));
    hrb::test::MessageBoxRecorder boxes;
    CHrbCompListDlg dialog;
    dialog.SetGenreName(QStringLiteral("Account"));
    dialog.show();
    CHrbGrid *grid = dialog.grid();
    if (GetParam()) {
        QHeaderView *header = grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(10, header->height() / 2));
    }
    QStringList expected = names(dialog);
    // indexOf is 0-based; the +1 gives the grid row past the title row, and a missing JACCS gives
    // 0, which the next line refuses.
    const int row = int(expected.indexOf(QStringLiteral("JACCS"))) + 1;
    ASSERT_GT(row, 0);

    clickRow(grid, row);
    press(&dialog, CHrbCompListDlg::DeleteId);
    expected.removeAt(row - 1);
    ASSERT_EQ(names(dialog), expected);

    clickRow(grid, row);
    EXPECT_EQ(nameEdit(&dialog)->text(), QStringLiteral("JCB"));
    press(&dialog, CHrbCompListDlg::DeleteId);
    expected.removeAt(row - 1);
    EXPECT_EQ(names(dialog), expected);
    EXPECT_EQ(dialog.Find(QStringLiteral("VISA")), 1);

    clickRow(grid, row);
    EXPECT_EQ(nameEdit(&dialog)->text(), QStringLiteral("VISA"));
    typeName(&dialog, QStringLiteral("VISAカード"));
    press(&dialog, CHrbCompListDlg::UpdateId);
    expected[row - 1] = QStringLiteral("VISAカード");
    EXPECT_EQ(names(dialog), expected);

    // Deleting the first row and clicking row 1 again picks the new first name, which is then
    // chosen as number "1".
    clickRow(grid, 1);
    press(&dialog, CHrbCompListDlg::DeleteId);
    expected.removeFirst();
    clickRow(grid, 1);
    EXPECT_EQ(nameEdit(&dialog)->text(), expected.first());
    press(&dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QString number, name;
    dialog.GetChoiceData(number, name);
    EXPECT_EQ(number, QStringLiteral("1"));
    EXPECT_EQ(name, expected.first());
    QString file;
    // The expected file numbers the remaining names from 1 in the shown order.
    for (int i = 0; i < expected.size(); ++i)
        file += QStringLiteral("%1,%2\r\n").arg(i + 1).arg(expected.at(i));
    EXPECT_EQ(fileBytes(QStringLiteral("Account")), file.toUtf8());
    // Five names less three deletions.
    EXPECT_EQ(expected.size(), 2);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Each instance is named by whether the title was clicked before the edits.
INSTANTIATE_TEST_SUITE_P(CompanyDialog, CompanyDialogAfterDelete, testing::Bool(),
    [](const testing::TestParamInfo<bool> &info) { return info.param ? "SortedByTheTitle" : "FileOrder"; });

} // namespace
