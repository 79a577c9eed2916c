// A long memo in a genre's list, as the user meets it in the program's main
// window: the record is saved on the card, then the list tab is opened. The
// list was filled while its tab was hidden; its memo column must still get
// the window's width, so that the memo's row fits in the window.

#include "app/HrbApp.h"
#include "app/frame/RightFrame.h"
#include "app/tests/ProgramFolderTest.h"
#include "gui/controls/ColorTabCtrl.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/TabView.h"
#include "platform/grid/CardGridBase.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TestFolders.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct MemoGenre
{
    const char *name;
    const char *genre;
    int memo; // the card's memo box
};
HRB_CASE_NAME(MemoGenre)

constexpr MemoGenre kBonds {"Bonds", "資産$/債券", 21004};
constexpr MemoGenre kQualification {"Qualification", "会員・資格$/資格", 29011};

// What a row of the list looks like to the user: the memo column's width
// and the memo row's height, in pixels.
struct MemoRow
{
    int width = 0;
    int height = 0;
    int listWidth = 0;
    int listHeight = 0;
};

class ListMemoColumn : public ProgramFolderTest<::testing::TestWithParam<MemoGenre>>
{
protected:
    hrb::test::FixedClock clock {QDate(2026, 12, 14)};

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        const QString missing = addPlugins(hrb::test::buildPath(QStringLiteral("bin")),
            {"HrbFamily.so", "HrbVehicle.so", "HrbPropertyEtc.so", "HrbPropertyShare.so",
                "HrbPropertyPlace.so", "HrbPropertyClaim.so", "HrbQualification.so"},
            Put::Link);
        if (!missing.isEmpty())
            GTEST_SKIP() << "genre missing: " << missing.toStdString();
        CHrbApp::Services services = CHrbApp::databaseServices();
        services.notify = nullptr;
        ASSERT_EQ(app->InitInstance({QStringLiteral("Hrb")}, folder.path(), services), CHrbApp::Start::Run);
        QCoreApplication::processEvents();
    }

    CHrbTabView &tabs() { return frame().rightFrame().tabView(); }

    // A click on the genre's tab: 0 the card, 1 the list.
    void clickTab(int index)
    {
        CColorTabCtrl &bar = tabs().GetTabCtrl();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
        QCoreApplication::processEvents();
    }

    hrb::CardGridBase *list()
    {
        QWidget *page = tabs().GetItem(1);
        return page ? page->findChild<hrb::CardGridBase *>() : nullptr;
    }

    // The genre's card with a long memo typed into it and saved; then its
    // list as the user sees it.
    void saveLongMemo(const MemoGenre &genre, MemoRow &row)
    {
        frame().genreList().SetSelectItem(QString::fromUtf8(genre.genre));
        QCoreApplication::processEvents();
        clickTab(0);
        auto *area = qobject_cast<QScrollArea *>(tabs().GetCardForm());
        ASSERT_NE(area, nullptr);
        auto *memo = qobject_cast<QPlainTextEdit *>(hrb::controlById(area->widget(), genre.memo));
        ASSERT_NE(memo, nullptr) << genre.name;
        memo->setFocus();
        // Japanese arrives from the input method as committed text.
        for (int i = 0; i < 40; ++i) {
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("長い備考の文章です。"));
            QCoreApplication::sendEvent(memo, &commit);
        }
        QAbstractButton *save = frame().rightFrame().editBar().FindButton(app->m_EditBarIDs.nWriteID);
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'/').toStdString();

        clickTab(1);
        hrb::CardGridBase *g = list();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->isVisible());
        ASSERT_EQ(g->rows(), 2);
        int col = g->cols() - 1;
        while (col > 0 && g->textMatrix(0, col) != QStringLiteral("備考"))
            --col;
        ASSERT_EQ(g->textMatrix(1, col), memo->toPlainText());
        row.width = g->columnWidth(col - g->fixedCols());
        row.height = g->QTableView::rowHeight(0);
        row.listWidth = g->viewport()->width();
        row.listHeight = g->viewport()->height();
        // The memo in view, as the user scrolls to it.
        g->scrollTo(g->model()->index(0, col - g->fixedCols()));
        QCoreApplication::processEvents();
    }
};

TEST_P(ListMemoColumn, ALongMemoGetsAWideColumnAndItsRowFitsTheWindow)
{
    const MemoGenre &genre = GetParam();
    // A genre whose memo column was always wide, for comparison.
    const MemoGenre &wide = std::string(genre.name) == kBonds.name ? kQualification : kBonds;
    MemoRow reference, shown;
    ASSERT_NO_FATAL_FAILURE(saveLongMemo(wide, reference));
    ASSERT_NO_FATAL_FAILURE(saveLongMemo(genre, shown));
    hrb::test::saveScreenshot(
        &frame(), QStringLiteral("list-long-memo-%1").arg(QString::fromUtf8(genre.name)));

    // Wider than half the list but not wider than it beside the row numbers,
    // as wide as the other genre's, and the row as tall as there, inside the
    // window.
    EXPECT_GT(shown.width, shown.listWidth / 2) << shown.width << " of " << shown.listWidth;
    EXPECT_LE(shown.width, shown.listWidth) << "the memo's lines cannot be read whole";
    EXPECT_EQ(shown.width, reference.width);
    EXPECT_EQ(shown.height, reference.height);
    EXPECT_LT(shown.height, shown.listHeight) << shown.height << " of " << shown.listHeight;
}

INSTANTIATE_TEST_SUITE_P(Genres, ListMemoColumn,
    ::testing::Values(MemoGenre {"Family", "家族$/家族", 24001},
        MemoGenre {"Vehicle", "車・バイク$/車・バイク", 2015},
        MemoGenre {"OtherAssets", "資産$/その他", 28043}, MemoGenre {"Shares", "資産$/株", 21004},
        MemoGenre {"Land", "資産$/土地", 21005}, kBonds, kQualification),
    hrb::test::byCaseName);

} // namespace
