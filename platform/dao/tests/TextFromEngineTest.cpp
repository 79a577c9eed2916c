#include "platform/dao/Storage.h"
#include "platform/testing/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Texts as the engine hands them over, well-formed or not: the quick
// decoder makes exactly what Qt's decoder makes of each.
struct EngineText
{
    const char *name;
    QByteArray utf8;
};
HRB_CASE_SUITE(TextFromEngine, EngineText)

TEST_P(TextFromEngine, IsTheTextQtMakesOfIt)
{
    const QByteArray &bytes = GetParam().utf8;
    const QString quick = hrb::dao::textFromEngine(bytes.constData(), int(bytes.size()));
    const QString qt = QString::fromUtf8(bytes.constData(), bytes.size());
    EXPECT_EQ(quick, qt);
    EXPECT_EQ(quick.size(), qt.size());
    EXPECT_EQ(quick.isNull(), qt.isNull());
}

INSTANTIATE_TEST_SUITE_P(Texts, TextFromEngine,
    ::testing::Values(EngineText {"empty", QByteArray("")},
        EngineText {"ascii_with_a_line_break", QByteArray("Golf 18H\r\npar 72")},
        EngineText {"japanese_memo", QByteArray("定期健診の結果は良好、次回は三月。")},
        EngineText {"half_width_kana_and_symbols", QByteArray("ｺﾋﾟｰ ¥1,000 ①")},
        EngineText {"two_byte_latin", QByteArray("café Größe")},
        EngineText {"embedded_nul", QByteArray("a\0b", 3)},
        EngineText {"four_byte_emoji", QByteArray("旅行🗻まで")},
        EngineText {"byte_order_mark_first", QByteArray("\xEF\xBB\xBF日記")},
        EngineText {"lone_continuation_byte", QByteArray("a\x80z")},
        EngineText {"cut_three_byte_sequence", QByteArray("日\xE6\x9C")},
        EngineText {"overlong_slash", QByteArray("\xC0\xAF/\xE0\x80\xAF")},
        EngineText {"encoded_surrogate", QByteArray("\xED\xA0\x80x")},
        EngineText {"latin1_bytes", QByteArray("\xE9t\xE9")},
        EngineText {"last_three_byte_character", QByteArray("\xEF\xBF\xBD\xEF\xBF\xBF")}),
    hrb::test::byCaseName);

// A list keeps every text it shows: a Japanese text holds room for its
// characters, not for its three times as many bytes.
TEST(TextFromEngineSize, IsMadeToItsCharacters)
{
    const QByteArray bytes("定期健診の結果は良好、次回は三月。");
    const QString text = hrb::dao::textFromEngine(bytes.constData(), int(bytes.size()));
    ASSERT_EQ(text.size(), 17);
    EXPECT_LE(text.capacity(), text.size() + 8) << "bytes " << bytes.size();
}

} // namespace
