#pragma once

// A genre whose one dated field is a recurring term (a validity, a renewal)
// that may start from an earlier date of the record (the acquisition or
// admission): the list shows the term, or its start when it recurs, and the
// calendar counts the recurrences from that start.

#include "datectrl/HrbCalCtrlUtil.h"
#include "genre/framework/dates/TextRoutines.h"
#include "genre/framework/engine/CalendarText.h"
#include "genre/framework/engine/GenreEngine.h"
#include "genre/framework/engine/NumberText.h"
#include "genre/framework/list/ListGrid.h"
#include "genre/framework/rows/RowTables.h"

#include <algorithm>
#include <span>
#include <tuple>

// Where the fields of the recurring term lie in a record (field k of the
// main table), and the list column that shows it (its notify setting, in
// the next column, is the list's own notify-and-interval column).
struct HrbRecurringTerm
{
    int startDivision; // display choice of the start date
    int startDate; // the start the recurrence counts from; -1: the term's own date
    int division; // display choice of the term's own date
    int date; // the term's own date; empty when none is set
    int intervalBase;
    int interval;
    int notify;
    int dateColumn; // list column of the term
    bool noneWhenEmpty; // a term without its own date is listed as "なし"
};

// The row of the date a term starts from (an admission, an acquisition), on
// a line of its own: a pasted date that cannot be read leaves the card's
// date as it was.
constexpr HrbCardRow HrbTermStartRow(int label, const char *caption, int control, int field, int division,
    const char *name, const char *divisionName)
{
    return HrbCardRow::Date(label, caption, control, field, division)
        .Fields(name, divisionName)
        .Reads({HrbDateRule::Unreadable::PastedKeepsAll, true})
        .Line(400);
}

// The term of a genre described by its rows: its recurring row, starting
// from the date row of startControl (0: from the term's own date), listed
// where the rows' list columns put it.
inline HrbRecurringTerm HrbRowRecurringTerm(
    std::span<const HrbCardRow> rows, int startControl, bool noneWhenEmpty)
{
    using Kind = HrbCardRow::Kind;
    HrbRecurringTerm term {-1, -1, 0, 0, 0, 0, 0, 0, noneWhenEmpty};
    for (const HrbCardRow &row : rows) {
        if (startControl && row.control == startControl)
            std::tie(term.startDivision, term.startDate) = std::tuple(row.field2, row.field);
        if (row.kind != Kind::Recurring)
            continue;
        const int first = row.field;
        std::tie(term.division, term.date, term.intervalBase, term.interval, term.notify)
            = std::tuple(first, first + 1, first + 2, first + 3, first + 4);
    }
    const QList<HrbListColumn> columns = HrbRowListColumns(rows);
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].field == term.division && term.dateColumn == 0)
            term.dateColumn = c + 1; // the list's first column is its row number
    }
    return term;
}

// The print row of the term's notify, printed as "通知" alone rather than
// behind the term's caption.
inline HrbPrintCtrlRow HrbTermNotifyPrint(std::span<const HrbCardRow> rows)
{
    const auto term = std::find_if(
        rows.begin(), rows.end(), [](const HrbCardRow &r) { return r.kind == HrbCardRow::Kind::Recurring; });
    const int column = term->field + 1;
    return {"通知", 1, column + 4, 0, 0, 0, column + 3, column + 2};
}

// The tables from the rows of a genre with a recurring term, its notify
// printed as HrbTermNotifyPrint says and the control codes as the genre has
// always stored them.
inline void HrbSetTermRowTables(
    HrbGenreSpec &spec, HrbRowTables &kept, std::span<const HrbCardRow> rows, const char *ctrlCodes)
{
    HrbSetRowTables(spec, kept, rows, {.print = {HrbTermNotifyPrint(rows)}});
    spec.tables.ctrlCodes = HrbCtrlCodes(ctrlCodes);
}

// The calendar's queries of a genre described by its rows over its table,
// their columns the term's date, the record's name (its first row's field),
// the date of the row of startControl and the term's interval base, interval
// and notify flag (as AddCalendarItems below reads them): every term (with
// datedOnly those with a date of their own), those that notify, and one
// record's notify flag; where is the keyword as the genre has always
// written it in the second.
inline QStringList HrbTermCalendarQueries(
    const char *table, std::span<const HrbCardRow> rows, int startControl, bool datedOnly, const char *where)
{
    // The database keeps some names with a trailing blank; the queries name
    // them without.
    const auto name = [](const char *field) { return QString::fromLatin1(field).trimmed(); };
    const auto day = [&name](const char *field) {
        return QStringLiteral("Format(%1, \"yyyy/mm/dd\")").arg(name(field));
    };
    const auto row = [&rows](auto matches) { return *std::find_if(rows.begin(), rows.end(), matches); };
    const HrbCardRow term = row([](const HrbCardRow &r) { return r.kind == HrbCardRow::Kind::Recurring; });
    const HrbCardRow start = row([startControl](const HrbCardRow &r) { return r.control == startControl; });
    const QString columns = QStringList({day(term.names[1]), name(rows.front().names[0]), day(start.names[0]),
                                            day(term.names[2]), name(term.names[3]), name(term.names[4])})
                                .join(QStringLiteral(", "));
    const QString select = HrbSortedSelect(table, columns);
    const QString dated = QStringLiteral(" WHERE (((%1.%2) Is Not Null))")
                              .arg(QString::fromLatin1(table), name(term.names[1]));
    return {
        datedOnly ? select + dated : select,
        select + QStringLiteral(" %1 %2 <> 0").arg(QString::fromLatin1(where), name(term.names[4])),
        HrbNotifyFlagQuery(table, term.names[4]),
    };
}

class CHrbRecurringGenreEngine : public CHrbGenreEngine
{
public:
    CHrbRecurringGenreEngine(const HrbGenreSpec &spec, const HrbRecurringTerm &term)
        : CHrbGenreEngine(spec)
        , m_term(term)
    { }

    // The term in the list: its start when it recurs, else its own date (or
    // "なし" when it has none).
    QString TermText(const QStringList &row) const
    {
        const bool recurs = m_term.startDate >= 0 && HrbAtoi(row.value(m_term.interval)) != 0;
        const int division = recurs ? m_term.startDivision : m_term.division;
        QString text = row.value(recurs ? m_term.startDate : m_term.date);
        if (!recurs && text.isEmpty() && m_term.noneWhenEmpty)
            return QStringLiteral("なし");
        const hrb::DateTime date = HrbParseDateText(text);
        if (!date.isValid())
            return QString(); // no date held: an empty cell, not today
        return m_util.FromEra(HrbAtoi(row.value(division)), date);
    }

protected:
    // The query rows are: DataID, the term's date, the comment's name, (the
    // start date,) the interval base date, the interval, the notify flag.
    // A recurring term counts from the start date (or from its own date
    // when it has none); a date the record does not hold (or that cannot be
    // read) gives no item.
    void AddCalendarItems(CalendarItemList *items, int dateNo, int k, const QStringList &row, bool /*period*/,
        const hrb::DateTime &from, const hrb::DateTime &to) const override
    {
        if (row.size() < 5)
            return;
        const int size = int(row.size());
        const int interval = HrbAtoi(row[size - 2]);
        QString baseText = interval == 0 || m_term.startDate < 0 ? row[1] : row[size - 4];
        const hrb::DateTime base = HrbParseDateText(baseText);
        QString intervalText = row[size - 3];
        const hrb::DateTime intervalBase = HrbParseDateText(intervalText);
        if (!base.isValid() || (interval != 0 && !intervalBase.isValid()))
            return;
        AddRecurrences(items, dateNo, k, row, base, interval, intervalBase, from, to);
    }

    // A recurring term is read by the months of its start date.
    QString CalendarQuery(
        const QString &text, bool period, const hrb::DateTime &from, const hrb::DateTime &to) const override
    {
        if (period || m_term.startDate < 0)
            return CHrbGenreEngine::CalendarQuery(text, period, from, to);
        return NarrowToPeriod(text, from, to, 4);
    }

    void FillListRow(CHrbListGrid *grid, int r, const QStringList &row) override
    {
        if (row.isEmpty())
            return;
        grid->setTextMatrix(r, m_term.dateColumn, TermText(row));
    }

private:
    HrbRecurringTerm m_term;
    CHrbCalCtrlUtil m_util;
};
