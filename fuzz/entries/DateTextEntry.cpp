/*
 * Feeds any UTF-8 text to each date and number parser that date fields, pasted text and list rows
 * go through. Any valid date a parser returns must format and parse back to an equal value. A
 * number read as a date part must be its own digits. The remaining helpers are called only so that
 * a crash or hang in them fails the run, and their results are discarded.
 */
#include "fuzz/Entries.h"

#include "datectrl/EraDateParser.h"
#include "datectrl/HrbCalCtrlCom.h"
#include "genre/framework/dates/GenreDates.h"
#include "genre/framework/dates/TextRoutines.h"

namespace hrb::fuzz {

namespace {
// A valid date written in the system's form parses back to itself.
void requireRoundTrip(const DateTime &value)
{
    // Invalid results are skipped, so only a date that a parser accepted has to round-trip.
    if (!value.isValid())
        return;
    // A fresh value is parsed from the fixed year/month/day hour:minute:second text, so the check
    // needs both a successful parse and an equal result.
    DateTime again;
    require(again.parseDateTime(value.format(QStringLiteral("%Y/%m/%d %H:%M:%S"))) && again == value,
        "a parsed date reads back from its own text");
}
} // namespace

// Dates and numbers as typed into date fields, pasted, or read from list rows.
void fuzzDateText(QByteArrayView input)
{
    const QString text = QString::fromUtf8(input);
    // Built once per process, so every input is parsed against the same era table.
    static const EraTable eras = CHrbCalCtrlCom::builtInTable();

    requireRoundTrip(parseEraDate(text, eras));
    DateTime western;
    western.parseDateTime(text);
    requireRoundTrip(western);
    QString row = text;
    requireRoundTrip(HrbParseDateText(row));
    requireRoundTrip(CHrbGenreModuleDates::GetDateFromText(text));

    // Leading zeros, as in "007" or "-07", make the text differ from QString::number of its value,
    // so those inputs are excused.
    if (const std::optional<int> part = parseDatePart(text))
        require(
            QString::number(*part) == text || text.startsWith(u'0') || text.startsWith(QStringLiteral("-0")),
            "a date field's number is its digits");
    (void)datePartValue(text);
    (void)atoiText(text);
    (void)CHrbEra::ChkNum(text);
    (void)CHrbEra::ChkMonth(text);
    (void)CHrbCalCtrlCom::GetStrToMonth(text);
    const QStringList parts = text.split(u'/');
    // ChkDay takes three parts, so it is reached only when the text has exactly two slashes.
    if (parts.size() == 3)
        (void)CHrbEra::ChkDay(parts[0], parts[1], parts[2]);

    (void)HrbDeleteComma(text);
    (void)HrbInsertComma(text);
    (void)HrbCutDecimal(text, 2);
}

} // namespace hrb::fuzz
