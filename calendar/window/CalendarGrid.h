#pragma once

#include "platform/datetime/DateTime.h"
#include "platform/grid/FlexGrid.h"

#include <QRect>

enum enumCalendarType { CALENDAR_DAY = 0, CALENDAR_WEEK = 1, CALENDAR_MONTH = 2 };
// Numbered as hrb::DateTime::dayOfWeek numbers them.
enum enumDayOfWeek { SUNDAY = 1, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY };

// The calendar's grid: lays itself out for a day (1 x 1), a week (7 rows,
// labels in a fixed column) or a month (weekday titles in a fixed row, six
// weeks), labels the cells with dates, keeps the period shown and converts
// between dates and cells. Dates stay between 1 January 100 and 31 December
// 9999. The cell data (CellData) points at the window's cell objects; the
// grid never deletes them.
class CCalendarGrid : public CVSFlexGrid
{
    Q_OBJECT

public:
    explicit CCalendarGrid(QWidget *parent = nullptr);
    ~CCalendarGrid() override;

    int SetType(enumCalendarType type);
    enumCalendarType GetType() const { return m_type; }
    int SetTypeAndDate(enumCalendarType type, const hrb::DateTime &date);
    int SetDate(int year, int month, int day);
    int SetDateToday();
    int AddDate(int years, int months, int days);

    static int CalcDate(
        const hrb::DateTime &date, int years, int months, int days, int &year, int &month, int &day);
    int CalcFirstDate(const hrb::DateTime &date, hrb::DateTime &first) const;
    int CalcEndDate(const hrb::DateTime &first, hrb::DateTime &end) const;
    int ReCalcFirstDateAndEndDate();
    hrb::DateTime GetFirstDate() const { return m_firstDate; }
    hrb::DateTime GetEndDate() const { return m_endDate; }
    hrb::DateTime GetCurrentDate() const { return m_currentDate; }
    static int IncDay(hrb::DateTime &date);
    static int GetDaySpan(const hrb::DateTime &a, const hrb::DateTime &b);

    // 0 when the date lies outside the period shown.
    int GetCellPosOfDate(const hrb::DateTime &date, int &row, int &col) const;
    static int GetDaysOfMonth(int year, int month);
    static bool IsLeapYear(int year);
    int GetDaysFromFirstWeek(int weekday) const;
    int GetColofWeek(int weekday) const { return GetDaysFromFirstWeek(weekday); }
    int GetYear() const { return m_currentDate.year(); }
    int GetMonth() const { return m_currentDate.month(); }
    int GetDay() const { return m_currentDate.day(); }

    int SetAllCell(int setting, const QVariant &value);
    int InCell(int row, int col) const;
    int isFixedCell(int row, int col) const;
    // The cell's rectangle in viewport pixels (the coordinates of the mouse
    // and drawing signals).
    QRect GetCellRect(int row, int col) const;

    int EqualizeAllColWidthRowHeight();
    int EqualizeColWidth(int first, int last);
    int EqualizeRowHeight(int first, int last);
    static int NumberOf(int a, int b) { return std::abs(a - b) + 1; }
    int InitPartOfCellAttributes();
    int InitializeOnShow();
    int AddItem(const QString &text);
    void BeginUpdate() { setRedraw(0); }
    void EndUpdate() { setRedraw(2); }
    int UpdateAppearance();

    static QString WeekdayKanji(int weekday);

private:
    int clientWidthPx() const;
    int clientHeightPx() const;

    int m_firstDayOfWeek = SUNDAY;
    hrb::DateTime m_firstDate;
    hrb::DateTime m_endDate;
    hrb::DateTime m_currentDate;
    enumCalendarType m_type = CALENDAR_MONTH;
};
