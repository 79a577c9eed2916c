/*
 * Tests CHrbSchDataListDlg both on its own and as the list the postal and telephone searches show
 * when a lookup has several hits. whenModalShown runs the inspecting lambda once the dialog comes
 * up modal, and the lambda must end the dialog (double click or Cancel) for SearchData to return.
 * RealResultList swaps the LookupTestFolder's scripted chooser for showResultList for the life of
 * a test. CalendarRecorder records the enable calls made around the modal list. The helpers
 * address grid rows counting the fixed title row.
 */
#include "CalendarRecorder.h"
#include "LookupTestFolder.h"
#include "ModalDialog.h"

#include "lookup/dic/HrbSchDataListDlg.h"
#include "lookup/dic/HrbSearchPostNo.h"
#include "lookup/dic/HrbSearchTel.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/ui/DialogUnits.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

using hrb::test::CalendarRecorder;
using hrb::test::LookupTestFolder;
using hrb::test::whenModalShown;

namespace {

// Grid rows count the fixed title rows but model indices do not, so with one fixed row, grid row 1
// is model row 0.
QPoint cellCentre(const CHrbGrid *grid, int row, int col)
{
    return grid->visualRect(grid->model()->index(row - grid->fixedRows(), col)).center();
}

void clickRow(CHrbGrid *grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, 0));
}

// What a user's double click delivers: press, release, double-click, release.
void doubleClickRow(CHrbGrid *grid, int row)
{
    clickRow(grid, row);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, 0));
}

// Five pixels into the section hits column col's title whatever the column widths.
void clickTitle(CHrbGrid *grid, int col)
{
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
}

// Texts of one column, from the first row below the titles to the end.
QStringList column(const CHrbGrid *grid, int col)
{
    QStringList texts;
    for (int row = grid->fixedRows(); row < grid->rows(); ++row)
        texts.append(grid->textMatrix(row, col));
    return texts;
}

void clickButton(const QWidget *dialog, int id)
{
    auto *button = qobject_cast<QPushButton *>(hrb::controlById(dialog, id));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The searches answer through the real list dialog, not the folder's script.
class RealResultList final
{
public:
    // Keeps the chooser installed before, here the folder's script; being constructed after the
    // folder, it is destroyed first, so the script is back before the folder restores the
    // original.
    RealResultList()
        : m_previous(hrb::dic::setResultChooser(hrb::dic::showResultList))
    { }
    ~RealResultList() { hrb::dic::setResultChooser(m_previous); }

private:
    hrb::dic::ResultChooser m_previous;
};

} // namespace

TEST(ResultListDialog, ListModeShowsTheHitsAndADoubleClickChoosesOne)
{
    LookupTestFolder folder;
    RealResultList realList;
    CalendarRecorder calendar;
    QStringList titles, codes, addresses;
    QList<int> calendarWhileUp;
    // Runs while SearchData is blocked on the modal list; it captures the locals by reference so
    // the test can check them after the search returns.
    whenModalShown<CHrbSchDataListDlg>([&](CHrbSchDataListDlg *dialog) {
        CHrbGrid *grid = dialog->grid();
        titles = QStringList {grid->textMatrix(0, 0), grid->textMatrix(0, 1)};
        codes = column(grid, 0);
        addresses = column(grid, 1);
        // A snapshot taken while the list is up: the calendar has been disabled with 0 and not yet
        // re-enabled.
        calendarWhileUp = calendar.enables;
        hrb::test::saveScreenshot(dialog, QStringLiteral("lookup-result-list-postal"));
        doubleClickRow(grid, 2);
    });

    QString postNo = QStringLiteral("0640941");
    QString address;
    long count = 0;
    // The fixture has two entries for 0640941. After a choice SearchData returns 0, and address
    // takes the second row's address because row 2 was double-clicked.
    EXPECT_EQ(CHrbSearchPostNo(1).SearchData(postNo, address, count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(titles, (QStringList {QStringLiteral("郵便番号"), QStringLiteral("住所")}));
    EXPECT_EQ(codes, (QStringList {QStringLiteral("0640941"), QStringLiteral("0640941")}));
    ASSERT_EQ(addresses.size(), 2);
    EXPECT_EQ(postNo, QStringLiteral("0640941"));
    EXPECT_EQ(address, addresses.at(1));
    EXPECT_EQ(calendarWhileUp, QList<int> {0});
    EXPECT_EQ(calendar.enables, (QList<int> {0, 1}));
}

TEST(ResultListDialog, CancelGivesMinusFourAndLeavesTheCallersTexts)
{
    LookupTestFolder folder;
    // The telephone search finds its directory through TelDirectory/Root1, pointed here at the
    // fixtures.
    folder.setIni(QStringLiteral("TelDirectory"), QStringLiteral("Root1"), LookupTestFolder::fixtures());
    RealResultList realList;
    CalendarRecorder calendar;
    QStringList titles, names;
    whenModalShown<CHrbSchDataListDlg>([&](CHrbSchDataListDlg *dialog) {
        CHrbGrid *grid = dialog->grid();
        for (int col = 0; col < grid->cols(); ++col)
            titles.append(grid->textMatrix(0, col));
        names = column(grid, 2);
        clickRow(grid, 1);
        hrb::test::saveScreenshot(dialog, QStringLiteral("lookup-result-list-telephone"));
        clickButton(dialog, 2);
    });

    QString tel = QStringLiteral("06-6345-0000");
    QString address = QStringLiteral("大阪");
    QString name = QStringLiteral("未定");
    long count = 0;
    // Cancelling returns -4 while count still reports 3 hits, and none of the caller's three texts
    // change.
    EXPECT_EQ(CHrbSearchTel(1).SearchData(tel, address, name, count), -4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(
        titles, (QStringList {QStringLiteral("電話番号"), QStringLiteral("住所"), QStringLiteral("氏名")}));
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(tel, QStringLiteral("06-6345-0000"));
    EXPECT_EQ(address, QStringLiteral("大阪"));
    EXPECT_EQ(name, QStringLiteral("未定"));
    // The calendar is disabled and re-enabled even when the list is cancelled.
    EXPECT_EQ(calendar.enables, (QList<int> {0, 1}));
}

TEST(ResultListDialog, TitleClicksSortBothWaysAndConfirmingNeedsARow)
{
    hrb::test::MessageBoxRecorder boxes;
    const QStringList codes {QStringLiteral("5300001"), QStringLiteral("1000005"), QStringLiteral("0640941")};
    const QStringList addresses {QStringLiteral("大阪府大阪市北区梅田"),
        QStringLiteral("東京都千代田区丸の内"), QStringLiteral("北海道札幌市中央区旭ケ丘")};
    // The dialog is used directly through SetListData here, with no search behind it.
    CHrbSchDataListDlg dialog;
    dialog.SetListData(codes, addresses);
    dialog.show();
    CHrbGrid *grid = dialog.grid();

    // The first title click sorts codes ascending (0640941, 1000005, 5300001), and the second
    // sorts them descending, which here is the order they were passed in.
    clickTitle(grid, 0);
    EXPECT_EQ(column(grid, 0), (QStringList {codes[2], codes[1], codes[0]}));
    clickTitle(grid, 0);
    EXPECT_EQ(column(grid, 0), (QStringList {codes[0], codes[1], codes[2]}));
    EXPECT_EQ(column(grid, 1), addresses) << "addresses move with their codes";

    // Sorting leaves no row chosen.
    clickButton(&dialog, 1);
    // Exactly one box, with the error icon, and the dialog stays open.
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("住所が選択されていません。")});
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].icon, hrb::MsgIcon::Error);
    EXPECT_TRUE(dialog.isVisible());

    // A double click on the title row chooses nothing either.
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, header->height() / 2));
    EXPECT_TRUE(dialog.isVisible());

    // Sorting by the address column and choosing grid row 3, the last data row, before confirming.
    clickTitle(grid, 1);
    clickRow(grid, 3);
    clickButton(&dialog, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QString postNo, address;
    dialog.GetChoiceData(postNo, address);
    // GetChoiceData gives the entry of the clicked row, and choiceIndex is that entry's position
    // in the lists passed to SetListData, not its sorted position.
    EXPECT_EQ(address, column(grid, 1).at(2));
    EXPECT_EQ(postNo, codes.at(addresses.indexOf(address)));
    EXPECT_EQ(dialog.choiceIndex(), addresses.indexOf(address));
}

TEST(ResultListDialog, IsTheSearchesChooserUnlessAnotherIsInstalled)
{
    using Chooser = int (*)(const hrb::dic::SearchResultList &);
    // setResultChooser returns the chooser it replaces, so setting nullptr and putting the result
    // back reads the installed chooser without changing it.
    const hrb::dic::ResultChooser installed = hrb::dic::setResultChooser(nullptr);
    hrb::dic::setResultChooser(installed);
    // target<Chooser> is non-null only when the std::function holds a plain function pointer of
    // that type.
    const Chooser *target = installed.target<Chooser>();
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, &hrb::dic::showResultList);
}

TEST(ResultListDialog, TelephoneFormHandsBackNumberAddressAndName)
{
    // The three-list form adds names; the second number is written with parentheses and must come
    // back exactly as given.
    CHrbSchDataListDlg dialog;
    dialog.SetListData({QStringLiteral("06-6345-0000"), QStringLiteral("(06)6345-0000")},
        {QStringLiteral("大阪府大阪市北区梅田１－２"), QStringLiteral("大阪府大阪市北区梅田１－４")},
        {QStringLiteral("梅田書店"), QStringLiteral("梅田医院")});
    dialog.show();
    doubleClickRow(dialog.grid(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QString tel, address, name;
    dialog.GetChoiceData(tel, address, name);
    EXPECT_EQ(tel, QStringLiteral("(06)6345-0000"));
    EXPECT_EQ(address, QStringLiteral("大阪府大阪市北区梅田１－４"));
    EXPECT_EQ(name, QStringLiteral("梅田医院"));
}
