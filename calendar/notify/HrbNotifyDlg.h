#pragma once

#include "calendar/notify/NotifyGrid.h"
#include "calendar/notify/NotifySettings.h"
#include "host/GenreModuleAbi.h"
#include "platform/datetime/DateTime.h"

#include <QDialog>

class QPainter;
class QPushButton;
class QStatusBar;

// The start-up notification "通知": every dated item whose notify flag is
// set and which falls between today and the horizon of the settings, one
// row each with a "再通知" check box. Confirming with "確認" switches the
// flag off for every row whose box was cleared; "ｷｬﾝｾﾙ" changes nothing.
class CHrbNotifyDlg : public QDialog
{
    Q_OBJECT

public:
    CHrbNotifyDlg(QWidget *parent, const HrbNotifySettings &settings);
    ~CHrbNotifyDlg() override;

    // Collects the due items and, when there is one, shows the dialog
    // modally.
    void Check();
    // Collects the due items into the list; the number of rows.
    int CollectItems();
    static hrb::DateTime GetPostTime(const hrb::DateTime &date, unsigned long kind, unsigned long amount);
    static QString ReplaceLFCR2Spc(QString text);

    void OnOk();
    void OnRenotify();

    CNotifyGrid *Grid() const { return m_grid; }
    QStatusBar *StatusBar() const { return m_statusBar; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    const CalendarItemList &Items() const { return m_arrItems; }

private:
    void releaseItems();
    void fillGrid();
    void drawCell(QPainter *painter, int row, int col, const QRect &rect);

    CNotifyGrid *m_grid = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    CalendarItemList m_arrItems;
    HrbNotifySettings m_settings;
};
