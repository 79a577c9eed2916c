/*
 * Turns typed date text into a DateTime. parseDatePart reads one numeric field. parseEraDate picks
 * the longest era name at the start of the text, turns an era year into a western year and hands
 * the rest to DateTime::parseDateTime. The overload without a table reads the era table anew on
 * each call.
 */
#include "datectrl/EraDateParser.h"

#include "datectrl/HrbCalCtrlCom.h"

namespace hrb {

std::optional<int> parseDatePart(const QString &text)
{
    int i = 0;
    bool negative = false;
    if (!text.isEmpty() && text.at(0) == u'-') {
        negative = true;
        i = 1;
    }
    // The sign is not counted. A lone "-" or empty text gives 0 digits. At most 9 digits keeps
    // value * 10 inside int.
    const int digits = int(text.size()) - i;
    if (digits <= 0 || digits > 9)
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

int datePartValue(const QString &text)
{
    return parseDatePart(text).value_or(0);
}

DateTime parseEraDate(const QString &text, const EraTable &table)
{
    const QString trimmed = text.trimmed();
    const CHrbEra *era = nullptr;
    qsizetype nameLength = 0;
    // The longest matching name wins, so a name that begins another name cannot hide it. When two
    // names are equally long, the earlier row stays.
    for (const CHrbEra &row : table) {
        const QString name = row.GetEraname();
        if (!name.isEmpty() && name.size() > nameLength && trimmed.startsWith(name)) {
            era = &row;
            nameLength = name.size();
        }
    }
    const QString rest = trimmed.mid(nameLength);
    // With no era name, or with a row whose div is not 0, the text after the name is parsed as it
    // stands.
    if (!era || era->GetDiv() != 0) {
        DateTime value;
        value.parseDateTime(rest);
        return value;
    }
    // Era year: the digits up to the first separator.
    qsizetype end = 0;
    while (end < rest.size() && rest.at(end) >= u'0' && rest.at(end) <= u'9')
        ++end;
    const std::optional<int> eraYear = parseDatePart(rest.left(end));
    if (!eraYear || *eraYear < 1 || era->GetStartYear() == -1)
        return DateTime::invalid();
    // For example, a start year of 2019 and era year 2 give 2019 + 2 - 1 = 2020.
    const int western = era->GetStartYear() + *eraYear - 1;
    if (western > 9999)
        return DateTime::invalid();
    DateTime value;
    value.parseDateTime(QString::number(western) + rest.mid(end));
    // 令和1/4/30 names a day 令和 never had.
    if (value.isValid() && !era->HasBegun(value.year(), value.month(), value.day()))
        return DateTime::invalid();
    return value;
}

DateTime parseEraDate(const QString &text)
{
    EraTable table;
    CHrbCalCtrlCom().ReadEraInfo(table);
    return parseEraDate(text, table);
}

} // namespace hrb
