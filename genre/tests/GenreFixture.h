#pragma once

#include "db/HrbDaoRecordSet.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/TabView.h"
#include "host/CalendarDataInfo.h"
#include "host/GenreModuleAgent.h"
#include "lookup/comdlg/HrbCompListDlg.h"
#include "platform/core/ProgramFolder.h"
#include "platform/grid/CHrbGrid.h"
#include "platform/grid/CardGridBase.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/FixedClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/ui/DialogUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace genretest {

inline const QString kHealth = QStringLiteral("健康$/健康状態");
inline const QString kDiary = QStringLiteral("記録$/日記・予定");

// A main window laid out as the program's, with the built program (and so
// the real genre plug-ins) in a temporary program folder.
class GenreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.linkBuiltProgram(QStringLiteral(HRB_BIN_DIR)));
        auto *outer = new QVBoxLayout(&window);
        auto *layout = new QHBoxLayout;
        outer->addLayout(layout, 1);
        list = new CHrbGenreListView(&window);
        list->setFixedWidth(170);
        auto *right = new QWidget(&window);
        auto *rightLayout = new QVBoxLayout(right);
        infoBar = new CHrbInfomationBar(right);
        tabView = new CHrbTabView(right);
        editBar = new CHrbEditBar(right);
        rightLayout->addWidget(infoBar);
        rightLayout->addWidget(tabView, 1);
        rightLayout->addWidget(editBar);
        layout->addWidget(list);
        layout->addWidget(right, 1);
        this->right = right;
        window.resize(900, 560);
        installMainWindow(false);
        startAgent();
    }

    // The main window's command handler: lookups answered, every command
    // kept; with cardChanges, a change the card reports marks it changed for
    // the host, as the main window does.
    void installMainWindow(bool cardChanges)
    {
        hrb::MainWindow::install(&window, [this, cardChanges](hrb::WParam w, hrb::LParam l) -> hrb::LResult {
            if (w == CHrbGenreModuleAgent::LookupMessageID())
                return CHrbGenreModuleAgent::AnswerLookup(agent.get(), l);
            if (cardChanges && w == hrb::registerMessage(QStringLiteral("HRB2_DATA_NOTIFY")))
                agent->ChangeData();
            commands.append(w);
            return 0;
        });
    }

    void TearDown() override
    {
        agent.reset();
        hrb::MainWindow::install(nullptr, nullptr);
    }

    // A program start: the host finds the plug-ins, which make their tables.
    void startAgent()
    {
        agent.reset();
        agent = std::make_unique<CHrbGenreModuleAgent>();
        agent->m_pGenreListView = list;
        agent->m_pInfomationBar = infoBar;
        agent->m_pTabView = tabView;
        agent->m_pEditBar = editBar;
        agent->m_pRightFrame = right;
        iniPath = folder.iniFile().toLocal8Bit();
        dataFile = folder.dataFile().toLocal8Bit();
        st_HrbGenreModuleInitializeData data {iniPath.data(), dataFile.data(), password.data()};
        agent->SetInitializeData(&data);
        ASSERT_EQ(agent->Search(folder.path()), 0);
        agent->Sort();
    }

    // Closes everything and starts again on the same program folder.
    void restart()
    {
        ASSERT_EQ(agent->ChangeActiveModule(-1), 0);
        agent->ReleaseAll();
        startAgent();
    }

    int activate(const QString &name)
    {
        const int index = agent->IndexOfName(name);
        EXPECT_GE(index, 0) << name.toStdString();
        return index < 0 ? -1 : agent->ChangeActiveModule(index);
    }

    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget *card() const
    {
        auto *area = qobject_cast<QScrollArea *>(tabView->GetCardForm());
        return area ? area->widget() : nullptr;
    }
    template<typename T> T *field(int id) const
    {
        return card() ? qobject_cast<T *>(hrb::controlById(card(), id)) : nullptr;
    }
    QLineEdit *edit(int id) const { return field<QLineEdit>(id); }
    QPlainTextEdit *memo(int id) const { return field<QPlainTextEdit>(id); }
    QComboBox *combo(int id) const { return field<QComboBox>(id); }

    hrb::CardGridBase *grid(int id) const
    {
        for (int i = 0; i < tabView->GetItemCount(); ++i) {
            if (QWidget *page = tabView->GetItem(i))
                if (auto *g = qobject_cast<hrb::CardGridBase *>(hrb::controlById(page, id)))
                    return g;
        }
        return nullptr;
    }

    // A new card, as the user's "新規" gives it (an empty genre shows one).
    void newCard()
    {
        int index = 0;
        (*agent)[agent->ActiveIndex()].NowIndex(index);
        if (index == -1 && !agent->IsCardChanged())
            return;
        ASSERT_EQ(agent->CommandNew(), 0);
    }

    int count()
    {
        int n = -1;
        (*agent)[agent->ActiveIndex()].DataCount(n);
        return n;
    }

    // The genre's card, new, in the shown window.
    void openNewCard(const QString &genre)
    {
        showWindow();
        ASSERT_EQ(activate(genre), 0);
        newCard();
    }

    // Writes the filled card, then a new card left as it came: both are kept.
    void writeFilledAndEmptyCard()
    {
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        newCard();
        ASSERT_EQ(agent->CommandWrite(), 0) << boxes.texts().join(u'/').toStdString();
        EXPECT_EQ(count(), 2);
    }

    // After a restart, the genre's first record on its card.
    void reopenFirstRecord(const QString &genre)
    {
        restart();
        ASSERT_EQ(activate(genre), 0);
        ASSERT_EQ(agent->CommandSelect(0), 0);
    }

    // Types text over an edit's contents key by key and moves the focus on to
    // next, so the edit's leaving rule runs.
    void typeOver(int id, const QString &text, QWidget *next)
    {
        QLineEdit *e = edit(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }

    // The rows of a query on the data file, each row's texts joined by "|".
    QStringList rows(const QString &sql)
    {
        CHrbDaoRecordSet set;
        QStringList out;
        if (!set.OpenDB(dataFile.constData(), password.constData()) || !set.OpenRS(sql))
            return {QStringLiteral("<failed>")};
        long n = 0;
        set.GetRecCount(&n);
        for (long i = 0; i < n; ++i) {
            QStringList row;
            set.GetRecValue(i, &row, 0);
            out.append(row.join(u'|'));
        }
        set.CloseRS();
        set.CloseDB();
        return out;
    }

    // Types text into the edit key by key and leaves it with Tab; the edit,
    // or null when the card has none under the ID.
    QLineEdit *typeAndTab(int id, const char *text) const
    {
        QLineEdit *e = edit(id);
        if (!e)
            return nullptr;
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(text));
        QTest::keyClick(e, Qt::Key_Tab);
        return e;
    }

    // The record list: the widest grid of the genre's pages.
    hrb::CardGridBase *listGrid() const
    {
        hrb::CardGridBase *best = nullptr;
        for (hrb::CardGridBase *g : tabView->findChildren<hrb::CardGridBase *>()) {
            if (!best || g->cols() > best->cols())
                best = g;
        }
        return best;
    }

    // Each row of a grid as the user sees it: its cells, then its row ID
    // and height.
    static QStringList gridRows(const hrb::CardGridBase *g)
    {
        QStringList cells;
        for (int r = 0; r < g->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g->cols(); ++c)
                row.append(g->textMatrix(r, c));
            cells.append(row.join(u'|') + u'|' + QString::number(g->GetData(r, 0)) + u'|'
                + QString::number(g->rowHeight(r)));
        }
        return cells;
    }

    // A statement run on the data file behind the genre's back.
    void execute(const char *sql)
    {
        CHrbDaoRecordSet set;
        ASSERT_TRUE(set.OpenDB(dataFile.constData(), password.constData()));
        ASSERT_TRUE(set.m_pDaoDB->ExceteSQL(sql)) << sql;
        set.CloseDB();
    }

    // The genre's main table and its three companions are in the version
    // list, and a second start adds none.
    void expectTablesVersionedOnce(const QString &table)
    {
        const QStringList versions = rows(QStringLiteral("SELECT TableName FROM VERSIONMANAGE ORDER BY ID"));
        EXPECT_EQ(versions.filter(table),
            QStringList({table, table + QStringLiteral("_CTRL"), table + QStringLiteral("_PRINT_CTRL"),
                table + QStringLiteral("_SORT")}));
        restart();
        EXPECT_EQ(rows(QStringLiteral("SELECT TableName FROM VERSIONMANAGE ORDER BY ID")), versions);
    }

    // The data rows' texts in one column of a grid (a list or a card's grid).
    // The version list holds tables of the genre's prefix, and a second
    // start adds none.
    void expectTablesListedOnce(const QString &prefix, qsizetype tables)
    {
        const QStringList versions = rows(QStringLiteral("SELECT TableName FROM VERSIONMANAGE"));
        EXPECT_EQ(versions.filter(prefix).size(), tables);
        restart();
        EXPECT_EQ(rows(QStringLiteral("SELECT TableName FROM VERSIONMANAGE")), versions);
    }

    // A saved new card of the genre is no calendar item in any year.
    void savedCardIsNoCalendarItem(const QString &genre)
    {
        showWindow();
        ASSERT_EQ(activate(genre), 0);
        newCard();
        ASSERT_EQ(agent->CommandWrite(), 0);
        hrb::DateTime from(QDate(1900, 1, 1)), to(QDate(2100, 12, 31));
        CalendarItemList list;
        agent->GetNotifyData(from, to, &list, 0);
        EXPECT_TRUE(list.isEmpty());
        qDeleteAll(list);
    }

    static QStringList gridColumn(const hrb::CardGridBase *g, int col)
    {
        QStringList texts;
        for (int r = 1; g && r < g->rows(); ++r)
            texts.append(g->textMatrix(r, col));
        return texts;
    }
    QStringList listColumn(int listId, int col) const { return gridColumn(grid(listId), col); }

    // The texts of one row of a list grid, column 0 first.
    QStringList listRow(int listId, int row) const
    {
        QStringList texts;
        hrb::CardGridBase *g = grid(listId);
        for (int c = 0; g && c < g->cols(); ++c)
            texts.append(g->textMatrix(row, c));
        return texts;
    }

    // The calendar items of a period as "dataId date comment" (the field
    // number after the data ID when asked), only one genre's when named.
    QStringList calendarItems(
        QDate from, QDate to, int notifyOnly, bool withField = false, const QString &genre = QString())
    {
        hrb::DateTime f(from), t(to);
        CalendarItemList list;
        agent->GetNotifyData(f, t, &list, notifyOnly);
        const int genreId = genre.isEmpty() ? -1 : agent->IndexOfName(genre);
        QStringList texts;
        for (CCalendarDataInfo *item : std::as_const(list)) {
            if (genreId >= 0 && item->GetGenreID() != genreId)
                continue;
            const QString field = withField ? QStringLiteral(" %1").arg(item->GetFieldID()) : QString();
            texts.append(QStringLiteral("%1%2 %3 %4")
                             .arg(item->GetDataID())
                             .arg(field, item->GetDate().date().toString(Qt::ISODate), item->GetComment()));
        }
        qDeleteAll(list);
        return texts;
    }

    // A click and a double click on a row of the company list; the list is
    // closed if it is still open.
    static void chooseCompany(CHrbCompListDlg *dialog, int modelRow)
    {
        const QPoint onRow = dialog->grid()->visualRect(dialog->grid()->model()->index(modelRow, 0)).center();
        QTest::mouseClick(dialog->grid()->viewport(), Qt::LeftButton, {}, onRow);
        QTest::mouseDClick(dialog->grid()->viewport(), Qt::LeftButton, {}, onRow);
        if (dialog->isVisible())
            dialog->reject();
    }

    // The company list file of the genre holds entries; a click on the card's
    // list button and a double click on the first row put that company into
    // the target edit, and the focus goes back to the button. (Plug-ins'
    // tests that use it link HrbComDlg.)
    void companyListFillsTheTarget(const QString &genre, const QString &listFile, const QByteArray &entries,
        int buttonId, int targetId, const QString &expected)
    {
        ASSERT_TRUE(folder.writeFile(QStringLiteral("data/") + listFile, entries));
        showWindow();
        ASSERT_EQ(activate(genre), 0);
        auto *button = field<QAbstractButton>(buttonId);
        ASSERT_NE(button, nullptr);
        QTimer::singleShot(50, [&] {
            auto *dialog = qobject_cast<CHrbCompListDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            chooseCompany(dialog, 0);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(edit(targetId)->text(), expected);
        EXPECT_EQ(window.focusWidget(), button);
    }

    hrb::test::TempProgramFolder folder;
    hrb::test::MessageBoxRecorder boxes;
    QWidget window;
    CHrbGenreListView *list = nullptr;
    QWidget *right = nullptr;
    CHrbInfomationBar *infoBar = nullptr;
    CHrbTabView *tabView = nullptr;
    CHrbEditBar *editBar = nullptr;
    QList<hrb::WParam> commands;
    std::unique_ptr<CHrbGenreModuleAgent> agent;
    QByteArray iniPath;
    QByteArray dataFile;
    QByteArray password = "secret";
};

// The same with the temporary folder as the program folder for the test's
// life, for the lookups (company list, searches) that read it.
class GenreFolderTest : public GenreTest
{
protected:
    void SetUp() override
    {
        GenreTest::SetUp();
        hrb::setProgramFolder(folder.path());
    }
    void TearDown() override
    {
        hrb::setProgramFolder(QString());
        GenreTest::TearDown();
    }
};

// An amount typed into a money edit: what it shows once the focus left it,
// and again when the focus comes back.
struct RegroupCase
{
    const char *name;
    const char *typed;
    const char *left; // after the edit lost the focus
    const char *entered; // when it has the focus again
};
// Inline: the header is in more than one file of a test program.
inline void PrintTo(const RegroupCase &row, std::ostream *os)
{
    *os << hrb::test::caseName(row.name);
}

class RegroupTest : public GenreFolderTest, public ::testing::WithParamInterface<RegroupCase>
{
protected:
    void leavingAndEnteringRegroups(const QString &genre, int id)
    {
        showWindow();
        ASSERT_EQ(activate(genre), 0);
        QLineEdit *e = typeAndTab(id, GetParam().typed);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QString::fromUtf8(GetParam().left));
        e->setFocus();
        EXPECT_EQ(e->text(), QString::fromUtf8(GetParam().entered));
    }
};

// A genre whose every test starts on its card, shown on a fixed day.
class OpenedGenreTest : public GenreTest
{
protected:
    OpenedGenreTest(QString genre, QDate today)
        : genre(std::move(genre))
        , clock(today)
    { }

    void SetUp() override
    {
        GenreTest::SetUp();
        showWindow();
        ASSERT_EQ(activate(genre), 0);
    }

    const QString genre;
    // Every new card is of this day.
    hrb::test::FixedClock clock;
};

} // namespace genretest
