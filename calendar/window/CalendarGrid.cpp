/*
 * Lays out the calendar grid as one day, as a week of seven rows beside a label column, or as a
 * month of a weekday header row over six week rows, and keeps the current date together with the
 * first and last dates on view. SetType builds the rows, columns and colours of a view; SetDate,
 * AddDate and SetTypeAndDate move the current date. Each of them then recomputes the first and
 * last dates through CalcFirstDate and CalcEndDate and relabels the cells through
 * UpdateAppearance, which ends by sizing columns and rows to the client area. Dates stay within
 * 100-01-01 and 9999-12-31, since fromQDate and CalcDate clamp to those ends.
 */
#include "calendar/window/CalendarGrid.h"

#include "calendar/holiday/Holiday.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

const hrb::DateTime kFirstDay(100, 1, 1);
const hrb::DateTime kLastDay(9999, 12, 31);

const QColor kTitleBack(0, 64, 128);
const QColor kTitleFore(255, 255, 255);
const QColor kSaturday(0, 156, 255);
const QColor kSunday(255, 0, 0);

// An invalid date or one before 100-01-01 becomes the first day, one after 9999-12-31 the last;
// day arithmetic goes through here, so stepping past an end stops at that end.
hrb::DateTime fromQDate(const QDate &date)
{
    if (!date.isValid() || date < kFirstDay.date())
        return kFirstDay;
    if (date > kLastDay.date())
        return kLastDay;
    return hrb::DateTime(date);
}

hrb::DateTime today()
{
    return hrb::DateTime(hrb::Clock::today());
}

} // namespace

CCalendarGrid::CCalendarGrid(QWidget *parent)
    : CVSFlexGrid(parent)
    , m_currentDate(today())
{
    ReCalcFirstDateAndEndDate();
}

CCalendarGrid::~CCalendarGrid() = default;

QString CCalendarGrid::WeekdayKanji(int weekday)
{
    static const char16_t kanji[] = u"日月火水木金土";
    // Weekday 1 takes the first character and 7 the last; anything outside 1..7 gives an empty
    // string.
    return weekday >= 1 && weekday <= 7 ? QString(QChar(kanji[weekday - 1])) : QString();
}

int CCalendarGrid::SetType(enumCalendarType type)
{
    m_type = type;
    BeginUpdate();
    clear(0, 0);
    switch (type) {
    case CALENDAR_DAY:
        // Fixed rows and columns are zeroed before the row and column counts change, and the
        // week's fixed column or the month's fixed row is set only once the new size exists.
        setFixedRows(0);
        setFixedCols(0);
        setRows(1);
        setCols(1);
        InitPartOfCellAttributes();
        setScrollBars(2);
        break;
    case CALENDAR_WEEK:
        setFixedRows(0);
        setFixedCols(0);
        setRows(7);
        setCols(2);
        setFixedCols(1);
        InitPartOfCellAttributes();
        // In the week view the label column of all seven rows gets the title colours, then the
        // Saturday and Sunday rows, found through GetColofWeek, get their own text colour.
        setCell(CellAlignment, 0, 0, 6, 0, AlignRightCenter);
        setCell(CellForeColor, 0, 0, 6, 0, kTitleFore);
        setCell(CellBackColor, 0, 0, 6, 0, kTitleBack);
        setCell(CellForeColor, GetColofWeek(SATURDAY), 0, GetColofWeek(SATURDAY), 0, kSaturday);
        setCell(CellForeColor, GetColofWeek(SUNDAY), 0, GetColofWeek(SUNDAY), 0, kSunday);
        setScrollBars(0);
        break;
    case CALENDAR_MONTH:
        setFixedRows(0);
        setFixedCols(0);
        setRows(7);
        setCols(7);
        setFixedRows(1);
        InitPartOfCellAttributes();
        setCell(CellAlignment, 0, 0, 0, 6, AlignCenterCenter);
        setCell(CellForeColor, 0, 0, 0, 6, kTitleFore);
        setCell(CellBackColor, 0, 0, 0, 6, kTitleBack);
        // The weekend columns are recoloured over all seven rows, the header included, after the
        // header's white text, so they override it in those two columns.
        setCell(CellForeColor, 0, GetColofWeek(SATURDAY), 6, GetColofWeek(SATURDAY), kSaturday);
        setCell(CellForeColor, 0, GetColofWeek(SUNDAY), 6, GetColofWeek(SUNDAY), kSunday);
        setScrollBars(0);
        break;
    }
    ReCalcFirstDateAndEndDate();
    UpdateAppearance();
    return 1;
}

int CCalendarGrid::SetTypeAndDate(enumCalendarType type, const hrb::DateTime &date)
{
    // Only the date is kept, dropping any time of day; an invalid date falls back to today.
    m_currentDate = date.isValid() ? hrb::DateTime(date.date()) : today();
    return SetType(type);
}

int CCalendarGrid::SetDate(int year, int month, int day)
{
    hrb::DateTime date;
    if (date.setDate(year, month, day))
        m_currentDate = date;
    else
        m_currentDate = year >= 100 ? kLastDay : kFirstDay;
    ReCalcFirstDateAndEndDate();
    UpdateAppearance();
    return 1;
}

int CCalendarGrid::SetDateToday()
{
    const hrb::DateTime now = today();
    return SetDate(now.year(), now.month(), now.day());
}

int CCalendarGrid::AddDate(int years, int months, int days)
{
    int year = 0, month = 0, day = 0;
    // The target date is worked out first and then applied through SetDate, which also recomputes
    // the range and relabels the cells.
    CalcDate(m_currentDate, years, months, days, year, month, day);
    return SetDate(year, month, day);
}

int CCalendarGrid::CalcDate(
    const hrb::DateTime &date, int years, int months, int days, int &year, int &month, int &day)
{
    // The year is clamped first, then a month outside 1..12 borrows from or carries into the year
    // once: 2026-11 plus 3 months gives month 14, hence 2027-02. At year 100 January is the floor
    // and at 9999 December the ceiling.
    year = std::clamp(date.year() + years, 100, 9999);
    month = date.month() + months;
    if (month < 1) {
        if (year < 101) {
            month = 1;
        } else {
            month += 12;
            --year;
        }
    } else if (month > 12) {
        if (year > 9998) {
            month = 12;
        } else {
            month -= 12;
            ++year;
        }
    }
    // The day is clamped to the new month's length, so 31 January plus one month gives 28 February
    // in 2026.
    day = std::min(date.day(), GetDaysOfMonth(year, month));
    // Moves that would pass the first or last day return that day at once: 9999-12-25 plus 6 days
    // has 31 > 30 and gives 12-31.
    if (days < 0 && year == 100 && month == 1 && day + days <= 1) {
        day = 1;
        return 1;
    }
    if (days > 0 && year == 9999 && month == 12 && day + days > 30) {
        day = 31;
        return 1;
    }
    if (days != 0) {
        // Any other day offset is applied to the date and clamped back into range by fromQDate.
        const hrb::DateTime moved = fromQDate(QDate(year, month, day).addDays(days));
        year = moved.year();
        month = moved.month();
        day = moved.day();
    }
    return 1;
}

int CCalendarGrid::CalcFirstDate(const hrb::DateTime &date, hrb::DateTime &first) const
{
    switch (m_type) {
    case CALENDAR_DAY:
        first = date;
        break;
    case CALENDAR_WEEK:
        // A week starts on the configured first weekday, so the date steps back by its offset from
        // that weekday.
        first = fromQDate(date.date().addDays(-GetDaysFromFirstWeek(date.dayOfWeek())));
        break;
    case CALENDAR_MONTH:
        first = hrb::DateTime(date.year(), date.month(), 1);
        break;
    }
    return 1;
}

int CCalendarGrid::CalcEndDate(const hrb::DateTime &first, hrb::DateTime &end) const
{
    switch (m_type) {
    case CALENDAR_DAY:
        end = first;
        break;
    case CALENDAR_WEEK:
        end = fromQDate(first.date().addDays(7 - first.dayOfWeek()));
        break;
    case CALENDAR_MONTH:
        // A month ends on its last day as reported by the holiday rules.
        end = hrb::DateTime(first.year(), first.month(), GetDaysOfMonth(first.year(), first.month()));
        break;
    }
    return 1;
}

int CCalendarGrid::ReCalcFirstDateAndEndDate()
{
    CalcFirstDate(m_currentDate, m_firstDate);
    CalcEndDate(m_firstDate, m_endDate);
    return 1;
}

int CCalendarGrid::IncDay(hrb::DateTime &date)
{
    date = fromQDate(date.date().addDays(1));
    return 1;
}

int CCalendarGrid::GetDaySpan(const hrb::DateTime &a, const hrb::DateTime &b)
{
    // The result is a minus b in days: a = 5-13 and b = 5-10 give 3.
    return int(b.date().daysTo(a.date()));
}

int CCalendarGrid::GetCellPosOfDate(const hrb::DateTime &date, int &row, int &col) const
{
    const QDate day = date.date();
    // A date outside the view returns 0 and leaves row and col as they were.
    if (day < m_firstDate.date() || day > m_endDate.date())
        return 0;
    const int span = int(m_firstDate.date().daysTo(day));
    switch (m_type) {
    case CALENDAR_DAY:
        row = 0;
        col = 0;
        break;
    case CALENDAR_WEEK:
        // The week view gives each day one row, counted from the first date.
        row = span;
        col = 1;
        break;
    case CALENDAR_MONTH:
        // In the month view row 1 is the first week row; the column is the first day's offset plus
        // span % 7, wrapping into the next row. With the 1st at offset 5 and a span of 3, column 8
        // becomes column 1 of row 2.
        row = 1 + span / 7;
        col = GetDaysFromFirstWeek(m_firstDate.dayOfWeek()) + span % 7;
        if (col > 6) {
            col -= 7;
            ++row;
        }
        break;
    }
    return 1;
}

// The calendar's months are those of the holiday rules.
bool CCalendarGrid::IsLeapYear(int year)
{
    return CHolidayInfo::IsLeapYear(year);
}

int CCalendarGrid::GetDaysOfMonth(int year, int month)
{
    return CHolidayInfo::GetDaysOfMonth(year, month);
}

int CCalendarGrid::GetDaysFromFirstWeek(int weekday) const
{
    // The offset from the configured first weekday, always 0..6 for weekdays 1..7: with the first
    // weekday 2, weekday 1 gives -1 and so 6.
    const int days = weekday - m_firstDayOfWeek;
    return days < 0 ? days + 7 : days;
}

int CCalendarGrid::SetAllCell(int setting, const QVariant &value)
{
    // A grid with no rows or columns is left alone, since there is no range to set.
    if (rows() > 0 && cols() > 0)
        setCell(setting, 0, 0, rows() - 1, cols() - 1, value);
    return 1;
}

int CCalendarGrid::InCell(int row, int col) const
{
    return row >= 0 && row < rows() && col >= 0 && col < cols() ? 1 : 0;
}

int CCalendarGrid::isFixedCell(int row, int col) const
{
    return row >= 0 && row < fixedRows() && col >= 0 && col < fixedCols() ? 1 : 0;
}

QRect CCalendarGrid::GetCellRect(int row, int col) const
{
    // row and col count the fixed cells, while model indexes leave them out; fixed and
    // out-of-range cells give an empty rect.
    if (row < fixedRows() || col < fixedCols() || !InCell(row, col))
        return {};
    return visualRect(model()->index(row - fixedRows(), col - fixedCols()));
}

int CCalendarGrid::clientWidthPx() const
{
    return std::max(0, width() - 2 * frameWidth());
}

int CCalendarGrid::clientHeightPx() const
{
    return std::max(0, height() - 2 * frameWidth());
}

int CCalendarGrid::EqualizeColWidth(int first, int last)
{
    if (!InCell(0, first) || !InCell(0, last))
        return 0;
    BeginUpdate();
    const int count = NumberOf(first, last);
    // The client width is split evenly and the remainder goes to the last column: over seven
    // columns, 703 px give 100 px each and 103 px to the last, each converted to twips.
    const int width = clientWidthPx() / count;
    const int rest = clientWidthPx() % count;
    for (int c = std::min(first, last); c <= std::max(first, last); ++c)
        setColWidth(c, (width + (c == std::max(first, last) ? rest : 0)) * twipsPerPixelX());
    EndUpdate();
    return 1;
}

int CCalendarGrid::EqualizeRowHeight(int first, int last)
{
    if (!InCell(first, 0) || !InCell(last, 0))
        return 0;
    BeginUpdate();
    const int lo = std::min(first, last);
    const int hi = std::max(first, last);
    // Rows outside the range keep their heights, whose pixels are subtracted first; the rest is
    // shared with a floor of 20 px, and the remainder is added only when that floor was not
    // needed.
    int left = clientHeightPx();
    for (int r = 0; r < rows(); ++r) {
        if (r < lo || r > hi)
            left -= rowHeight(r) / twipsPerPixelY();
    }
    const int count = NumberOf(lo, hi);
    const int height = std::max(20, left / count);
    const int rest = left / count >= 20 ? left % count : 0;
    for (int r = lo; r <= hi; ++r)
        setRowHeight(r, (height + (r == hi ? rest : 0)) * twipsPerPixelY());
    EndUpdate();
    return 1;
}

int CCalendarGrid::EqualizeAllColWidthRowHeight()
{
    if (m_type == CALENDAR_MONTH) {
        EqualizeColWidth(0, cols() - 1);
    } else {
        BeginUpdate();
        if (m_type == CALENDAR_WEEK) {
            autoSize(0, 0);
            // The label column keeps its contents' width; the day column
            // takes the rest of the window.
            setColWidth(1, std::max(20, clientWidthPx() - colWidth(0) / twipsPerPixelX()) * twipsPerPixelX());
        } else {
            // The single column of the day view fills the width, less the vertical scroll bar
            // while that is showing.
            setColWidth(0,
                std::max(20,
                    clientWidthPx() - (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0))
                    * twipsPerPixelX());
        }
        EndUpdate();
    }
    // The day view's one row keeps its height.
    if (m_type != CALENDAR_DAY)
        EqualizeRowHeight(0, rows() - 1);
    return 1;
}

int CCalendarGrid::InitPartOfCellAttributes()
{
    SetAllCell(CellAlignment, AlignLeftTop);
    SetAllCell(CellBackColor, QColor(255, 255, 255));
    SetAllCell(CellForeColor, QColor(1, 1, 1));
    return 1;
}

int CCalendarGrid::InitializeOnShow()
{
    setAllowSelection(false);
    setAutoSizeMouse(false);
    setPicturesOver(1);
    setEllipsis(2);
    setExtendLastCol(true);
    // Only the day view gets scroll bars, as in SetType.
    setScrollBars(m_type == CALENDAR_DAY ? 2 : 0);
    setOwnerDraw(1);
    setAllowUserResizing(0);
    setHighLight(2);
    setBackColorSel(QColor(230, 230, 230));
    return 1;
}

int CCalendarGrid::AddItem(const QString &text)
{
    addItem(text);
    return 1;
}

int CCalendarGrid::UpdateAppearance()
{
    BeginUpdate();
    // Only the texts go: the cells keep what their data points at.
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < cols(); ++c) {
            if (!textMatrix(r, c).isEmpty())
                setTextMatrix(r, c, QString());
        }
    }
    // Attributes are reset before each view's colours are applied again, so nothing from an
    // earlier view carries over.
    InitPartOfCellAttributes();
    switch (m_type) {
    case CALENDAR_DAY:
        break;
    case CALENDAR_WEEK: {
        setCell(CellAlignment, 0, 0, rows() - 1, 0, AlignRightCenter);
        setCell(CellForeColor, 0, 0, rows() - 1, 0, kTitleFore);
        setCell(CellBackColor, 0, 0, rows() - 1, 0, kTitleBack);
        setCell(CellForeColor, GetColofWeek(SATURDAY), 0, GetColofWeek(SATURDAY), 0, kSaturday);
        setCell(CellForeColor, GetColofWeek(SUNDAY), 0, GetColofWeek(SUNDAY), 0, kSunday);
        hrb::DateTime date = m_firstDate;
        for (;;) {
            const int row = GetDaysFromFirstWeek(date.dayOfWeek());
            // Labels read month/day(weekday), with month and day padded to width 2; each goes into
            // the row of its weekday's offset.
            setTextMatrix(row, 0,
                QStringLiteral("%1/%2(%3)")
                    .arg(date.month(), 2)
                    .arg(date.day(), 2)
                    .arg(WeekdayKanji(date.dayOfWeek())));
            // The end test comes before IncDay, so the last day gets its label and the loop also
            // ends at 9999-12-31, where IncDay cannot move further.
            if (date.date() >= m_endDate.date())
                break;
            IncDay(date);
        }
        break;
    }
    case CALENDAR_MONTH: {
        setCell(CellAlignment, 0, 0, 0, 6, AlignCenterCenter);
        setCell(CellForeColor, 0, 0, 0, 6, kTitleFore);
        setCell(CellBackColor, 0, 0, 0, 6, kTitleBack);
        setCell(CellForeColor, 0, GetColofWeek(SATURDAY), 6, GetColofWeek(SATURDAY), kSaturday);
        setCell(CellForeColor, 0, GetColofWeek(SUNDAY), 6, GetColofWeek(SUNDAY), kSunday);
        for (int c = 0; c < 7; ++c)
            setTextMatrix(0, c, WeekdayKanji((m_firstDayOfWeek - 1 + c) % 7 + 1));
        int row = 0, col = 0;
        // Day numbers start at the cell of the 1st and wrap to the next row after column 6.
        GetCellPosOfDate(m_firstDate, row, col);
        const int days = GetDaysOfMonth(m_firstDate.year(), m_firstDate.month());
        for (int d = 1; d <= days; ++d) {
            setTextMatrix(row, col, QString::number(d));
            if (++col > 6) {
                col = 0;
                ++row;
            }
        }
        break;
    }
    }
    // Sizing comes after the labels are written, because the week view sizes its label column to
    // their contents.
    EqualizeAllColWidthRowHeight();
    EndUpdate();
    return 1;
}
