#include "genre/framework/dates/GenreDates.h"

namespace {

hrb::DateTime dayOnly(const hrb::DateTime &value)
{
    if (!value.isValid())
        return value;
    return hrb::DateTime(value.year(), value.month(), value.day());
}

hrb::DateTime clampedDate(int year, int month, int day)
{
    return hrb::DateTime(year, month, qMin(day, CHrbGenreModuleDates::GetLastDayOfMonth(year, month)));
}

} // namespace

int CHrbGenreModuleDates::GetLastDayOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

int CHrbGenreModuleDates::GetCorrespondedDates(const hrb::DateTime &base, int kind, const hrb::DateTime &from,
    const hrb::DateTime &to, QList<hrb::DateTime> &out)
{
    return GetCorrespondedDates(base, kind, base, from, to, out);
}

int CHrbGenreModuleDates::GetCorrespondedDates(const hrb::DateTime &baseIn, int kind,
    const hrb::DateTime &intervalBase, const hrb::DateTime &fromIn, const hrb::DateTime &toIn,
    QList<hrb::DateTime> &out)
{
    out.clear();
    const hrb::DateTime base = dayOnly(baseIn);
    hrb::DateTime from = dayOnly(fromIn);
    const hrb::DateTime to = dayOnly(toIn);
    if (!base.isValid() || !from.isValid() || !to.isValid() || !intervalBase.isValid())
        return 0;
    if (from < base)
        from = base;

    int year = base.year();
    int month = kind == -1 ? intervalBase.month() : base.month();
    const int day = kind == 0 ? base.day() : intervalBase.day();
    hrb::DateTime candidate = clampedDate(year, month, day);
    if (to < candidate)
        return 0;

    if (kind == 0) {
        if (from <= candidate && candidate <= to)
            out.append(candidate);
    } else if (kind == -1) {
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
        while (candidate.isValid() && candidate <= to) {
            if (!(candidate < from))
                out.append(candidate);
            month += kind;
            while (month > 12) {
                month -= 12;
                ++year;
            }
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
        if (c == u'[') {
            out += u'#';
            name.clear();
            inName = true;
        } else if (c == u']' && inName) {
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

hrb::DateTime CHrbGenreModuleDates::GetDateFromText(const QString &text)
{
    const qsizetype paren = text.indexOf(u'(');
    hrb::DateTime value;
    value.parseDateTime(paren >= 0 ? text.left(paren) : text);
    return value;
}
