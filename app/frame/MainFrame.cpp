#include "app/frame/MainFrame.h"

#include "app/HrbApp.h"
#include "app/frame/RightFrame.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/AppIcon.h"
#include "app/ui/SplashWindow.h"
#include "db/KeptConnection.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/MenuBar.h"
#include "gui/controls/RecordBar.h"
#include "host/GenreModuleAgent.h"
#include "platform/ini/IniFile.h"
#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kGenreListWidth = 170;

unsigned int message(const char *name)
{
    return hrb::registerMessage(QString::fromLatin1(name));
}

} // namespace

CMainFrame::CMainFrame(CHrbApp &app)
    : m_app(app)
    , m_wndMenuBar(new CHrbMenuBar(this))
    , m_wndSplitter(new QSplitter(Qt::Horizontal, this))
    , m_genreList(new CHrbGenreListView(m_wndSplitter))
    , m_rightFrame(new CHrbRightFrame(app.agent(), m_wndSplitter))
    , m_recordPane(new QLabel(this))
{
    setWindowTitle(hrb::appCaption());
    // The smallest size the card layouts were drawn for, and the size the
    // window is made at: a first start opens at it.
    setMinimumSize(640, 480);
    resize(minimumSize());

    setWindowIcon(LoadAppIcon(app.m_settings.programFolder));

    setMenuWidget(m_wndMenuBar);
    connect(m_wndMenuBar, &CHrbMenuBar::command, this,
        [this](hrb::WParam wParam, hrb::LParam lParam) { OnCommand(wParam, lParam); });
    // The window manager owns the system menu here, so the version dialog
    // hangs on the tool bar's own menu.
    m_wndMenuBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_wndMenuBar, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&V)..."), this, [this] {
            CAboutDlg about(nullptr, m_app.m_settings.iniFile);
            about.exec();
        });
        menu.exec(m_wndMenuBar->mapToGlobal(pos));
    });

    // The host writes the record position into this pane, found by name.
    m_recordPane->setObjectName(CHrbGenreModuleAgent::StatusPaneName());
    m_recordPane->setText(QStringLiteral("00000/00000"));
    m_recordPane->setMinimumWidth(m_recordPane->sizeHint().width());
    m_recordPane->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addPermanentWidget(m_recordPane);

    CSplashWindow::ShowSplashScreen(this, app.m_settings.programFolder);

    m_genreList->setMinimumWidth(0);
    m_wndSplitter->addWidget(m_genreList);
    m_wndSplitter->addWidget(m_rightFrame);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({kGenreListWidth, width() - kGenreListWidth});
    setCentralWidget(m_wndSplitter);

    connect(m_genreList, &CHrbGenreListView::windowMessage, this,
        [this](unsigned int msg, hrb::WParam, hrb::LParam) {
            if (msg == CHrbGenreListView::SelectMessageID())
                onTreeSelect();
        });

    // F1: the general help, as the accelerator of the original did.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (m_app.commands().appHelp)
            m_app.commands().appHelp();
    });

    hrb::MainWindow::install(
        this, [this](hrb::WParam wParam, hrb::LParam lParam) { return OnCommand(wParam, lParam); });
    UpdateStatusText();
}

CMainFrame::~CMainFrame()
{
    OnDestroy();
    if (hrb::MainWindow::window() == this)
        hrb::MainWindow::install(nullptr, nullptr);
}

bool CMainFrame::OnCmdMsg(unsigned int id)
{
    if (id == 0)
        return false;
    // Every message to the main window passes here first: the table says
    // where each command's work is, it holds no copies of it.
    struct Handler
    {
        unsigned int id;
        std::function<void()> FrameCommands::*command = nullptr; // another component's
        bool dialog = false; // a changed card is saved first
        int (ModuleAgentPort::*editStep)() = nullptr; // the active genre's; moves the record bar
    };
    const st_HrbMenuBarIDs &bar = m_app.m_MenuBarIDs;
    const st_HrbEditBarIDs &edits = m_app.m_EditBarIDs;
    const Handler handlers[] = {
        {bar.nBackupID, &FrameCommands::backup, true},
        {bar.nRestoreID, &FrameCommands::restore, true},
        {bar.nPrintID, &FrameCommands::print, true},
        {bar.nSetupID, &FrameCommands::setup, true},
        {bar.nProfitLostID, &FrameCommands::profitLost, true},
        {bar.nExampleID, &FrameCommands::genreHelp},
        {bar.nHelpID, &FrameCommands::appHelp},
        {bar.nCalendarID, &FrameCommands::calendar},
        {edits.nNewID, nullptr, false, &ModuleAgentPort::CommandNew},
        {edits.nWriteID, nullptr, false, &ModuleAgentPort::CommandWrite},
        {edits.nEraseID, nullptr, false, &ModuleAgentPort::CommandErase},
        {edits.nCopyID, nullptr, false, &ModuleAgentPort::CommandCopy},
        {edits.nPasteID, nullptr, false, &ModuleAgentPort::CommandPaste},
        {ID_APP_EXIT},
    };
    const auto found = std::find_if(
        std::begin(handlers), std::end(handlers), [id](const Handler &h) { return h.id == id; });
    if (found == std::end(handlers))
        return false;
    const FrameCommands &commands = m_app.commands();
    if (found->dialog) {
        runDialogCommand(commands.*found->command);
    } else if (found->command) {
        if (commands.*found->command)
            (commands.*found->command)();
    } else if (found->editStep) {
        (m_app.agent().*found->editStep)();
        UpdateRecordBar();
    } else {
        close();
    }
    return true;
}

void CMainFrame::runDialogCommand(const std::function<void()> &command)
{
    // A changed card is saved first; an invalid one ends the command.
    if (m_app.agent().ChangeCheck() == 0 || !command)
        return;
    // The calendar window stays still while the dialog is up.
    const FrameCommands &commands = m_app.commands();
    if (commands.enableCalendar)
        commands.enableCalendar(false);
    command();
    if (commands.enableCalendar)
        commands.enableCalendar(true);
}

hrb::LResult CMainFrame::OnCommand(hrb::WParam wParam, hrb::LParam lParam)
{
    if (OnCmdMsg(wParam))
        return 1;
    ModuleAgentPort &agent = m_app.agent();
    // Rows that "continue" let the comparisons go on; the others answer. The
    // calendar window's own closing (HRB2_PCALWND_CLEAR) is the business of
    // whoever holds that window.
    if (wParam == message("HRB2_CALWND_ENABLE")) {
        if (m_app.commands().enableCalendar)
            m_app.commands().enableCalendar(lParam != 0);
        return 1;
    }
    if (wParam == message("HRB_DATE_ERROR_MESSAGE"))
        m_bDateError = true;
    if (wParam == m_app.m_EditBarIDs.nRecordScrollID && wParam != 0) {
        agent.CommandSelect(int(lParam));
        UpdateStatusText();
        return 1;
    }
    if (wParam == message("HRB2_UPDATE_CARD_NOTIFY")) {
        agent.ClearChange();
        agent.CommandSelect(0);
        UpdateStatusText();
    }
    if (wParam == message("HRB2_UPDATE_CALENDAR_NOTIFY") && m_app.commands().updateCalendar)
        m_app.commands().updateCalendar();
    if (wParam == message("HRB2_DATA_CHANGED_NOTIFY"))
        agent.setDataChanged(true);
    if (wParam == message("HRB2_DATE_CHANGE") || wParam == message("HRB2_DATA_NOTIFY"))
        agent.ChangeData();
    if (wParam == message("HRB_GRID_SELECTED")) {
        if (lParam != 0) {
            const int *cell = reinterpret_cast<const int *>(lParam); // column, row
            agent.CommandSelect(cell[1] - 1);
            UpdateStatusText();
        }
        return 1;
    }
    if (wParam == message("HRB_GRID_CHANGE")) {
        agent.ChangeData();
        return 1;
    }
    if (wParam == message("HRB_GRID_ERROR")) {
        m_genreList->SetSelectItem(agent.ActiveIndex());
        return 1;
    }
    if (wParam == message("HRB2_GET_GENREMODULEAGENT")) {
        if (lParam != 0)
            *reinterpret_cast<void **>(lParam) = agent.hostObject();
        return 1;
    }
    if (wParam == message("HRB_MEMO_ERROR")) {
        if (m_bSuppressMemoError)
            m_bSuppressMemoError = false;
        else
            hrb::messageBox(this, QStringLiteral("1024文字以下で入力してください。"), hrb::MsgButtons::Ok,
                hrb::MsgIcon::Information);
        return 1;
    }
    if (wParam == message("HRB_MEMO_ERROR_SET")) {
        m_bSuppressMemoError = lParam != 0;
        return 1;
    }
    return 0;
}

void CMainFrame::onTreeSelect()
{
    m_app.agent().ChangeActiveModule(FindModuleIndex(m_genreList->GetSelectItem()));
    UpdateStatusText();
}

int CMainFrame::FindModuleIndex(const QString &caption) const
{
    return m_app.agent().FindModuleIndex(caption);
}

void CMainFrame::RefreshGenreSettings()
{
    const hrb::app::AppSettings &s = m_app.m_settings;
    m_app.agent().refreshGenreSettings(s.iniFile, s.dataFile, s.password);
}

void CMainFrame::UpdateRecordBar()
{
    ModuleAgentPort &agent = m_app.agent();
    const bool active = agent.ActiveIndex() >= 0;
    const int count = active ? agent.ActiveDataCount() : 0;
    const int index = active ? agent.ActiveNowIndex() : 0;
    CHrbEditBar &bar = m_rightFrame->editBar();
    if (index == -1) {
        bar.SetScrollRange(0, count, false);
        bar.SetScrollPos(count, true);
    } else {
        bar.SetScrollRange(0, qMax(count - 1, 0), false);
        bar.SetScrollPos(index, true);
    }
    UpdateStatusText();
}

void CMainFrame::UpdateStatusText()
{
    ModuleAgentPort &agent = m_app.agent();
    const bool active = agent.ActiveIndex() >= 0;
    const int count = active ? agent.ActiveDataCount() : 0;
    const int index = active ? agent.ActiveNowIndex() : 0;
    m_recordPane->setText(FormatRecordStatus(index, count));
}

int CMainFrame::placementState() const
{
    if (isMaximized())
        return 1;
    if (isMinimized())
        return 2;
    return 0;
}

void CMainFrame::recordNormalRect()
{
    if (isVisible() && !isMaximized() && !isMinimized() && !isFullScreen())
        m_normalRect = QRect(pos(), size());
}

void CMainFrame::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    recordNormalRect();
}

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    recordNormalRect();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!OnClose()) {
        event->ignore();
        return;
    }
    OnDestroy();
    event->accept();
}

bool CMainFrame::OnClose()
{
    // A date control that loses the focus with an invalid year reports it
    // while the focus moves here; the close then stops.
    m_bDateError = false;
    setFocus();
    if (m_bDateError)
        return false;
    if (m_app.commands().closeCalendar)
        m_app.commands().closeCalendar();

    ModuleAgentPort &agent = m_app.agent();
    if (cardCannotBeSaved()) {
        if (!endWithoutTheCard())
            return false;
    } else if (agent.ChangeCheck() == 0) {
        return false;
    }
    if (agent.ActiveIndex() >= 0)
        agent.ActiveDatabaseClose();
    // Folds the active module's own changed mark into the data-changed flag.
    agent.ChangeActiveModule(agent.ActiveIndex());

    const hrb::app::ExitChoice choice = hrb::app::askExitChoice(agent.dataChanged(), this);
    if (choice == hrb::app::ExitChoice::Cancel)
        return false;
    // No connection may stay open on the file while it is swapped: a module
    // writing into a replaced file would lose its writes without a sign.
    const int active = agent.ActiveIndex();
    agent.ChangeActiveModule(-1);
    hrb::app::DataFileLife *life = m_app.dataFileLife();
    // A file replaced or deleted from outside lives on only in the kept
    // connection: what it holds is written out before that closes.
    if (life && !life->writeOutHeldFile(choice, this)) {
        if (active >= 0)
            agent.ChangeActiveModule(active);
        return false;
    }
    hrb::db::KeptConnection::closeAll();
    const QString &dataFile = m_app.m_settings.dataFile;
    const hrb::Status s = life ? life->swapAtExit(choice, agent.dataChanged(), this)
                               : hrb::app::applyExitChoice(choice, dataFile, agent.dataChanged(), this);
    if (!s) {
        // What is saved stays saved; a folder that cannot be written keeps
        // failing, so the program ends once the user knows what was not done.
        if (hrb::app::reportExitFailure(s, choice, dataFile, this) == hrb::app::AfterExitFailure::End)
            return true;
        hrb::db::KeptConnection::reopen();
        if (life)
            life->enterUse(hrb::app::DataFileLife::Entering::SameFile);
        if (active >= 0)
            agent.ChangeActiveModule(active);
        return false;
    }
    return true;
}

bool CMainFrame::cardCannotBeSaved() const
{
    // The file cannot be written where it is (moved away, replaced, or in a
    // folder that cannot be written): saving the card again would only
    // repeat the failure the user already saw, and it never succeeds.
    const hrb::app::DataFileLife *life = m_app.dataFileLife();
    return life && m_app.agent().cardChanged() && !life->writable();
}

bool CMainFrame::endWithoutTheCard()
{
    // One box names the card and lets the user go back to it (to copy what
    // was typed) or end without it.
    ModuleAgentPort &agent = m_app.agent();
    const QList<ModuleAgentPort::ModuleInfo> modules = agent.Modules();
    const int active = agent.ActiveIndex();
    const QString genre = active >= 0 && active < modules.size()
        ? CHrbGenreModuleAgent::GenreOf(modules[active].name)
        : QString();
    const QString why = m_app.dataFileLife()->replacedOrGone()
        ? QStringLiteral("データファイルが起動後に移動されたか置き換えられたため、保存できません。")
        : QStringLiteral("データフォルダに書き込めないため、保存できません。");
    hrb::MessageBoxRequest ask;
    ask.owner = this;
    ask.caption = hrb::appCaption();
    ask.icon = hrb::MsgIcon::Warning;
    ask.buttons = hrb::MsgButtons::YesNo;
    ask.defaultButton = 1;
    ask.text = QStringLiteral("「%1」のカードに入力した内容は保存されていません。\n").arg(genre) + why
        + QStringLiteral("\n\n保存せずに終了しますか？\n"
                         "「いいえ」を選ぶとカードに戻ります。入力した内容を書き留めるかコピーしてから、"
                         "もう一度終了してください。");
    if (hrb::messageBox(ask) != hrb::IdYes)
        return false;
    agent.ClearChange();
    return true;
}

void CMainFrame::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    const hrb::app::AppSettings &s = m_app.m_settings;
    hrb::app::WindowPlacement placement;
    placement.state = placementState();
    placement.rect = m_normalRect.isValid() ? m_normalRect : QRect(pos(), size());
    placement.write(s.iniFile);
    s.writeSettings();
    hrb::ini::writeText(
        s.iniFile, QStringLiteral("Setting"), QStringLiteral("LastSelect"), m_genreList->GetSelectItem());
    m_rightFrame->OnDestroy();
}
