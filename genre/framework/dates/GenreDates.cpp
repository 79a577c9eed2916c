/*
 * The static date routines of CHrbGenreModuleDates, which do two jobs. They expand a date that
 * occurs once, monthly, every N months or yearly into its days inside a period, pulling a day past
 * a month's end back to that month's last day. They also rewrite calendar SQL:
 * ReplaceDateParameter turns bracketed names into date literals, and NarrowToPeriod appends a
 * WHERE condition to a plain select. For that condition it uses shapeOf to split the select list,
 * storedField to read the field inside each Format(...), and RecursInto for the months a recurring
 * record can meet. PeriodFields lists the fields queries filter by period. No state is kept
 * between calls.
 */
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/dates/TextRoutines.h"

#include <QRegularExpression>

namespace {

// Drops the time so comparisons with the period's bounds go by day; an invalid value passes
// through for the caller's check.
hrb::DateTime dayOnly(const hrb::DateTime &value)
{
    if (!value.isValid())
        return value;
    return hrb::DateTime(value.year(), value.month(), value.day());
}

// A day past the month's end becomes its last day: (2004, 2, 31) gives 2004/02/29, and (2003, 2,
// 31) gives 2003/02/28.
hrb::DateTime clampedDate(int year, int month, int day)
{
    return hrb::DateTime(year, month, qMin(day, CHrbGenreModuleDates::GetLastDayOfMonth(year, month)));
}

} // namespace

int CHrbGenreModuleDates::GetLastDayOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    // An impossible year or month, such as month 13, gives 0 rather than a day count.
    return first.isValid() ? first.daysInMonth() : 0;
}

int CHrbGenreModuleDates::GetCorrespondedDates(const hrb::DateTime &base, int kind, const hrb::DateTime &from,
    const hrb::DateTime &to, QList<hrb::DateTime> &out)
{
    // With no separate interval base, the base date supplies the month and day for every kind.
    return GetCorrespondedDates(base, kind, base, from, to, out);
}

int CHrbGenreModuleDates::GetCorrespondedDates(const hrb::DateTime &baseIn, int kind,
    const hrb::DateTime &intervalBase, const hrb::DateTime &fromIn, const hrb::DateTime &toIn,
    QList<hrb::DateTime> &out)
{
    // Cleared first, so every early return leaves out empty and returns 0.
    out.clear();
    const hrb::DateTime base = dayOnly(baseIn);
    hrb::DateTime from = dayOnly(fromIn);
    const hrb::DateTime to = dayOnly(toIn);
    if (!base.isValid() || !from.isValid() || !to.isValid() || !intervalBase.isValid())
        return 0;
    // Raising from to base keeps every date before the base out of the result.
    if (from < base)
        from = base;

    int year = base.year();
    // A yearly date takes its month from the interval base; every other kind takes it from the
    // base. Every kind except once takes its day from the interval base. With base 2004/1/1 and
    // interval base 2000/7/7, a yearly date falls on 7 July.
    int month = kind == -1 ? intervalBase.month() : base.month();
    const int day = kind == 0 ? base.day() : intervalBase.day();
    hrb::DateTime candidate = clampedDate(year, month, day);
    // The first candidate lies in base's year; if it already falls after to, no kind can give a
    // date.
    if (to < candidate)
        return 0;

    if (kind == 0) {
        if (from <= candidate && candidate <= to)
            out.append(candidate);
    } else if (kind == -1) {
        // Yearly: one date per year of the period, each clamped, so 29 February gives 28 February
        // in common years.
        for (int y = from.year(); y <= to.year(); ++y) {
            const hrb::DateTime date = clampedDate(y, month, day);
            if (from <= date && date <= to)
                out.append(date);
        }
    } else if (kind >= 1 && kind <= 12) {
        if (candidate < from) {
            // Jump to the last occurrence month not after from's month.
            const int k = ((from.year() * 12 + from.month()) - (year * 12 + month)) % kind;
            month = from.month() - k;
            year = from.year();
            while (month < 1) {
                month += 12;
                --year;
            }
            candidate = clampedDate(year, month, day);
        }
        // month and day keep their first values while each candidate is clamped. A monthly 31st
        // therefore gives 02/29 and then 03/31 again. The walk also ends if a candidate is not
        // valid.
        while (candidate.isValid() && candidate <= to) {
            if (!(candidate < from))
                out.append(candidate);
            month += kind;
            while (month > 12) {
                month -= 12;
                ++year;
            }
            // Stops rather than building a date after year 9999.
            if (year > 9999)
                break;
            candidate = clampedDate(year, month, day);
        }
    }
    return int(out.size());
}

bool CHrbGenreModuleDates::RemoveDate(QList<hrb::DateTime> &dates, const hrb::DateTime &date)
{
    bool removed = false;
    // Walks backwards so removeAt does not shift entries still to be checked. Only year, month and
    // day are compared, so an entry at 10:00 on that day goes too.
    for (qsizetype i = dates.size() - 1; i >= 0; --i) {
        const hrb::DateTime &d = dates.at(i);
        if (d.year() == date.year() && d.month() == date.month() && d.day() == date.day()) {
            dates.removeAt(i);
            removed = true;
        }
    }
    return removed;
}

void CHrbGenreModuleDates::DefaultToToday(hrb::DateTime &date)
{
    if (!date.isValid())
        date = hrb::DateTime(hrb::Clock::today());
}

QString CHrbGenreModuleDates::ReplaceDateParameter(
    const QString &query, const QString &fromText, const QString &toText)
{
    QString out;
    QString name;
    bool inName = false;
    for (const QChar c : query) {
        // Each "[" writes the opening "#" at once and starts a new name. A name never closed
        // swallows the rest, so "a [FromDate" gives "a #". A "]" with no open name is copied.
        if (c == u'[') {
            out += u'#';
            name.clear();
            inName = true;
        } else if (c == u']' && inName) {
            // Only the exact name FromDate takes fromText; any other bracketed name, such as
            // [Until], takes toText.
            out += (name == QLatin1String("FromDate") ? fromText : toText);
            out += u'#';
            inName = false;
        } else if (inName) {
            name += c;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Positions of the top-level commas of a select list and of its FROM and
// WHERE (outside brackets and quotes); -1 where there is none.
struct QueryShape
{
    // Indexes of the select list's top-level commas, collected only until FROM is found.
    QList<qsizetype> commas;
    // wordAt needs a blank before the word, so a found FROM is never at 0; from > 0 therefore
    // means found.
    qsizetype from = -1;
    qsizetype where = -1;
    bool other = false; // ORDER BY, GROUP BY, UNION, OR ...: left alone
};

QueryShape shapeOf(const QString &query)
{
    QueryShape shape;
    int depth = 0;
    QChar quote;
    // A keyword counts only with whitespace on both sides, ignoring case; "FROM" at the very end
    // of the text, or after a dot, is not taken.
    auto wordAt = [&](qsizetype i, QLatin1StringView word) {
        const qsizetype n = word.size();
        return i > 0 && query[i - 1].isSpace() && i + n < query.size() && query[i + n].isSpace()
            && QStringView(query).mid(i, n).compare(word, Qt::CaseInsensitive) == 0;
    };
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar c = query[i];
        // Text inside quotes or square brackets is skipped up to its closing character, which is
        // "]" for a bracket.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        // Only depth 0 counts, so commas and words inside parentheses, such as Format's arguments,
        // are ignored.
        if (depth != 0)
            continue;
        if (c == u',' && shape.from < 0)
            shape.commas.append(i);
        else if (shape.from < 0 && wordAt(i, QLatin1StringView("FROM")))
            shape.from = i;
        else if (shape.from > 0 && shape.where < 0 && wordAt(i, QLatin1StringView("WHERE")))
            shape.where = i;
        else if (shape.from > 0
            && (wordAt(i, QLatin1StringView("ORDER")) || wordAt(i, QLatin1StringView("GROUP"))
                || wordAt(i, QLatin1StringView("UNION")) || wordAt(i, QLatin1StringView("LIMIT"))
                || wordAt(i, QLatin1StringView("OR"))))
            shape.other = true;
    }
    return shape;
}

// The stored field inside Format(field, "...").
QString storedField(QString expression)
{
    expression = expression.trimmed();
    // Format(Day, "yyyy/mm/dd") gives Day. The comma must come after "Format(" with something
    // between; any other expression comes back trimmed.
    if (expression.startsWith(QLatin1String("Format("), Qt::CaseInsensitive) && expression.endsWith(u')')) {
        const qsizetype comma = expression.indexOf(u',');
        if (comma > 7)
            return expression.mid(7, comma - 7).trimmed();
    }
    return expression;
}

} // namespace

// Whether a recurring record can have a date in the months from..to, by
// the months alone (the days are the expansion's to decide): every month;
// every year in its interval base's month; every N months in the months N
// apart from its base month. A record whose dates do not read as stored
// dates counts as today and stays. Periods of a year or more keep them all.
QString CHrbGenreModuleDates::RecursInto(const QString &date, const QString &interval,
    const QString &intervalBase, const hrb::DateTime &from, const hrb::DateTime &to)
{
    // Months are counted as year * 12 + month - 1, so March 2024 is 24290. A period of 12 months
    // or more meets every month, so the condition is always true.
    const int first = from.year() * 12 + from.month() - 1;
    const int lastMonth = to.year() * 12 + to.month() - 1;
    if (lastMonth - first + 1 >= 12)
        return QStringLiteral("1 = 1");
    QStringList months, everyN;
    // The stored date's month in the same count, read from characters 1-4 (the year) and 6-7 (the
    // month) of its text.
    const QString baseMonth
        = QStringLiteral("(CAST(substr(%1, 1, 4) AS INTEGER) * 12 + CAST(substr(%1, 6, 2) "
                         "AS INTEGER) - 1)")
              .arg(date);
    for (int m = first; m <= lastMonth; ++m) {
        months << QString::number(m % 12 + 1);
        // A record every N months meets period month m when m minus its base month divides by N.
        // Base 2023/05 (24280) with interval 3 and m = 24290 gives 10 % 3 = 1, so it does not
        // meet.
        everyN << QStringLiteral("(%1 - %2) % %3 = 0").arg(m).arg(baseMonth, interval);
    }
    // A record stays in any of four cases. Its interval may be none narrowed here (for instance 1,
    // so monthly records always stay). Its date text may not be 19 characters long. It may be
    // yearly with an interval base missing, of another length, or in one of the period's months.
    // Or it recurs every 2 to 12 months and an everyN term holds.
    return QStringLiteral("(%1 NOT IN (-1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) OR length(%2) <> 19 OR "
                          "(%1 = -1 AND (%3 IS NULL OR length(%3) <> 19 OR CAST(substr(%3, 6, 2) AS INTEGER) "
                          "IN (%4))) OR (%1 >= 2 AND %1 <= 12 AND (%5)))")
        .arg(interval, date, intervalBase, months.join(QStringLiteral(", ")),
            everyN.join(QStringLiteral(" OR ")));
}

QString CHrbGenreModuleDates::NarrowToPeriod(
    const QString &query, const hrb::DateTime &from, const hrb::DateTime &to, int baseFromEnd)
{
    const QueryShape shape = shapeOf(query);
    const qsizetype select = query.indexOf(QLatin1String("SELECT "), 0, Qt::CaseInsensitive);
    // A query comes back unchanged unless it is a SELECT at position 0 with at least four
    // top-level commas, has no ORDER, GROUP, UNION, LIMIT or OR word after FROM, and has a valid
    // period.
    if (shape.other || shape.from < 0 || select != 0 || shape.commas.size() < 4 || !from.isValid()
        || !to.isValid())
        return query;
    // bounds holds each column's start: 6 just after "SELECT", one past each comma, and one past
    // FROM as the end mark. Column k runs from bounds[k] to the character before bounds[k + 1].
    QList<qsizetype> bounds {qsizetype(6)};
    for (const qsizetype comma : shape.commas)
        bounds.append(comma + 1);
    bounds.append(shape.from + 1);
    auto column = [&](qsizetype k) { return query.mid(bounds[k], bounds[k + 1] - 1 - bounds[k]).trimmed(); };
    const qsizetype columns = bounds.size() - 1;
    // For the list ID, Format(Day, ...), Name, Format(Base, ...), Kind, Flag: date is Day,
    // interval is Kind (second from the end) and interval base is Base (third from the end). base
    // is Day unless baseFromEnd picks another column.
    const QString date = storedField(column(1));
    const QString base
        = baseFromEnd > 0 && baseFromEnd < columns ? storedField(column(columns - baseFromEnd)) : date;
    const QString interval = column(columns - 2);
    const QString intervalBase = storedField(column(columns - 3));
    // Before the day after the period, any time of its last day included;
    // after 9999/12/31 there is no date, and no such day to write.
    const QDate after = QDate(to.year(), to.month(), to.day()).addDays(1);
    const auto beforeEnd = [&](const QString &field) {
        return after.year() > 9999
            ? QStringLiteral("%1 IS NOT NULL").arg(field)
            : QStringLiteral("%1 < #%2#").arg(field, HrbDayText(after.year(), after.month(), after.day()));
    };
    // A recurring record stays when its base is empty or begins before the period ends, and
    // RecursInto lets it meet the period. A record with no date stays. Any other record must lie
    // between the period's first day and the day after its last.
    const QString condition
        = QStringLiteral("((%1 <> 0 AND (%5 IS NULL OR %5 = '' OR %6) AND %3) OR %2 IS NULL OR %2 = '' "
                         "OR (%2 >= #%4# AND %7))")
              .arg(interval, date, RecursInto(base, interval, intervalBase, from, to), HrbDayText(from), base,
                  beforeEnd(base), beforeEnd(date));
    // Because a top-level OR leaves the query alone, the appended AND joins every condition
    // already in the WHERE.
    return query + (shape.where < 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condition;
}

QStringList CHrbGenreModuleDates::PeriodFields(const QStringList &queries, const QString &mainTable)
{
    // "Date", "[Date]", "T.Date" or "(T.Date)" before the between.
    static const QRegularExpression byPeriod(
        QStringLiteral(
            "(?:\\b([A-Za-z_]\\w*)\\.)?\\[?\\b([A-Za-z_][\\w-]*)\\]?\\)?\\s+between\\s+\\[FromDate\\]"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList fields;
    for (const QString &query : queries) {
        QRegularExpressionMatchIterator it = byPeriod.globalMatch(query);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // A field qualified by a table other than mainTable is skipped; an unqualified field
            // counts for mainTable.
            if (m.capturedLength(1) > 0 && m.captured(1).compare(mainTable, Qt::CaseInsensitive) != 0)
                continue;
            // Each field is kept once, compared without case, in the spelling first met.
            if (!fields.contains(m.captured(2), Qt::CaseInsensitive))
                fields << m.captured(2);
        }
    }
    return fields;
}

hrb::DateTime CHrbGenreModuleDates::GetDateFromText(const QString &text)
{
    // The text is cut at its first "(", where a list date's weekday begins.
    const qsizetype paren = text.indexOf(u'(');
    hrb::DateTime value;
    value.parseDateTime(paren >= 0 ? text.left(paren) : text);
    return value;
}
