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
HRB_CASE_NAME(EditCase)

class GenreEditRule : public GenreTest, public ::testing::WithParamInterface<EditCase>
{ };

// What an edit shows after the user typed into it and left it.
TEST_P(GenreEditRule, LeavingTheEditFormatsItsNumber)
{
    showWindow();
    ASSERT_EQ(
        activate(QString::fromLatin1(GetParam().genre) == QLatin1String("health") ? kHealth : kDiary), 0);
    QLineEdit *e = typeAndTab(GetParam().id, GetParam().typed);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QString::fromUtf8(GetParam().shown));
}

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
    [](const auto &info) { return std::string(info.param.name); });

struct LimitCase
{
    const char *name;
    const char *genre;
    int id;
    int kind; // 0 line edit, 1 memo, 2 combo
    int length; // characters typed
    bool fullWidth; // "あ" (2 bytes) or "a"
    bool accepted;
};
HRB_CASE_NAME(LimitCase)

class GenreFieldLimit : public GenreTest, public ::testing::WithParamInterface<LimitCase>
{ };

// A record is written only when every field keeps within its byte limit or
// range; a refused card stays as it was, with its edits.
TEST_P(GenreFieldLimit, WritesOnlyFieldsWithinTheirLimits)
{
    const LimitCase &c = GetParam();
    showWindow();
    ASSERT_EQ(activate(QString::fromLatin1(c.genre) == QLatin1String("health") ? kHealth : kDiary), 0);
    newCard();
    const QString text = QString(c.length, c.fullWidth ? QChar(u'あ') : QChar(u'1'));
    if (c.kind == 0)
        edit(c.id)->setText(text);
    else if (c.kind == 1)
        memo(c.id)->setPlainText(text);
    else
        combo(c.id)->setEditText(text);
    boxes.answer(hrb::IdOk);
    agent->CommandWrite();
    int n = -1;
    (*agent)[agent->ActiveIndex()].DataCount(n);
    EXPECT_EQ(n, c.accepted ? 1 : 0) << boxes.texts().join(u'/').toStdString();
    EXPECT_EQ(boxes.texts().isEmpty(), c.accepted) << boxes.texts().join(u'/').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Card, GenreFieldLimit,
    ::testing::Values(LimitCase {"Name50Bytes", "health", 28024, 2, 25, true, true},
        LimitCase {"Name51Bytes", "health", 28024, 2, 51, false, false},
        LimitCase {"HealthMemo2048Bytes", "health", 28025, 1, 1024, true, true},
        LimitCase {"HealthMemo2049Bytes", "health", 28025, 1, 2049, false, false},
        LimitCase {"Height9999", "health", 26002, 0, 4, false, true},
        LimitCase {"Height10000", "health", 26002, 0, 5, false, false},
        LimitCase {"Weather20Bytes", "diary", 29006, 2, 10, true, true},
        LimitCase {"Weather21Bytes", "diary", 29006, 2, 21, false, false},
        LimitCase {"Contents2048Bytes", "diary", 29003, 1, 2048, false, true},
        LimitCase {"Contents2050Bytes", "diary", 29003, 1, 1025, true, false},
        LimitCase {"Memo2049Bytes", "diary", 29011, 1, 2049, false, false},
        LimitCase {"Temperature11IsInRange", "diary", 29008, 0, 2, false, true},
        LimitCase {"Temperature111IsOutOfRange", "diary", 29008, 0, 3, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
