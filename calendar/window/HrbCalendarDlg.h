#pragma once

#include "calendar/holiday/Holiday.h"
#include "calendar/window/CalendarCellInfo.h"
#include "calendar/window/CalendarGrid.h"

#include <QIcon>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <vector>

class CHrbCalNormCal;
class QPainter;
class QPushButton;
class QToolButton;

// The calendar page: the previous / today / next buttons, a date field with
// "移動", and the grid with the holidays and the dated items of every genre
// for the period shown. Items are fetched from the module agent at every
// navigation and refresh and belong to the cell objects of this page until
// the next release.
class CHrbCalendarDlg : public QWidget
{
    Q_OBJECT

public:
    // Holidays from <program folder>/Hrb.ini.
    explicit CHrbCalendarDlg(QWidget *parent = nullptr);
    CHrbCalendarDlg(const QString &iniPath, QWidget *parent);
    ~CHrbCalendarDlg() override;

    // Navigation.
    void OnPrevButton();
    void OnNextButton();
    void OnTodayButton();
    void OnButtonChange();
    int AddCalendarDate(int years, int months, int days);
    int SetCalendarDate(int year, int month, int day);
    int SetCalendarDateToday();
    int SetCalendarType(enumCalendarType type);
    int SetCalendarTypeAndDate(enumCalendarType type, const hrb::DateTime &date);

    // Filling.
    int UpdateAppearance();
    int UpdateStaticText();
    int CreateCalendarObjectsAndInvalidate();
    int SetAllEventDataToCalendar();
    int FetchAndAddEventDataToCalendar(const hrb::DateTime &date);
    int AddHolidayEventDataToCalendar(const hrb::DateTime &date, const QString &name);
    int RegisterGenreToCalendar(hrb::DateTime &first, hrb::DateTime &end);
    int AddCalendarDataInfo(const hrb::DateTime &date, CCalendarDataInfo *item);
    int AddCalendarDataInfo(int row, int col, CCalendarDataInfo *item);
    CCalendarCellInfo *GetCalendarCellInfo(const hrb::DateTime &date) const;
    CCalendarCellInfo *GetCalendarCellInfo(int row, int col) const;
    int ReleaseAllCellObjects();

    // Mouse (viewport pixels of the grid).
    void UpdateMessageForMouseCursorPos(int x, int y, int row, int col);
    int AccessCalendarDataInfoForMouseCursorPos(int x, int y, int row, int col);
    static QString ReplaceLFCR2Spc(QString text);

    // Shows the item's genre and record in the main window.
    int ChangeGenreAndRecordOfMainDisplay(const CCalendarDataInfo *item);
    int ChangeGenreAndRecordOfMainDisplay(int genre, int record);

    // The date field's check, with its message.
    bool ChkDate();

    CCalendarGrid *Grid() const { return m_grid; }
    CHrbCalNormCal *DateField() const { return m_dateField; }
    QToolButton *PrevButton() const { return m_prev; }
    QToolButton *TodayButton() const { return m_today; }
    QToolButton *NextButton() const { return m_next; }
    QPushButton *MoveButton() const { return m_move; }
    // The text the grid's tool tip shows now.
    QString ToolTipText() const { return m_tipText; }
    const CHoliday &Holidays() const { return m_holiday; }

Q_SIGNALS:
    // The view changed from inside (a cut-off cell opened as a day).
    void calendarTypeChanged(int type);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void drawCell(QPainter *painter, int row, int col, const QRect &rect);
    void placeControls();

    CHoliday m_holiday;
    CCalendarGrid *m_grid = nullptr;
    QToolButton *m_prev = nullptr;
    QToolButton *m_today = nullptr;
    QToolButton *m_next = nullptr;
    QPushButton *m_move = nullptr;
    CHrbCalNormCal *m_dateField = nullptr;
    QIcon m_holidayIcon;
    QString m_tipText;
    QPoint m_mousePos;
    std::vector<std::unique_ptr<CCalendarCellInfo>> m_cells;
};
