#include "genre/tests/CardCases.h"

using namespace genretest;

namespace {

// What an edit shows after the user typed into it and left it.
INSTANTIATE_TEST_SUITE_P(Health, EditTabbing,
    onCard(Card {kHealth}, EditCase {"HeightCutNotRounded", 26002, "170.456", "170.45"},
        EditCase {"WeightTwoDecimals", 26005, "65.5", "65.50"},
        EditCase {"EyesightCut", 26011, "1.999", "1.99"}, EditCase {"ZeroStaysZero", 26008, "0", "0"},
        EditCase {"EmptyStaysEmpty", 26015, "", ""},
        EditCase {"AtMostSevenCharacters", 26002, "12345678", "1234567"}),
    kRowName);

INSTANTIATE_TEST_SUITE_P(Diary, EditTabbing,
    onCard(Card {kDiary}, EditCase {"TemperatureOneDecimal", 29008, "7", "7.0"},
        EditCase {"TemperatureLeadingZeros", 29008, "021.56", "21.6"},
        EditCase {"TemperatureNegative", 29008, "-05", "-5.0"},
        EditCase {"TemperatureSmallFraction", 29008, "0.05", "0.1"},
        EditCase {"TemperatureAllZeros", 29008, "000", "0.0"}, EditCase {"TemperatureEmpty", 29008, "", ""},
        EditCase {"TemperatureTooLongKept", 29008, "1234", "1234"}),
    kRowName);

// A record is written only when every field keeps within its byte limit or
// range; a refused card stays as it was, with its edits.
INSTANTIATE_TEST_SUITE_P(Health, FieldLimit,
    onCard(Card {kHealth}, LimitCase {"Name50Bytes", 28024, "あ", true, 25},
        LimitCase {"Name51Bytes", 28024, "1", false, 51},
        LimitCase {"HealthMemo2048Bytes", 28025, "あ", true, 1024},
        LimitCase {"HealthMemo2049Bytes", 28025, "1", false, 2049},
        LimitCase {"Height9999", 26002, "1", true, 4}, LimitCase {"Height10000", 26002, "1", false, 5}),
    kRowName);

INSTANTIATE_TEST_SUITE_P(Diary, FieldLimit,
    onCard(Card {kDiary}, LimitCase {"Weather20Bytes", 29006, "あ", true, 10},
        LimitCase {"Weather21Bytes", 29006, "1", false, 21},
        LimitCase {"Contents2048Bytes", 29003, "1", true, 2048},
        LimitCase {"Contents2050Bytes", 29003, "あ", false, 1025},
        LimitCase {"Memo2049Bytes", 29011, "1", false, 2049},
        LimitCase {"Temperature11IsInRange", 29008, "1", true, 2},
        LimitCase {"Temperature111IsOutOfRange", 29008, "1", false, 3}),
    kRowName);

} // namespace
