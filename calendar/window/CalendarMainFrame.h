#pragma once

#include "platform/winmsg/Messages.h"

#include <QWidget>

class CCalendarTabView;
class CHrbCalendarDlg;

// The calendar window: a top-level window of its own that the main frame
// opens (with the main frame as parent, so it goes with it) and closes. It
// deletes itself when the user closes it and then tells the main window
// with HRB2_PCALWND_CLEAR; hold it in a QPointer.
//
// The main frame forwards HRB2_UPDATE_CALENDAR_NOTIFY to UpdateAppearance()
// and HRB2_CALWND_ENABLE to OnCalWndEnable(lParam).
class CCalendarMainFrame : public QWidget
{
    Q_OBJECT

public:
    // iniPath empty: holidays from the program folder's settings file.
    explicit CCalendarMainFrame(const QString &iniPath = QString(), QWidget *parent = nullptr);
    ~CCalendarMainFrame() override;

    // Fetches the items again and redraws.
    void UpdateAppearance();
    // 0 disables the window (a modal box is up), anything else enables it.
    void OnCalWndEnable(hrb::LParam lParam);
    // 1 from creation until the window is closed.
    int IsWindow() const { return m_exists; }

    CCalendarTabView *TabView() const { return m_tabView; }
    CHrbCalendarDlg *Dialog() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CCalendarTabView *m_tabView = nullptr;
    int m_exists = 0;
};
