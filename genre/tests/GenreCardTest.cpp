/*
 * Runs parameterized checks on two genres' card fields. The edit cases check how a number typed
 * into an edit is shown once the edit loses the focus. The limit cases check whether a record is
 * written when one field holds a string of a given length. Each case names its genre by text, a
 * control ID and its input; the fixture's tabbingShows and writesOnlyWithin do the typing and
 * judging.
 */
#include "genre/tests/GenreFixture.h"
#include "platform/testing/CaseName.h"

using namespace genretest;

namespace {

struct EditCase
{
    const char *name;
    const char *genre; // "health" or "diary"
    int id;
    const char *typed;
    const char *shown; // after the edit lost the focus
};
HRB_CASE_FIXTURE(GenreEditRule, GenreTest, EditCase)

// What an edit shows after the user typed into it and left it.
TEST_P(GenreEditRule, LeavingTheEditFormatsItsNumber)
{
    // The text "health" selects kHealth, and any other text selects kDiary.
    const EditCase &c = GetParam();
    tabbingShows(
        QString::fromLatin1(c.genre) == QLatin1String("health") ? kHealth : kDiary, c.id, c.typed, c.shown);
}

// Health measurements are cut, not rounded, to two decimals ("1.999" shows 1.99), while the diary
// temperature rounds to one ("0.05" shows 0.1).
INSTANTIATE_TEST_SUITE_P(Card, GenreEditRule,
    ::testing::Values(EditCase {"HeightCutNotRounded", "health", 26002, "170.456", "170.45"},
        EditCase {"WeightTwoDecimals", "health", 26005, "65.5", "65.50"},
        EditCase {"EyesightCut", "health", 26011, "1.999", "1.99"},
        EditCase {"ZeroStaysZero", "health", 26008, "0", "0"},
        EditCase {"EmptyStaysEmpty", "health", 26015, "", ""},
        EditCase {"AtMostSevenCharacters", "health", 26002, "12345678", "1234567"},
        EditCase {"TemperatureOneDecimal", "diary", 29008, "7", "7.0"},
        EditCase {"TemperatureLeadingZeros", "diary", 29008, "021.56", "21.6"},
        EditCase {"TemperatureNegative", "diary", 29008, "-05", "-5.0"},
        EditCase {"TemperatureSmallFraction", "diary", 29008, "0.05", "0.1"},
        EditCase {"TemperatureAllZeros", "diary", 29008, "000", "0.0"},
        EditCase {"TemperatureEmpty", "diary", 29008, "", ""},
        EditCase {"TemperatureTooLongKept", "diary", 29008, "1234", "1234"}),
    hrb::test::byCaseName);

struct LimitCase
{
    const char *name;
    const char *genre;
    int id;
    int length; // characters typed
    // True fills the field with "あ", two bytes each; false fills it with "1", which also serves as
    // a number for the range cases.
    bool fullWidth; // "あ" (2 bytes) or "a"
    bool accepted;
};
HRB_CASE_FIXTURE(GenreFieldLimit, GenreTest, LimitCase)

// A record is written only when every field keeps within its byte limit or
// range; a refused card stays as it was, with its edits.
TEST_P(GenreFieldLimit, WritesOnlyFieldsWithinTheirLimits)
{
    const LimitCase &c = GetParam();
    // length copies of one character. For example, 25 of "あ" make the 50 bytes of Name50Bytes.
    writesOnlyWithin(QString::fromLatin1(c.genre) == QLatin1String("health") ? kHealth : kDiary, c.id,
        QString(c.length, c.fullWidth ? QChar(u'あ') : QChar(u'1')), c.accepted);
}

// Cases in pairs around each bound: Height 9999 is written and 10000 refused, and Temperature 11
// is in range while 111 is not.
INSTANTIATE_TEST_SUITE_P(Card, GenreFieldLimit,
    ::testing::Values(LimitCase {"Name50Bytes", "health", 28024, 25, true, true},
        LimitCase {"Name51Bytes", "health", 28024, 51, false, false},
        LimitCase {"HealthMemo2048Bytes", "health", 28025, 1024, true, true},
        LimitCase {"HealthMemo2049Bytes", "health", 28025, 2049, false, false},
        LimitCase {"Height9999", "health", 26002, 4, false, true},
        LimitCase {"Height10000", "health", 26002, 5, false, false},
        LimitCase {"Weather20Bytes", "diary", 29006, 10, true, true},
        LimitCase {"Weather21Bytes", "diary", 29006, 21, false, false},
        LimitCase {"Contents2048Bytes", "diary", 29003, 2048, false, true},
        LimitCase {"Contents2050Bytes", "diary", 29003, 1025, true, false},
        LimitCase {"Memo2049Bytes", "diary", 29011, 2049, false, false},
        LimitCase {"Temperature11IsInRange", "diary", 29008, 2, false, true},
        LimitCase {"Temperature111IsOutOfRange", "diary", 29008, 3, false, false}),
    hrb::test::byCaseName);

} // namespace
