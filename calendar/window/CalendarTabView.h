#pragma once

#include <QWidget>

class CColorTabCtrl;
class CHrbCalendarDlg;

// The calendar frame's client: the tabs "日", "週" and "月" (the view
// types, in that order) over the calendar page.
class CCalendarTabView : public QWidget
{
    Q_OBJECT

public:
    // iniPath empty: the program folder's settings file.
    explicit CCalendarTabView(const QString &iniPath = QString(), QWidget *parent = nullptr);
    ~CCalendarTabView() override;

    CHrbCalendarDlg *Dialog() const { return m_dialog; }
    CColorTabCtrl *TabCtrl() const { return m_tab; }
    void UpdateAppearance();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CColorTabCtrl *m_tab = nullptr;
    CHrbCalendarDlg *m_dialog = nullptr;
};
