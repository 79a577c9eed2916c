#include "app/HrbApp.h"

#include "app/db/PasswordRecordSet.h"
#include "app/frame/HostAgent.h"
#include "app/frame/MainFrame.h"
#include "app/frame/RightFrame.h"
#include "app/startup/ColorText.h"
#include "app/startup/DataFileLock.h"
#include "app/startup/PasswordHash.h"
#include "app/startup/SingleInstance.h"
#include "app/ui/LoginDlg.h"
#include "app/ui/SplashWindow.h"
#include "calendar/notify/HrbNotifyDlg.h"
#include "db/DamageNotice.h"
#include "db/KeptConnection.h"
#include "db/StartupCopy.h"
#include "gui/controls/EditBar.h"
#include "gui/controls/GenreListView.h"
#include "gui/controls/InfomationBar.h"
#include "gui/controls/MenuBar.h"
#include "gui/controls/TabView.h"
#include "platform/core/ProgramFolder.h"
#include "platform/files/FileOps.h"
#include "platform/ini/IniFile.h"
#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <ctime>

namespace {
Q_LOGGING_CATEGORY(lcApp, "hrb.app")
} // namespace

namespace {

CHrbApp *g_app = nullptr;

// A damaged file cannot be backed up (the backup reads it through the
// engine, which stops at the damage); the box says what happens at exit and
// what the user can do until then.
QString damagedInUse(bool changed)
{
    return QStringLiteral("データファイルの一部が読み込めません。ファイルが壊れている可能性があります。\n")
        + (changed ? QStringLiteral("この起動中に変更したデータがあるため、") : QString())
        + QStringLiteral("終了するまでこのデータファイルを使い続けます。\n"
                         "終了するときに、読み込めるデータを新しいデータファイルに移し、"
                         "壊れたファイルは別の名前で残します。\n"
                         "壊れたファイルはバックアップできない場合があります。"
                         "大切な内容は、表示できるうちに印刷するか書き留めてください。\n"
                         "一覧を表示できないジャンルも、次回の起動時には読み込めるデータを表示します。");
}

// How often a damage step that waits for a dialog looks again.
constexpr int kRetryWhileModalMs = 200;

} // namespace

bool isAutomationStart(const QStringList &arguments)
{
    for (const QString &arg : arguments.mid(1)) {
        if (arg.size() < 2 || (arg[0] != u'-' && arg[0] != u'/'))
            continue;
        const QString flag = arg.mid(1);
        if (flag.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0
            || flag.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void setJapaneseLocaleAndTimeZone()
{
    // A POSIX zone rule, so no zone database is needed.
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

CHrbApp::Services CHrbApp::databaseServices()
{
    Services s;
    s.checkDataFile = [](const QString &file, const QString &password) {
        CHrbDaoRecordSet check(file.toUtf8().constData(), password.toUtf8().constData());
        const int result = check.InitDB();
        return hrb::app::CheckOutcome(result, check.LastStartupReport(),
            result == 1 ? QString() : QString::fromUtf8(check.GetErrorMsg()));
    };
    s.readLoginPassword = [](const QString &file, const QString &password) {
        // An unreadable file or a missing table means no login.
        return CHrbPasswordRecordSet::LoadLoginPassword(file, password).value_or(QString());
    };
    s.writeLoginPassword = &CHrbPasswordRecordSet::StoreLoginPassword;
    s.notify = [](QWidget *mainWindow, const hrb::app::AppSettings &settings) {
        CHrbNotifyDlg dialog(
            mainWindow, HrbNotifySettings {settings.notifyDayKind, settings.notifyDayAmount});
        dialog.Check();
    };
    return s;
}

CHrbApp::CHrbApp(std::unique_ptr<ModuleAgentPort> agent)
    : m_GenreModuleAgent(agent ? std::move(agent) : std::make_unique<HostAgent>())
{
    g_app = this;
}

CHrbApp::~CHrbApp()
{
    if (g_app == this)
        hrb::db::setDamageListener(nullptr);
    // The window goes before the host it talks to.
    delete m_mainFrame.data();
    // The host outlives the data file's life, which its handler calls.
    if (m_GenreModuleAgent)
        m_GenreModuleAgent->setSavedHandler(nullptr);
    hrb::db::KeptConnection::forget();
    if (g_app == this)
        g_app = nullptr;
}

CHrbApp *CHrbApp::instance()
{
    return g_app;
}

CHrbApp::Start CHrbApp::InitInstance(
    const QStringList &arguments, const QString &programFolder, Services services)
{
    // The boxes and the login dialog of start-up are windows of their own;
    // closing one must not end the program before its main window exists.
    struct QuitGuard
    {
        bool previous = QGuiApplication::quitOnLastWindowClosed();
        QuitGuard() { QGuiApplication::setQuitOnLastWindowClosed(false); }
        ~QuitGuard() { QGuiApplication::setQuitOnLastWindowClosed(previous); }
    } quitGuard;

    setJapaneseLocaleAndTimeZone();
    if (!claimSingleInstance())
        return Start::Exit;

    // An automation start has no window to show: the program ends at once.
    if (isAutomationStart(arguments)) {
        CSplashWindow::EnableSplashScreen(false);
        return Start::Exit;
    }

    // Every component takes its files from this one folder.
    hrb::setProgramFolder(programFolder);
    m_settings = hrb::app::AppSettings::forProgramFolder(programFolder);
    // It may hold the data file's key; as installed it was readable by all.
    (void)hrb::files::keepToOwner(m_settings.iniFile);
    if (!claimDataFile())
        return Start::Exit;
    // A start that ends before the main window leaves no lock behind.
    bool running = false;
    const auto releaseUnlessRunning = qScopeGuard([this, &running] {
        if (!running)
            m_dataFileLock.reset();
    });
    m_dataFileLife = std::make_unique<hrb::app::DataFileLife>(
        m_settings.programFolder, m_settings.dataFile, m_settings.password, services.checkDataFile);
    m_dataFileLife->setDamageCallback([this] { dataFileDamaged(m_dataFileLife->useNumber()); });
    // A genre's read that met damage is taken up as the read of every page
    // would be, once the genre's own step has ended.
    hrb::db::setDamageListener([this](const QString &file) {
        qCWarning(lcApp) << "a read of" << file << "found damage";
        if (!m_mainFrame)
            return;
        const quint64 useNumber = m_dataFileLife->useNumber();
        QTimer::singleShot(0, m_mainFrame, [this, useNumber] { dataFileDamaged(useNumber); });
    });
    if (m_dataFileLife->check() != hrb::app::StartupFiles::Ready)
        return Start::Exit;
    if (!login(services))
        return Start::Exit;
    m_settings.removeWriteLeftovers();
    m_dataFileLife->removeWriteLeftovers();
    // The file is checked and in place: from here it stays open between actions.
    hrb::db::KeptConnection::keep(m_settings.dataFile, m_settings.password.toUtf8());

    createMainFrame(services);
    // The genres have made what the file lacked; the indexes among it go
    // into the start-up copy too, or an exit without changes would take
    // them away and the next start would make them again.
    const hrb::Status indexed
        = hrb::db::addIndexesToStartupCopy(m_settings.dataFile, m_settings.password.toUtf8());
    if (!indexed)
        qCWarning(lcApp) << "indexes not added to the start-up copy:" << indexed.error();
    showMainFrame();
    m_dataFileLife->enterUse(hrb::app::DataFileLife::Entering::CheckedFile);
    if (m_singleInstance)
        m_singleInstance->listen();

    running = true;
    if (!m_settings.doNotNotify && services.notify)
        services.notify(m_mainFrame, m_settings);
    return Start::Run;
}

int CHrbApp::ExitInstance()
{
    return 0;
}

bool CHrbApp::claimSingleInstance()
{
    m_singleInstance = std::make_unique<SingleInstance>(QStringLiteral("Hrb"), m_instanceFolder);
    switch (m_singleInstance->claim()) {
    case SingleInstance::Outcome::First:
        QObject::connect(
            m_singleInstance.get(), &SingleInstance::raiseRequested, m_singleInstance.get(), [this] {
                if (!m_mainFrame)
                    return;
                // Restored as it was before it was minimised (maximised or not).
                if (m_mainFrame->isMinimized()) {
                    m_mainFrame->setWindowState(m_mainFrame->windowState() & ~Qt::WindowMinimized);
                    m_mainFrame->show();
                }
                m_mainFrame->raise();
                m_mainFrame->activateWindow();
                // A dialog the user left open comes forward with its window.
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    modal->raise();
                    modal->activateWindow();
                }
            });
        return true;
    case SingleInstance::Outcome::AlreadyShown:
        qCInfo(lcApp) << "this user's program already runs; its window was asked to come forward";
        hrb::messageBox(nullptr, QStringLiteral("ドミバはすでに起動しています。"), hrb::MsgButtons::Ok,
            hrb::MsgIcon::Information);
        break;
    case SingleInstance::Outcome::Busy:
        qCInfo(lcApp) << "this user's program already runs and shows no window yet";
        hrb::messageBox(
            nullptr, QStringLiteral("ドミバは動作中です。"), hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
        break;
    }
    m_singleInstance.reset();
    return false;
}

bool CHrbApp::claimDataFile()
{
    // A first start has no data folder yet; when it cannot be made here, the
    // data file's own steps say so.
    const QString dataFolder = QFileInfo(m_settings.dataFile).absolutePath();
    (void)hrb::files::makeFolder(dataFolder);
    // A folder made before folders were made owner-only.
    (void)hrb::files::keepToOwner(dataFolder);
    m_dataFileLock = std::make_unique<DataFileLock>(m_settings.dataFile);
    switch (m_dataFileLock->claim()) {
    case DataFileLock::Outcome::Held:
        return true;
    case DataFileLock::Outcome::Unavailable:
        // Nothing can be written there either; the start-up check reports it.
        qCWarning(lcApp) << "no lock beside the data file:" << m_dataFileLock->path();
        m_dataFileLock.reset();
        return true;
    case DataFileLock::Outcome::InUse:
        break;
    }
    // Another program folder, or another user, works on this data file:
    // there is no window of this user's to bring forward, so the box says
    // whose the file is rather than that this program runs.
    qCInfo(lcApp) << "data file held by a program of another program folder or user:"
                  << m_dataFileLock->path();
    hrb::messageBox(nullptr,
        QStringLiteral(
            "データファイル\n\"%1\"\nは、別の場所から起動したドミバか、別のユーザーのドミバが使用中です。\n"
            "そのドミバを終了してから、もう一度起動してください。")
            .arg(m_settings.dataFile),
        hrb::MsgButtons::Ok, hrb::MsgIcon::Information);
    m_dataFileLock.reset();
    return false;
}

bool CHrbApp::login(const Services &services)
{
    const QString stored = services.readLoginPassword
        ? services.readLoginPassword(m_settings.dataFile, m_settings.password)
        : QString();
    if (stored.isEmpty())
        return true;

    CLoginDlg dialog(nullptr, 1, m_settings.programFolder);
    hrb::login::AskPassword ask = services.askPassword;
    if (!ask) {
        ask = [&dialog]() -> std::optional<QString> {
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.m_strLoginText;
        };
    }
    std::optional<QString> accepted;
    const hrb::login::AskPassword remember = [&]() {
        accepted = ask();
        return accepted;
    };
    if (!hrb::login::runLoginLoop(stored, remember, services.wait))
        return false;
    // A clear-text row of an older file is replaced by its hash once it has
    // proved right, in the start-up copy too: a run without changes puts
    // that copy back at exit.
    if (!hrb::login::isHashed(stored) && accepted && services.writeLoginPassword) {
        for (const QString &file : {m_settings.dataFile, hrb::startupCopyPath(m_settings.dataFile)}) {
            if (hrb::files::exists(file)
                && !services.writeLoginPassword(file, m_settings.password, *accepted))
                qCWarning(lcApp) << "login password not rewritten as a hash in" << file;
        }
    }
    return true;
}

void CHrbApp::createMainFrame(const Services &services)
{
    m_mainFrame = new CMainFrame(*this);
    CMainFrame &frame = *m_mainFrame;
    CHrbRightFrame &right = frame.rightFrame();
    m_GenreModuleAgent->attachWindows(&frame.genreList(), &right.infomationBar(), &right.tabView(),
        &right.editBar(), &right, frame.statusBar());

    QString color;
    if (hrb::ini::readText(
            m_settings.iniFile, QStringLiteral("Color"), QStringLiteral("GenreListBGColor"), color)
        > 0)
        frame.genreList().SetListBackgroundColor(ParseColorText(color));
    color.clear();
    if (hrb::ini::readText(
            m_settings.iniFile, QStringLiteral("Color"), QStringLiteral("GenreListTextColor"), color)
        > 0)
        frame.genreList().SetListTextColor(ParseColorText(color));

    right.editBar().GetEditBarIDs(m_EditBarIDs);
    frame.toolBar().GetBarIDs(m_MenuBarIDs);
    new CFrameCommandSet(*this, frame, services.dialogs); // owned by the frame

    m_GenreModuleAgent->setSavedHandler([this] {
        if (m_dataFileLife)
            m_dataFileLife->changeSaved();
    });
    m_GenreModuleAgent->start(
        m_settings.iniFile, m_settings.dataFile, m_settings.password, m_settings.programFolder);

    frame.genreList().SetSelectItem(0);
    QString last;
    if (hrb::ini::readText(m_settings.iniFile, QStringLiteral("Setting"), QStringLiteral("LastSelect"), last)
        > 0)
        frame.genreList().SetSelectItem(last);
}

// The read of every page found damage in the file in use. When nothing
// has changed yet, the file goes aside and the program goes on as after a
// start on a new file; changes made meanwhile would go with it, so then it
// stays in use and the user is told.
void CHrbApp::dataFileDamaged(quint64 useNumber)
{
    // The answer waited for a dialog, and meanwhile the file left use
    // (exit, restore): it was about a file no longer in use.
    if (!m_mainFrame || !m_dataFileLife->inUse(useNumber))
        return;
    // Found before (by a genre's read or by the read of every page) and
    // kept in use: the user has been told.
    if (m_dataFileLife->knownDamaged())
        return;
    // The start-up notification lists records of the file that goes aside:
    // it closes. Any other dialog is the user's work in progress (settings,
    // backup, a question) and may hold the file: the step waits for it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *notify = qobject_cast<CHrbNotifyDlg *>(modal)) {
            notify->reject();
        } else {
            QTimer::singleShot(
                kRetryWhileModalMs, m_mainFrame, [this, useNumber] { dataFileDamaged(useNumber); });
            return;
        }
    }
    // The file may be set aside for another.
    const hrb::db::KeptConnectionClosed kept;
    ModuleAgentPort &agent = *m_GenreModuleAgent;
    // The active genre's own mark counts as a change, as at exit.
    agent.ChangeActiveModule(agent.ActiveIndex());
    if (agent.dataChanged() || agent.cardChanged()) {
        qCWarning(lcApp) << "data file does not read whole; kept in use for the changes made";
        m_dataFileLife->keepDamagedInUse(agent.dataChanged());
        hrb::messageBox(m_mainFrame, damagedInUse(true), hrb::MsgButtons::Ok, hrb::MsgIcon::Warning);
        return;
    }
    const int active = agent.ActiveIndex();
    if (m_commands.closeCalendar)
        m_commands.closeCalendar();
    // Nothing of the file stays open while it goes aside.
    agent.ChangeActiveModule(-1);
    switch (m_dataFileLife->setAside(m_mainFrame)) {
    case hrb::app::DataFileLife::AsideOutcome::SetAside:
        // As at a start on a new file: every genre makes its tables.
        agent.createTables();
        break;
    case hrb::app::DataFileLife::AsideOutcome::KeptInUse:
        hrb::messageBox(m_mainFrame, damagedInUse(false), hrb::MsgButtons::Ok, hrb::MsgIcon::Warning);
        break;
    case hrb::app::DataFileLife::AsideOutcome::Stop:
        m_mainFrame->close();
        return;
    }
    if (active >= 0)
        agent.ChangeActiveModule(active);
    m_mainFrame->UpdateRecordBar();
}

void CHrbApp::showMainFrame()
{
    CMainFrame &frame = *m_mainFrame;
    const hrb::app::WindowPlacement placement
        = hrb::app::WindowPlacement::read(m_settings.iniFile, frame.geometry().size());
    m_settings.readSettings();
    // The stored position is the frame's, title bar included: placed at the
    // client area it put the title bar above the screen at 1,1.
    frame.resize(placement.rect.size());
    frame.move(placement.rect.topLeft());
    // The splash window over the frame has already made the frame's native
    // window, and moving a native window places its client area: the title
    // bar went one bar above the stored place. Placing the native window by
    // its frame asks the window manager for the frame's top-left; the size
    // goes first, or the first show sets the geometry again by the client.
    if (QWindow *window = frame.windowHandle()) {
        window->resize(frame.size());
        window->setFramePosition(placement.rect.topLeft());
    }
    frame.rememberNormalRect(QRect(frame.pos(), frame.size()));
    // Only 0, 1 and 2 are ever written; any other value shows the window as
    // it is rather than not at all.
    switch (placement.state) {
    case 1:
        frame.showMaximized();
        break;
    case 2:
        frame.showMinimized();
        break;
    default:
        frame.show();
        break;
    }
}
