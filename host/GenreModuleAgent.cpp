/*
 * Loads genre plug-in libraries, lists their names in the genre list view and makes at most one of
 * them the active genre shown in the tab view, with the card watched by the control walker.
 * ChangeActiveModule is the central path: it asks the card to pass ChangeCheck (check, then write
 * if changed), runs deactivate on the old module (detach the walker, write on its answer, shut
 * down) and activate on the new one (start up, build the tabs, attach the walker, reload and show
 * record 0). Every record command runs on m_modules[m_nActive], with -1 meaning no active genre,
 * and each one that leaves a record goes through ChangeCheck first. The initialize texts are
 * copied into member byte arrays whose pointers are handed to the modules, and those copies are
 * wiped whenever they are replaced.
 */
#include "host/GenreModuleAgent.h"

#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/TabView.h"
#include "gui/controls/TreeListItem.h"
#include "host/CalendarDataInfo.h"
#include "platform/core/ReadBatch.h"
#include "platform/ini/IniFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/winmsg/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStatusBar>

#include <algorithm>

namespace {

// Splits a module name into group and genre: "A$/B" gives group "A" and genre "B"; a name without
// it is both its own group and its own genre.
const QString kSeparator = QStringLiteral("$/");
const QString kCardTab = QStringLiteral("カード表示");
const QString kListTab = QStringLiteral("一覧表示");

// Overwrites a secret before its buffer goes back to the heap.
void wipe(QByteArray &bytes)
{
    // fill overwrites each byte in place before clear gives the buffer up.
    if (!bytes.isEmpty())
        bytes.fill('\0');
    bytes.clear();
}

// Looks only at the root's direct children and returns the first whose caption matches exactly, or
// null.
CTreeListItem *topLevelItem(CHrbGenreListView &list, const QString &caption)
{
    for (CTreeListItem *item : list.treeList().GetRootItem().GetSubItems()) {
        if (item->GetCaption() == caption)
            return item;
    }
    return nullptr;
}

} // namespace

CHrbGenreModuleAgent::CHrbGenreModuleAgent() = default;

CHrbGenreModuleAgent::~CHrbGenreModuleAgent()
{
    ReleaseAll();
}

// The old copies are wiped first, so a null data leaves the agent with no init data and
// InitializeData returns null. Null source texts become empty strings. The pointers in m_initData
// point into the member byte arrays and stay valid until the next call here.
int CHrbGenreModuleAgent::SetInitializeData(const st_HrbGenreModuleInitializeData *data)
{
    wipe(m_iniPath);
    wipe(m_dataFile);
    wipe(m_password);
    m_initData = {};
    m_bInitData = false;
    if (!data)
        return 0;
    m_iniPath = QByteArray(data->iniPath ? data->iniPath : "");
    m_dataFile = QByteArray(data->dataFile ? data->dataFile : "");
    m_password = QByteArray(data->password ? data->password : "");
    m_initData.iniPath = m_iniPath.data();
    m_initData.dataFile = m_dataFile.data();
    m_initData.password = m_password.data();
    m_bInitData = true;
    return 0;
}

// Null until SetInitializeData got a record; Add, activate and the notify calls then pass null on
// to the module.
st_HrbGenreModuleInitializeData *CHrbGenreModuleAgent::InitializeData()
{
    return m_bInitData ? &m_initData : nullptr;
}

// An empty folder name is an argument error; otherwise the result is OK when at least one matching
// file was added.
int CHrbGenreModuleAgent::Search(const QString &folder)
{
    if (folder.isEmpty())
        return HRBGM_ARG_ERROR;
    const QDir dir(folder);
    // The name filter matches without regard to case; the order is that of
    // the upper-cased names, as the original's directory listing gave it.
    QStringList names = dir.entryList({m_strMask}, QDir::Files | QDir::Readable);
    // Orders by the upper-cased names and breaks ties with the exact names, so "B.so" comes before
    // "b.so" because 'B' sorts below 'b'.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const QString ua = a.toUpper();
        const QString ub = b.toUpper();
        return ua != ub ? ua < ub : a < b;
    });
    bool added = false;
    for (const QString &name : std::as_const(names)) {
        if (Add(dir.absoluteFilePath(name)) == HRBGM_OK)
            added = true;
    }
    // A folder whose last match is no module still found the others.
    return added ? HRBGM_OK : HRBGM_FAILED;
}

// On success the module gets the data file and password (when init data is set), a list item and
// the disabled state, and is appended; on failure LoadModule's code is returned.
int CHrbGenreModuleAgent::Add(const QString &path)
{
    auto module = std::make_shared<CHrbGenreModuleObject>();
    const int result = module->LoadModule(path);
    if (result != HRBGM_OK) {
        // A library that refused to describe itself is not kept loaded.
        module->ReleaseModule();
        return result;
    }
    if (st_HrbGenreModuleInitializeData *data = InitializeData())
        module->SafeDB(data->dataFile, data->password);
    insertListItems(*module);
    // Enabled only when Sort finds its group shown.
    module->Disable();
    m_modules.append(module);
    // The first module added becomes the selected list item.
    if (m_modules.size() == 1 && m_pGenreListView)
        m_pGenreListView->SetSelectItem(0);
    return HRBGM_OK;
}

void CHrbGenreModuleAgent::insertListItems(const CHrbGenreModuleObject &module)
{
    if (!m_pGenreListView)
        return;
    m_pGenreListView->InsertItem(
        new CTreeListItem(module.Name(), module.LoadModuleIcon(), module.LoadModuleSmallIcon()));
}

QString CHrbGenreModuleAgent::GroupOf(const QString &name)
{
    const qsizetype sep = name.indexOf(kSeparator);
    return sep < 0 ? name : name.left(sep);
}

QString CHrbGenreModuleAgent::GenreOf(const QString &name)
{
    const qsizetype sep = name.indexOf(kSeparator);
    return sep < 0 ? name : name.mid(sep + kSeparator.size());
}

// Without an ini path nothing is reordered and only the calendar is refreshed. Otherwise the
// active genre is closed first (index -1), so the list can be rebuilt with no card on it.
int CHrbGenreModuleAgent::Sort()
{
    if (!m_iniPath.isEmpty()) {
        const QString selected = m_pGenreListView ? m_pGenreListView->GetSelectItem() : QString();
        // A card that cannot be saved keeps its genre; nothing is reordered.
        if (ChangeActiveModule(-1) != HRBGM_OK)
            return HRBGM_FAILED;

        // Groups in module order, each once.
        QStringList groups;
        for (const auto &module : std::as_const(m_modules)) {
            const QString group = GroupOf(module->Name());
            if (!groups.contains(group))
                groups.append(group);
        }
        const QString ini = QString::fromLocal8Bit(m_iniPath);
        QString sortText;
        hrb::ini::readText(ini, QStringLiteral("GenreSort"), QStringLiteral("Sort"), sortText);
        QStringList order;
        // Example: groups A, B, C and the text "C,X,A,C" give the order C, A, B; unknown and
        // repeated names are dropped, and groups the text leaves out follow in module order.
        for (const QString &group : sortText.split(QLatin1Char(','))) {
            if (groups.contains(group) && !order.contains(group))
                order.append(group);
        }
        for (const QString &group : std::as_const(groups)) {
            if (!order.contains(group))
                order.append(group);
        }

        // Each group is enabled or disabled by IsSelected; a shown group's item is moved to the
        // end, so the list ends up in the order built above, and a hidden one's item is deleted.
        for (const QString &group : std::as_const(order)) {
            const bool shown = IsSelected(group);
            SetEnableGenreGroup(group, shown);
            if (!m_pGenreListView)
                continue;
            if (CTreeListItem *item = topLevelItem(*m_pGenreListView, group)) {
                m_pGenreListView->RemoveItem(item);
                if (shown)
                    m_pGenreListView->InsertItem(item); // to the end, with its genres
                else
                    delete item;
            } else if (shown) {
                // A shown group without an item yet gets one list item per module of that group.
                for (const auto &module : std::as_const(m_modules)) {
                    if (GroupOf(module->Name()) == group)
                        insertListItems(*module);
                }
            }
        }
        // The earlier selection is kept when it is still listed, otherwise the first item is
        // selected.
        if (m_pGenreListView && !m_pGenreListView->SetSelectItem(selected))
            m_pGenreListView->SetSelectItem(0);
    }
    UpdateCalendar();
    return HRBGM_OK;
}

bool CHrbGenreModuleAgent::IsSelected(const QString &group) const
{
    // Starts at 1 so that a group the ini does not name counts as shown.
    int shown = 1;
    if (m_iniPath.isEmpty())
        return true;
    // Missing or unreadable: shown; any non-zero number: shown (Sort and the
    // print agree on this one rule).
    if (hrb::ini::readNumber(QString::fromLocal8Bit(m_iniPath), QStringLiteral("Genre"), group, shown) <= 0)
        return true;
    return shown != 0;
}

void CHrbGenreModuleAgent::SetEnableGenreGroup(const QString &group, bool enable)
{
    // Every module of the group changes state, whichever group it shares a list item with.
    for (const auto &module : std::as_const(m_modules)) {
        // The whole group part, so "記録" does not take "記録帳" along.
        if (GroupOf(module->Name()) != group)
            continue;
        if (enable)
            module->Enable();
        else
            module->Disable();
    }
}

int CHrbGenreModuleAgent::IndexOfName(const QString &name) const
{
    for (int i = 0; i < m_modules.size(); ++i) {
        if (m_modules[i]->Name() == name)
            return i;
    }
    return -1;
}

QWidget *CHrbGenreModuleAgent::mainWindow() const
{
    return hrb::MainWindow::window();
}

// Zero with no active genre; the module fills count through its out parameter.
int CHrbGenreModuleAgent::dataCount()
{
    int count = 0;
    if (m_nActive >= 0)
        m_modules[m_nActive]->DataCount(count);
    return count;
}

// -1 with no active genre, which is also the value for the unsaved new record.
int CHrbGenreModuleAgent::nowIndex()
{
    int index = -1;
    if (m_nActive >= 0)
        m_modules[m_nActive]->NowIndex(index);
    return index;
}

void CHrbGenreModuleAgent::updateScrollRange(bool redraw)
{
    if (!m_pEditBar)
        return;
    const int count = dataCount();
    // Ten records give the range 0 to 9; none gives 0 to 0.
    m_pEditBar->SetScrollRange(0, count > 0 ? count - 1 : 0, redraw);
}

QString CHrbGenreModuleAgent::StatusPaneName()
{
    return QStringLiteral("HrbRecordPositionPane");
}

// %5d pads to five places: count 10 and index 2 give "    3/   10"; no records or the new record
// (-1) give "  *  /   10 ".
QString CHrbGenreModuleAgent::RecordPositionText(int count, int index)
{
    if (count < 1 || index == -1)
        return QString::asprintf("  *  /%5d ", count);
    return QString::asprintf("%5d/%5d", index + 1, count);
}

void CHrbGenreModuleAgent::updateStatusPane()
{
    if (!m_pStatusBar)
        return;
    // The pane is found by its object name; a status bar without it is left as it is.
    if (auto *pane = m_pStatusBar->findChild<QLabel *>(StatusPaneName()))
        pane->setText(RecordPositionText(dataCount(), nowIndex()));
}

void CHrbGenreModuleAgent::dataSaved()
{
    // Records that something was written, and tells the registered callback.
    m_bDataChanged = true;
    if (m_onSaved)
        m_onSaved();
}

// Returns OK when the requested genre is already active or the switch succeeded, and fails for a
// disabled target or a card that cannot be left. -1 only closes the active genre.
int CHrbGenreModuleAgent::ChangeActiveModule(int index)
{
    int result = HRBGM_FAILED;
    const int count = ModuleCount();
    if (index >= 0 && index < count && !m_modules[index]->IsEnable())
        return HRBGM_FAILED;
    if (m_nActive >= 0) {
        int changed = 0;
        // Asks the active module whether it wrote data itself; a yes counts as saved even when the
        // switch goes no further.
        result = m_modules[m_nActive]->IsChange(changed);
        if (changed)
            dataSaved();
    }
    if (index == m_nActive)
        return HRBGM_OK;
    // A box shown while the genres change runs the event loop, and the
    // selections posted before it (the start posts several) came in there:
    // each opened the genre again on top, its list's failure box once more.
    if (m_changingTo)
        return *m_changingTo == index ? HRBGM_OK : HRBGM_FAILED;
    m_changingTo = index;
    // Clears the reentry mark on every return from here on.
    const auto changed = qScopeGuard([this] { m_changingTo.reset(); });
    // The list view may already show the new genre; it is put back on the active one.
    if (!ChangeCheck()) {
        // The card stays as it is and so does the genre: tell the caller.
        if (m_pGenreListView && m_nActive >= 0)
            m_pGenreListView->SetSelectItem(m_modules[m_nActive]->Name());
        return HRBGM_FAILED;
    }
    // The tab view stays hidden while its pages are rebuilt and is shown again at the end on every
    // path.
    if (m_pTabView)
        m_pTabView->hide();
    if (index < -1 || index >= count) {
        result = HRBGM_ARG_ERROR;
    } else {
        // The page that was in front (card 0 or list) is kept across the switch; the edit bar is
        // shown only for the card.
        int activeTab = 0;
        if (m_nActive >= 0) {
            if (m_pTabView)
                activeTab = std::max(0, m_pTabView->GetActiveItem());
            deactivate(result);
        } else {
            result = HRBGM_OK;
        }
        // A shutdown that failed leaves no genre active and the new one is not started.
        if (result == HRBGM_OK && index != -1)
            result = activate(index) ? HRBGM_OK : HRBGM_FAILED;
        if (result == HRBGM_OK && index != -1 && m_pTabView) {
            m_pTabView->SetActiveItem(activeTab);
            if (m_pEditBar)
                m_pEditBar->setVisible(activeTab == 0);
        }
    }
    // A new card starts unchanged on every path that gets here.
    m_walker.ClearChanged();
    if (m_nActive >= 0 && m_pGenreListView
        && m_pGenreListView->GetSelectItem() != m_modules[m_nActive]->Name())
        m_pGenreListView->SetSelectItem(m_modules[m_nActive]->Name());
    if (m_pTabView)
        m_pTabView->show();
    return result;
}

// Leaves no genre active; result receives the module's Shutdown code, and a walker answer of yes
// writes the card before that.
void CHrbGenreModuleAgent::deactivate(int &result)
{
    CHrbGenreModuleObject &old = *m_modules[m_nActive];
    if (m_pTabView)
        m_pTabView->RemoveAll();
    if (m_pInfomationBar)
        m_pInfomationBar->SetText(QStringLiteral("\u3000"));
    if (m_pEditBar) {
        m_pEditBar->SetScrollRange(0, 0);
    }
    if (m_bWalkerAttached) {
        int answer = hrb::IdNo;
        m_walker.Detach(&answer);
        if (answer == hrb::IdYes && old.Write() == HRBGM_OK)
            dataSaved();
    }
    result = old.Shutdown();
    m_nActive = -1;
    m_bWalkerAttached = false;
}

// Returns false without changing m_nActive when the module does not start. The card tab is created
// before the walker attaches to the tab view's card form, and the list tab after it.
bool CHrbGenreModuleAgent::activate(int index)
{
    CHrbGenreModuleObject &module = *m_modules[index];
    QWidget *list = nullptr;
    QWidget *card = nullptr;
    if (module.Startup(m_pTabView, &list, &card, InitializeData()) != HRBGM_OK)
        return false;
    if (m_pTabView && card)
        m_pTabView->CreateItem(kCardTab, card);
    // The walker is attached only when the module gives a control table and a card form is there
    // to attach it to.
    if (!m_bWalkerAttached) {
        st_CtrlWalk_Infomation *table = nullptr;
        unsigned int firstId = 0;
        if (module.GetCtrlIDList(table, firstId) == HRBGM_OK && table) {
            m_walker.SetCtrlTable(table);
            QWidget *form = m_pTabView ? m_pTabView->GetCardForm() : card;
            m_bWalkerAttached = form && m_walker.Attach(firstId, form);
        }
    }
    if (m_pTabView && list)
        m_pTabView->CreateItem(kListTab, list);
    module.ReloadList();
    module.Select(0);
    if (m_pInfomationBar)
        m_pInfomationBar->SetText(GenreOf(module.Name()));
    // Set before updateScrollRange and updateStatusPane, which read the active module through it.
    m_nActive = index;
    updateScrollRange(true);
    updateStatusPane();
    if (QWidget *main = mainWindow())
        main->setWindowTitle(QStringLiteral("ドミバ - %1").arg(GenreOf(module.Name())));
    return true;
}

// 1 lets the caller leave the record, 0 keeps it. The focused control is checked first, even for
// an unchanged card; only a changed card with an active genre is checked as a whole and written.
int CHrbGenreModuleAgent::ChangeCheck()
{
    if (!m_walker.CheckValue())
        return 0;
    if (!m_walker.IsChanged()) {
        m_walker.ClearChanged();
        return 1;
    }
    if (m_nActive < 0) {
        m_walker.ClearChanged();
        return 1;
    }
    // Every listed control, not only the focused one: pasted and looked-up
    // values must pass the same checks before they are written.
    if (!m_walker.CheckAll())
        return 0;
    if (m_modules[m_nActive]->Write() != HRBGM_OK)
        return 0; // the module said why; the card keeps its edits
    dataSaved();
    m_walker.ClearChanged();
    return 1;
}

void CHrbGenreModuleAgent::ChangeData()
{
    m_walker.SetChanged();
}

void CHrbGenreModuleAgent::ClearChange()
{
    m_walker.ClearChanged();
}

// On the new record (index -1) an unchanged card is either started over at once (one-shot
// m_bNewWithoutPrompt), quietly skipped (one-shot m_bSkipEmptyNew), or, after a yes to the prompt,
// written empty by marking it changed and running ChangeCheck.
int CHrbGenreModuleAgent::CommandNew()
{
    if (m_nActive < 0)
        return HRBGM_FAILED;
    CHrbGenreModuleObject &module = *m_modules[m_nActive];
    if (m_walker.IsChanged()) {
        if (!ChangeCheck())
            return HRBGM_FAILED;
    } else if (nowIndex() == -1) {
        if (m_bNewWithoutPrompt) {
            module.New();
            m_walker.ClearChanged();
            m_bNewWithoutPrompt = false;
            return HRBGM_OK;
        }
        if (m_bSkipEmptyNew) {
            m_bSkipEmptyNew = false;
            return HRBGM_OK;
        }
        const int answer
            = hrb::messageBox(mainWindow(), QStringLiteral("何も入力されていません。追加しますか？"),
                hrb::MsgButtons::YesNo, hrb::MsgIcon::Question);
        if (answer != hrb::IdYes)
            return HRBGM_FAILED;
        m_walker.SetChanged();
        if (!ChangeCheck())
            return HRBGM_FAILED;
    }
    // Reached after a changed card was written, or after the prompt's yes wrote an empty one.
    const int result = module.New();
    if (result == HRBGM_OK) {
        m_walker.ClearChanged();
        // The page in front takes the keyboard (the card after a switch).
        if (m_pTabView) {
            if (QWidget *page = m_pTabView->GetItem(m_pTabView->GetActiveItem()))
                page->setFocus();
        }
    }
    updateScrollRange(true);
    updateStatusPane();
    return result;
}

// On the new record CommandNew writes the card and opens another new one; the last stored record,
// the one just written, is then selected. A stored record is only checked and written.
int CHrbGenreModuleAgent::CommandWrite()
{
    int result = HRBGM_FAILED;
    if (m_nActive >= 0) {
        if (nowIndex() == -1) {
            result = CommandNew();
            const int count = dataCount();
            if (result == HRBGM_OK && count > 0)
                CommandSelect(count - 1);
        } else {
            result = ChangeCheck() ? HRBGM_OK : HRBGM_FAILED;
        }
    }
    UpdateCalendar();
    return result;
}

// Fails unless the card passes ChangeCheck, records exist and the user confirms.
int CHrbGenreModuleAgent::CommandErase()
{
    if (m_nActive < 0)
        return HRBGM_FAILED;
    if (!ChangeCheck())
        return HRBGM_FAILED;
    CHrbGenreModuleObject &module = *m_modules[m_nActive];
    const int count = dataCount();
    if (count <= 0)
        return HRBGM_FAILED;
    if (hrb::messageBox(mainWindow(), QStringLiteral("表示中のデータを削除しますか？"),
            hrb::MsgButtons::YesNo, hrb::MsgIcon::Question)
        != hrb::IdYes)
        return HRBGM_FAILED;
    // The new record is never erased; the last stored record is shown instead and the command
    // reports failure.
    if (nowIndex() == -1) {
        // Showing a stored record is no edit, as in CommandSelect.
        if (module.Select(count - 1) == HRBGM_OK)
            m_walker.ClearChanged();
        updateStatusPane();
        return HRBGM_FAILED;
    }
    const int result = module.Erase();
    if (result == HRBGM_OK) {
        dataSaved();
        // Shows whichever record the module holds after the erase.
        module.Select(nowIndex());
        // After the select: loading the next record into the card is no edit.
        m_walker.ClearChanged();
        UpdateCalendar();
    }
    updateScrollRange(true);
    updateStatusPane();
    return result;
}

int CHrbGenreModuleAgent::CommandCopy()
{
    // The focused control must pass its check before the record is copied.
    if (m_nActive < 0 || !m_walker.CheckValue())
        return HRBGM_FAILED;
    return m_modules[m_nActive]->Copy();
}

int CHrbGenreModuleAgent::CommandPaste()
{
    if (m_nActive < 0)
        return HRBGM_FAILED;
    const int result = m_modules[m_nActive]->Paste();
    // A pasted record counts as an edit, so leaving it runs the full check and write.
    if (result == HRBGM_OK)
        m_walker.SetChanged();
    return result;
}

int CHrbGenreModuleAgent::CommandSelect(int index)
{
    if (m_nActive < 0)
        return HRBGM_FAILED;
    // A record that cannot be left keeps the scroll box on it; the new record sits at the position
    // after the last stored one, which is dataCount().
    if (!ChangeCheck()) {
        if (nowIndex() == -1 && m_pEditBar)
            m_pEditBar->SetScrollPos(dataCount());
        return HRBGM_FAILED;
    }
    // The range is updated without redraw, since setting the position right after it redraws.
    const int result = m_modules[m_nActive]->Select(index);
    updateScrollRange(false);
    if (m_pEditBar)
        m_pEditBar->SetScrollPos(index, true);
    if (result == HRBGM_OK)
        m_walker.ClearChanged();
    updateStatusPane();
    return result;
}

// Appends to items without clearing it, and returns 1 on every path, also when items is null. Only
// enabled modules are asked.
int CHrbGenreModuleAgent::GetNotifyData(
    hrb::DateTime &from, hrb::DateTime &to, CalendarItemList *items, int notifyOnly)
{
    if (!items)
        return 1;
    // Nothing is written while the genres are asked: they share one open
    // data file instead of opening it each.
    const hrb::ReadBatch batch;
    for (int i = 0; i < m_modules.size(); ++i) {
        CHrbGenreModuleObject &module = *m_modules[i];
        if (!module.IsEnable())
            continue;
        CalendarItemList found;
        module.GetNotifyData(from, to, InitializeData(), &found, notifyOnly);
        for (CCalendarDataInfo *item : std::as_const(found)) {
            if (!item)
                continue;
            // Each item is tagged with its module's index, the genreIndex ChangeNotifyState takes
            // back.
            item->SetGenreID(i);
            items->append(item);
        }
    }
    return 1;
}

int CHrbGenreModuleAgent::ChangeNotifyState(int genreIndex, int dataId, int fieldId, int state)
{
    // genreIndex is a position in m_modules, as tagged by GetNotifyData.
    if (genreIndex < 0 || genreIndex >= m_modules.size())
        return HRBGM_ARG_ERROR;
    return m_modules[genreIndex]->ChangeNotifyState(dataId, fieldId, state, InitializeData());
}

// Switches genre and then selects record; the card page comes to the front with the edit bar
// shown.
int CHrbGenreModuleAgent::ChangeGenreAndRecord(int genreIndex, int record)
{
    int result = ChangeActiveModule(genreIndex);
    if (result == HRBGM_OK) {
        if (m_pTabView)
            m_pTabView->SetActiveItem(0);
        if (m_pEditBar) {
            m_pEditBar->show();
            // When both share the right frame, the tab view's bottom is moved to one pixel above
            // the edit bar so the bar does not cover the card.
            if (m_pTabView && m_pRightFrame && m_pEditBar->parentWidget() == m_pRightFrame
                && m_pTabView->parentWidget() == m_pRightFrame) {
                QRect tab = m_pTabView->geometry();
                tab.setBottom(m_pEditBar->geometry().top() - 1);
                m_pTabView->setGeometry(tab);
            }
            m_pEditBar->raise();
        }
        result = CommandSelect(record);
    }
    if (QWidget *main = mainWindow())
        main->repaint();
    return result;
}

// With the genre already active, ChangeActiveModule returns OK at once and only the record
// changes.
int CHrbGenreModuleAgent::ChangeCardRecord(int record)
{
    return ChangeGenreAndRecord(m_nActive, record);
}

void CHrbGenreModuleAgent::UpdateCalendar()
{
    // Sent only while a main window exists.
    if (hrb::MainWindow::window())
        hrb::MainWindow::sendCommand(hrb::registerMessage(QStringLiteral("HRB2_UPDATE_CALENDAR_NOTIFY")), 0);
}

// Drops every module and the init data; always returns 0.
int CHrbGenreModuleAgent::ReleaseAll()
{
    if (m_nActive >= 0) {
        // At the end nothing may stop the release: the card was saved (or
        // refused) by the exit path before this.
        int result = HRBGM_OK;
        deactivate(result);
    }
    for (const auto &module : std::as_const(m_modules))
        module->ReleaseModule();
    m_modules.clear();
    SetInitializeData(nullptr);
    return 0;
}

// Removing a module before the active one moves m_nActive down by one so it still names the same
// module; removing the active one leaves none active.
int CHrbGenreModuleAgent::ReleaseAt(int index)
{
    if (index < 0 || index >= m_modules.size())
        return HRBGM_ARG_ERROR;
    if (index == m_nActive) {
        int result = HRBGM_OK;
        deactivate(result);
    }
    m_modules[index]->ReleaseModule();
    m_modules.removeAt(index);
    if (m_nActive > index)
        --m_nActive;
    return 0;
}

unsigned int CHrbGenreModuleAgent::LookupMessageID()
{
    return hrb::registerMessage(QStringLiteral("HRB2_GET_GENREMODULEAGENT"));
}

// Null when the main window does not answer the lookup, since agent starts null and AnswerLookup
// is what fills it.
CHrbGenreModuleAgent *CHrbGenreModuleAgent::FromMainWindow()
{
    CHrbGenreModuleAgent *agent = nullptr;
    hrb::MainWindow::sendCommand(LookupMessageID(), reinterpret_cast<hrb::LParam>(&agent));
    return agent;
}

// The main window's handler for LookupMessageID; it writes agent into the pointer FromMainWindow
// passed and always returns 1.
hrb::LResult CHrbGenreModuleAgent::AnswerLookup(CHrbGenreModuleAgent *agent, hrb::LParam lParam)
{
    if (lParam)
        *reinterpret_cast<CHrbGenreModuleAgent **>(lParam) = agent;
    return 1;
}
