/*
 * Tests CHrbGenreModuleAgent against fake genre plug-ins linked into a temporary program folder
 * and shown in a window laid out like the program's. The fixture builds the window and status
 * pane, creates the agent, hands it the status bar and installs the window as the main window.
 * Tests then link plug-ins and start the agent. They drive it through its commands and check the
 * results in each fake module's call log (read through exported functions), the tab view, the
 * information bar, the status pane and recorded message boxes. A parameterised suite at the end
 * checks the record-position text on its own.
 */
#include "host/GenreModuleAgent.h"

#include "gui/controls/ColorTabCtrl.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/TabView.h"
#include "gui/controls/TreeListItem.h"
#include "host/CalendarDataInfo.h"
#include "host/tests/AgentHarness.h"
#include "host/tests/AgentWindowTest.h"
#include "host/tests/TypeText.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempProgramFolder.h"
#include "platform/testing/TestFolders.h"
#include "platform/ui/DialogUnits.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Path of a test plug-in built under tests/plugins, by its base name.
QString built(const QString &name)
{
    return hrb::test::buildPath(QStringLiteral("tests/plugins/%1.so").arg(name));
}

// Three fakes linked under names that give the tests their module indices: 0 is the diary, 1 the
// asset genre and 2 the genre whose write fails.
const QList<QPair<QString, QString>> kThree = {
    {QStringLiteral("HrbFakeDiary"), QStringLiteral("HrbA.so")},
    {QStringLiteral("HrbFakeAsset"), QStringLiteral("HrbB.so")},
    {QStringLiteral("HrbFakeWriteFails"), QStringLiteral("HrbC.so")},
};

// A main window laid out as the program's: genre list, right frame with
// information bar, tab view and edit bar, and a status bar with the record
// position pane. The agent lives in a temporary program folder.
class AgentTest : public hrb::test::AgentWindowTest
{
protected:
    void SetUp() override
    {
        // An ASSERT here ends SetUp at once, so nothing is built on an unusable folder.
        ASSERT_TRUE(folder.isValid());
        QVBoxLayout *outer = layOutWindow();
        status = new QStatusBar(&window);
        pane = new QLabel(status);
        // The pane gets the name the agent itself reports, and the record-position text checked in
        // the tests appears here.
        pane->setObjectName(CHrbGenreModuleAgent::StatusPaneName());
        status->addPermanentWidget(pane);
        outer->addWidget(status);
        window.resize(700, 500);

        makeAgent();
        // The status bar is handed over after the agent exists and before the window is installed
        // for it.
        agent->m_pStatusBar = status;
        hrb::test::installMainWindow(&window, agent, commands);
    }

    // Links built plug-ins into the program folder under the given names.
    void link(const QList<QPair<QString, QString>> &plugins)
    {
        // QFile::link makes a symbolic link and fails if the link name already exists; the message
        // names the link that failed.
        for (const auto &[name, as] : plugins)
            ASSERT_TRUE(QFile::link(built(name), folder.filePath(as))) << as.toStdString();
    }

    int start()
    {
        // Each loaded module's fake state is reset after startup, so later log checks see only
        // calls made after start; with no modules the loop does nothing.
        const int result = hrb::test::startAgent(*agent, folder, password);
        for (int i = 0; i < agent->ModuleCount(); ++i)
            call<void (*)()>(i, "FakeGenre_Reset")();
        return result;
    }

    // Looks up an exported function of the given module; a missing export fails the test and the
    // null pointer is still returned.
    template<typename Fn> Fn call(int module, const char *name)
    {
        auto fn = hrb::test::genreExport<Fn>(*agent, module, name);
        EXPECT_NE(fn, nullptr);
        return fn;
    }

    // The fake's log is UTF-8 text with one comma-separated entry per call.
    QString log(int module) { return QString::fromUtf8(call<const char *(*)()>(module, "FakeGenre_Log")()); }

    QLineEdit *cardField(int id) const
    {
        // Null while no card is shown, and also when the control with that id is not a line edit;
        // the tests use 1001 for the name field and 1002 for a range-checked number field.
        return card() ? qobject_cast<QLineEdit *>(hrb::controlById(card(), id)) : nullptr;
    }

    // The three genres loaded, the window shown and module active.
    void startActive(int module)
    {
        link(kThree);
        ASSERT_EQ(start(), 0);
        showWindow();
        ASSERT_EQ(agent->ChangeActiveModule(module), 0);
    }

    // The card's name field, focused with the cursor at the end of its text.
    QLineEdit *focusedName() const
    {
        QLineEdit *name = cardField(1001);
        if (name) {
            name->setFocus();
            // Moves the cursor to the end without selecting, so typed text is appended.
            name->end(false);
        }
        return name;
    }

    // Captions of the genre list's top-level groups, in display order.
    QStringList groups() const
    {
        QStringList captions;
        for (CTreeListItem *item : list->treeList().GetRootItem().GetSubItems())
            captions.append(item->GetCaption());
        return captions;
    }

    // Collects April 2024 notify data as "genreID:comment" strings and frees the items, which the
    // caller owns after GetNotifyData.
    QStringList itemComments(int notifyOnly)
    {
        hrb::DateTime from(QDate(2024, 4, 1));
        hrb::DateTime to(QDate(2024, 4, 30));
        CalendarItemList items;
        EXPECT_EQ(agent->GetNotifyData(from, to, &items, notifyOnly), 1);
        QStringList comments;
        for (CCalendarDataInfo *item : std::as_const(items))
            comments.append(QStringLiteral("%1:%2").arg(item->GetGenreID()).arg(item->GetComment()));
        qDeleteAll(items);
        return comments;
    }

    QStatusBar *status = nullptr;
    QLabel *pane = nullptr;
    // Handed to startAgent on every start.
    QByteArray password = "secret";
};

} // namespace

TEST_F(AgentTest, SearchTakesPluginsByUpperCasedNameAndSortOrdersGroupsByIni)
{
    // Mixed-case file names: hrbc.so, HRBB.so and HrbE.SO must still be found, and the modules
    // come out in upper-cased name order A, B, C, D, E.
    link({
        {QStringLiteral("HrbFakeAccount"), QStringLiteral("hrbc.so")},
        {QStringLiteral("HrbFakeDiary"), QStringLiteral("HrbA.so")},
        {QStringLiteral("HrbFakeWriteFails"), QStringLiteral("HrbE.SO")},
        {QStringLiteral("HrbFakeAsset"), QStringLiteral("HRBB.so")},
        {QStringLiteral("HrbFakeNotebook"), QStringLiteral("HrbD.so")},
        // Matches the mask but is no module: it must not spoil the result.
        {QStringLiteral("HrbFakeNoShutdown"), QStringLiteral("HrbZ.so")},
    });
    // A library that is not a genre must not appear among the modules.
    ASSERT_TRUE(QFile::link(hrb::test::buildPath(QStringLiteral("bin/libHrbAux.so")),
        folder.filePath(QStringLiteral("libHrbAux.so"))));
    // 記録 hidden while 記録帳 comes first: a prefix match would hide 記録帳 too.
    ASSERT_TRUE(folder.writeFile(
        QStringLiteral("Hrb.ini"), "[GenreSort]\nSort=記録帳,資産,旅行\n[Genre]\n記録=0\n口座=2\n"));

    // Startup still succeeds although HrbZ.so fails to load as a module.
    EXPECT_EQ(start(), 0);

    QStringList names;
    QList<bool> enabled;
    for (int i = 0; i < agent->ModuleCount(); ++i) {
        names.append((*agent)[i].Name());
        enabled.append((*agent)[i].IsEnable());
    }
    // A=日記, B=土地, hrbc=口座, D=メモ, E=書けない; HrbZ is absent.
    EXPECT_EQ(names,
        QStringList(
            {QStringLiteral("記録$/日記"), QStringLiteral("資産$/土地"), QStringLiteral("口座$/普通預金"),
                QStringLiteral("記録帳$/メモ"), QStringLiteral("記録$/書けない")}));
    // Both 記録 genres are disabled by 記録=0, and 口座=2 still counts as shown.
    EXPECT_EQ(enabled, QList<bool>({false, true, true, true, false}));
    // Groups in the Sort order first (旅行 has no module, so it is skipped), then 口座, which the Sort
    // list does not name.
    EXPECT_EQ(
        groups(), QStringList({QStringLiteral("記録帳"), QStringLiteral("資産"), QStringLiteral("口座")}));
    // One rule for shown groups: any non-zero number.
    EXPECT_TRUE(agent->IsSelected(QStringLiteral("口座")));
    EXPECT_FALSE(agent->IsSelected(QStringLiteral("記録")));
    // A genre missing from [Genre] counts as shown.
    EXPECT_TRUE(agent->IsSelected(QStringLiteral("旅行")));
    // A hidden genre cannot be activated.
    EXPECT_EQ(agent->ChangeActiveModule(0), HRBGM_FAILED);
    EXPECT_EQ(agent->ActiveIndex(), -1);

    // Shown again by the settings: the group comes back, last, with its genres.
    ASSERT_TRUE(
        folder.writeFile(QStringLiteral("Hrb.ini"), "[GenreSort]\nSort=記録帳,資産,旅行\n[Genre]\n口座=0\n"));
    // Sort rereads Hrb.ini: 記録 is no longer listed and so is shown, and 口座=0 now hides module 2.
    EXPECT_EQ(agent->Sort(), 0);
    EXPECT_EQ(
        groups(), QStringList({QStringLiteral("記録帳"), QStringLiteral("資産"), QStringLiteral("記録")}));
    EXPECT_TRUE(list->SetSelectItem(QStringLiteral("記録$/書けない")));
    EXPECT_TRUE((*agent)[0].IsEnable());
    EXPECT_FALSE((*agent)[2].IsEnable());
    EXPECT_EQ(agent->ChangeActiveModule(0), 0);
}

TEST_F(AgentTest, SearchWithoutModulesFails)
{
    // An empty path is an argument error, while a folder without any module is a plain failure.
    EXPECT_EQ(agent->Search(QString()), HRBGM_ARG_ERROR);
    EXPECT_EQ(agent->Search(folder.path()), HRBGM_FAILED);
    EXPECT_EQ(agent->ModuleCount(), 0);
}

TEST_F(AgentTest, ActivationPutsCardAndListIntoTheTabView)
{
    link(kThree);
    ASSERT_EQ(start(), 0);
    showWindow();

    // The first activation initialises the module, starts it, reloads its list and selects record
    // 0, as the log shows.
    ASSERT_EQ(agent->ChangeActiveModule(0), 0);
    EXPECT_EQ(agent->ActiveIndex(), 0);
    EXPECT_EQ(log(0), QStringLiteral("Initialize,Startup,ReloadList,Select 0"));
    ASSERT_EQ(tabView->GetItemCount(), 2);
    EXPECT_EQ(tabView->GetItemText(0), QStringLiteral("カード表示"));
    EXPECT_EQ(tabView->GetItemText(1), QStringLiteral("一覧表示"));
    EXPECT_EQ(tabView->GetActiveItem(), 0);
    EXPECT_TRUE(tabView->isVisible());
    // The tab row has its height although the view was sized before it had tabs.
    EXPECT_GT(tabView->GetTabCtrl().height(), 0);
    EXPECT_EQ(infoBar->GetText(), QStringLiteral("日記"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ドミバ - 日記"));
    // The first of the diary's two records, each number right-aligned in five columns.
    EXPECT_EQ(pane->text(), QStringLiteral("    1/    2"));
    EXPECT_EQ(list->GetSelectItem(), QStringLiteral("記録$/日記"));
    // The walker holds the card's first listed field.
    ASSERT_NE(cardField(1001), nullptr);
    EXPECT_EQ(agent->Walker().CurrentControl(), cardField(1001));
    EXPECT_EQ(cardField(1001)->text(), QStringLiteral("記録1"));
    EXPECT_FALSE(agent->IsCardChanged());
    QCoreApplication::processEvents(); // let the bars lay out before the picture
    hrb::test::saveScreenshot(&window, QStringLiteral("host_agent_active_genre"));

    // The same genre again: not restarted.
    EXPECT_EQ(agent->ChangeActiveModule(0), 0);
    // The log is unchanged, so no second Initialize or Startup happened.
    EXPECT_EQ(log(0), QStringLiteral("Initialize,Startup,ReloadList,Select 0"));
    // Out of range: refused, the old genre stays.
    EXPECT_EQ(agent->ChangeActiveModule(5), HRBGM_ARG_ERROR);
    EXPECT_EQ(agent->ActiveIndex(), 0);
    EXPECT_TRUE(tabView->isVisible());
}

TEST_F(AgentTest, SwitchingSavesAChangedCardSilently)
{
    ASSERT_NO_FATAL_FAILURE(startActive(0));

    QLineEdit *name = focusedName();
    ASSERT_NE(name, nullptr);
    // Types into the focused field, so the card becomes changed through user input.
    typeText(name, QStringLiteral("追記"));
    EXPECT_TRUE(agent->IsCardChanged());

    EXPECT_EQ(agent->ChangeActiveModule(1), 0);
    // A changed card is written on switching without any question.
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Write comes before Shutdown, so the edit is stored before the old genre stops.
    EXPECT_TRUE(log(0).endsWith(QStringLiteral("Write,ReloadList,Shutdown")));
    EXPECT_TRUE(agent->m_bDataChanged);
    EXPECT_EQ(agent->ActiveIndex(), 1);
    EXPECT_EQ(infoBar->GetText(), QStringLiteral("土地"));
    EXPECT_FALSE(agent->IsCardChanged());
    // The edit reached the diary's record.
    EXPECT_TRUE(itemComments(0).contains(QStringLiteral("0:記録1追記")));
}

TEST_F(AgentTest, AFailedSaveStopsTheSwitchAndKeepsTheCard)
{
    // Module 2 is the fake whose write fails.
    ASSERT_NO_FATAL_FAILURE(startActive(2));

    QLineEdit *name = focusedName();
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("X"));

    // The failed write refuses the switch, and the old genre keeps its card, edit and list
    // selection without being shut down.
    EXPECT_EQ(agent->ChangeActiveModule(0), HRBGM_FAILED);
    EXPECT_EQ(agent->ActiveIndex(), 2);
    EXPECT_EQ(cardField(1001), name);
    EXPECT_EQ(name->text(), QStringLiteral("記録1X"));
    EXPECT_TRUE(agent->IsCardChanged());
    EXPECT_EQ(list->GetSelectItem(), QStringLiteral("記録$/書けない"));
    EXPECT_FALSE(log(2).contains(QStringLiteral("Shutdown")));

    // Nor does a jump from the calendar select a record in the old genre.
    EXPECT_EQ(agent->ChangeGenreAndRecord(0, 1), HRBGM_FAILED);
    EXPECT_FALSE(log(2).contains(QStringLiteral("Select 1")));
    // Other commands that leave the card stop as well.
    EXPECT_EQ(agent->CommandSelect(0), HRBGM_FAILED);
    EXPECT_EQ(name->text(), QStringLiteral("記録1X"));
}

TEST_F(AgentTest, SavingChecksEveryListedFieldNotOnlyTheFocusedOne)
{
    ASSERT_NO_FATAL_FAILURE(startActive(0));

    // A value put in by code (a lookup, a paste) while the name has the focus.
    cardField(1002)->setText(QStringLiteral("5000"));
    // setText from code does not count as an edit, so the card is marked changed by hand.
    agent->ChangeData();
    // The out-of-range number in field 1002 is caught although the focus is on the name field, and
    // the focus moves to the offending field.
    EXPECT_EQ(agent->CommandWrite(), HRBGM_FAILED);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("値が範囲外です。")}));
    EXPECT_FALSE(log(0).contains(QStringLiteral("Write")));
    EXPECT_EQ(QApplication::focusWidget(), cardField(1002));
    EXPECT_TRUE(agent->IsCardChanged());

    // After a value in range is entered, the same write goes through and clears the changed state.
    cardField(1002)->setText(QStringLiteral("500"));
    EXPECT_EQ(agent->CommandWrite(), 0);
    EXPECT_TRUE(log(0).contains(QStringLiteral("Write")));
    EXPECT_FALSE(agent->IsCardChanged());
}

TEST_F(AgentTest, ChangeGenreAndRecordShowsThatRecordOnTheCard)
{
    ASSERT_NO_FATAL_FAILURE(startActive(1));
    // Starts from the list tab to show that the jump returns to the card tab.
    tabView->SetActiveItem(1);

    // Record index 1 is the diary's second record, so the pane reads 2 of 2.
    EXPECT_EQ(agent->ChangeGenreAndRecord(0, 1), 0);
    EXPECT_EQ(agent->ActiveIndex(), 0);
    EXPECT_EQ(tabView->GetActiveItem(), 0);
    EXPECT_EQ(cardField(1001)->text(), QStringLiteral("記録2"));
    EXPECT_EQ(pane->text(), QStringLiteral("    2/    2"));
}

TEST_F(AgentTest, NotifyDataComesFromEveryShownGenreWithItsIndexAndIcons)
{
    link({
        {QStringLiteral("HrbFakeDiary"), QStringLiteral("HrbA.so")},
        {QStringLiteral("HrbFakeAsset"), QStringLiteral("HrbB.so")},
        {QStringLiteral("HrbFakeNotebook"), QStringLiteral("HrbC.so")},
    });
    // Hides the notebook genre, so module 2 is never initialised or asked.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("Hrb.ini"), "[Genre]\n記録帳=0\n"));
    ASSERT_EQ(start(), 0);

    hrb::DateTime from(QDate(2024, 4, 1));
    hrb::DateTime to(QDate(2024, 4, 30));
    CalendarItemList items;
    ASSERT_EQ(agent->GetNotifyData(from, to, &items, 1), 1);
    ASSERT_EQ(items.size(), 3);
    // Genre ids are module indices: two diary items, then the asset genre's item.
    EXPECT_EQ(items[0]->GetGenreID(), 0);
    EXPECT_EQ(items[1]->GetGenreID(), 0);
    EXPECT_EQ(items[2]->GetGenreID(), 1);
    EXPECT_EQ(items[2]->GetComment(), QStringLiteral("記録1"));
    EXPECT_FALSE(items[0]->GetIcon().isNull());
    EXPECT_FALSE(items[0]->GetLargeIcon().isNull());
    EXPECT_TRUE(items[2]->GetIcon().isNull()); // the asset genre has no icons
    qDeleteAll(items);
    // Inactive genres are asked too, each after its initialisation.
    EXPECT_EQ(log(1), QStringLiteral("Initialize,GetNotifyData 1"));
    EXPECT_EQ(log(2), QString());

    EXPECT_EQ(agent->ChangeNotifyState(1, 10, 0, 0), 0);
    // A later call on an inactive genre initialises it again before passing the state on.
    EXPECT_EQ(log(1), QStringLiteral("Initialize,GetNotifyData 1,Initialize,NotifyState 10 0 0"));
    // Index 7 is beyond the three modules.
    EXPECT_EQ(agent->ChangeNotifyState(7, 10, 0, 0), HRBGM_ARG_ERROR);
}

TEST_F(AgentTest, NewOnAnEmptyNewCardAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(startActive(0));

    // Leaving a stored record for a new card needs no question, and the pane shows the new-card
    // form with the stored count.
    EXPECT_EQ(agent->CommandNew(), 0); // from a stored record: no question
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(pane->text(), QStringLiteral("  *  /    2 "));

    // The answer is preset for the next message box, so the second New on an empty new card is
    // declined.
    boxes.answer(hrb::IdNo);
    EXPECT_EQ(agent->CommandNew(), HRBGM_FAILED);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("何も入力されていません。追加しますか？")}));
    EXPECT_FALSE(log(0).contains(QStringLiteral("Write")));

    boxes.answer(hrb::IdYes);
    EXPECT_EQ(agent->CommandNew(), 0);
    // Accepting writes the empty card first, reloads the list and then opens another new card, so
    // the count goes from 2 to 3.
    EXPECT_TRUE(log(0).endsWith(QStringLiteral("Write,ReloadList,New,Select -1"))) << log(0).toStdString();
    EXPECT_EQ(pane->text(), QStringLiteral("  *  /    3 "));
}

TEST_F(AgentTest, EraseAsksAndOnANewCardShowsTheLastRecord)
{
    ASSERT_NO_FATAL_FAILURE(startActive(0));
    ASSERT_EQ(agent->CommandNew(), 0);

    boxes.answer(hrb::IdYes);
    // Erase on a new card reports failure, sends nothing to the module and falls back to the last
    // stored record, 記録2.
    EXPECT_EQ(agent->CommandErase(), HRBGM_FAILED);
    EXPECT_FALSE(log(0).contains(QStringLiteral("Erase")));
    EXPECT_EQ(cardField(1001)->text(), QStringLiteral("記録2"));
    EXPECT_FALSE(agent->IsCardChanged());

    boxes.answer(hrb::IdYes);
    // Erase on a stored record asks first; with Yes, the diary goes from two records to one.
    EXPECT_EQ(agent->CommandErase(), 0);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("表示中のデータを削除しますか？"));
    EXPECT_EQ(pane->text(), QStringLiteral("    1/    1"));
    EXPECT_FALSE(agent->IsCardChanged());
    EXPECT_TRUE(agent->m_bDataChanged);
}

TEST_F(AgentTest, PasteMarksTheCardChangedAndOtherLibrariesFindTheAgent)
{
    link(kThree);
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(agent->ChangeActiveModule(0), 0);
    // Works with the window never shown.
    EXPECT_EQ(agent->CommandPaste(), 0);
    EXPECT_TRUE(agent->IsCardChanged());
    // The agent is found through the installed main window.
    EXPECT_EQ(CHrbGenreModuleAgent::FromMainWindow(), agent.get());
}

TEST_F(AgentTest, ReleaseAllShutsTheActiveGenreDownAndUnloads)
{
    link(kThree);
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(agent->ChangeActiveModule(1), 0);
    EXPECT_EQ(agent->ReleaseAll(), 0);
    EXPECT_EQ(agent->ModuleCount(), 0);
    EXPECT_EQ(agent->ActiveIndex(), -1);
    EXPECT_EQ(tabView->GetItemCount(), 0);
    // With every module unloaded there is nothing to initialise data from.
    EXPECT_EQ(agent->InitializeData(), nullptr);
}

struct PositionCase
{
    // Used by byCaseName for the test's name.
    const char *name;
    int count;
    int index;
    const char *text;
};

HRB_CASE_SUITE(RecordPosition, PositionCase)

TEST_P(RecordPosition, Text)
{
    EXPECT_EQ(CHrbGenreModuleAgent::RecordPositionText(GetParam().count, GetParam().index),
        QString::fromLatin1(GetParam().text));
}

// Index is zero-based and shown one-based, so 12 and 2 give 3 of 12; index -1 shows the new-card
// star with a trailing space, as does an empty genre even at index 0.
INSTANTIATE_TEST_SUITE_P(AgentStatusPane, RecordPosition,
    ::testing::Values(PositionCase {"third_of_twelve", 12, 2, "    3/   12"},
        PositionCase {"new_card", 12, -1, "  *  /   12 "},
        PositionCase {"empty_genre", 0, 0, "  *  /    0 "}),
    hrb::test::byCaseName);
