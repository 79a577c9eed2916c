#pragma once

#include "platform/winmsg/Messages.h"

#include <QMainWindow>
#include <QRect>

class CHrbApp;
class CHrbGenreListView;
class CHrbMenuBar;
class CHrbRightFrame;
class QLabel;
class QSplitter;

// The main window: the tool bar, the genre list (170 pixels) beside the right
// frame, and the status bar with the record position. Every command of the
// bars and every registered message the components send to the main window
// arrives here and goes on to the genre module host, the frame's own
// commands or its flags.
class CMainFrame final : public QMainWindow
{
    Q_OBJECT

public:
    explicit CMainFrame(CHrbApp &app);
    ~CMainFrame() override;

    // Bar commands; false when the number is none of the bars'.
    bool OnCmdMsg(unsigned int id);
    // Registered messages and bar commands, as WM_COMMAND reached the window.
    hrb::LResult OnCommand(hrb::WParam wParam, hrb::LParam lParam);

    void UpdateRecordBar();
    void UpdateStatusText();
    int FindModuleIndex(const QString &caption) const;
    void RefreshGenreSettings();

    CHrbMenuBar &toolBar() { return *m_wndMenuBar; }
    CHrbGenreListView &genreList() { return *m_genreList; }
    CHrbRightFrame &rightFrame() { return *m_rightFrame; }
    QSplitter &splitter() { return *m_wndSplitter; }
    QLabel &recordPane() { return *m_recordPane; }

    // The last rectangle in the normal state and the state to remember
    // (1 maximised, 2 minimised, 0 otherwise).
    QRect normalRect() const { return m_normalRect; }
    // The placement read at start-up, before the window is first shown.
    void rememberNormalRect(const QRect &rect) { m_normalRect = rect; }
    int placementState() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The shut-down: false keeps the program running.
    bool OnClose();
    // At close: a changed card that cannot be saved where the file is now.
    bool cardCannotBeSaved() const;
    // Asks whether to end without that card: true when the user chose to,
    // and the card's changes are dropped.
    bool endWithoutTheCard();
    // The window's last words: placement and settings into the INI file.
    void OnDestroy();
    void onTreeSelect();
    void runDialogCommand(const std::function<void()> &command);
    void recordNormalRect();

    CHrbApp &m_app;
    CHrbMenuBar *m_wndMenuBar;
    QSplitter *m_wndSplitter;
    CHrbGenreListView *m_genreList;
    CHrbRightFrame *m_rightFrame;
    QLabel *m_recordPane;
    QRect m_normalRect;
    bool m_bSuppressMemoError = false;
    bool m_bDateError = false;
    bool m_destroyed = false;
};
