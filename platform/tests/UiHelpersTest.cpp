#include "platform/ui/ClipboardFormat.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace hrb;

TEST(Clipboard, FormatsByNameDoNotMix)
{
    const QByteArray card = packClipboardTexts({QStringLiteral("ゴルフ"), QString(), QStringLiteral("72")});
    setClipboardData(QStringLiteral("Golf"), card);
    EXPECT_FALSE(clipboardData(QStringLiteral("Health")).has_value());
    const std::optional<QByteArray> back = clipboardData(QStringLiteral("Golf"));
    ASSERT_TRUE(back.has_value());
    const std::optional<QStringList> texts = unpackClipboardTexts(*back);
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(*texts, QStringList({QStringLiteral("ゴルフ"), QString(), QStringLiteral("72")}));
}

TEST(Clipboard, UnpackIsBounded)
{
    EXPECT_FALSE(unpackClipboardTexts(QByteArray("abc\0", 4)).has_value()); // no end byte
    EXPECT_FALSE(unpackClipboardTexts(QByteArray("abc\x01")).has_value());  // no NUL
    EXPECT_FALSE(unpackClipboardTexts(QByteArray("a\0b\0c\0\x01", 7), 2).has_value());
    EXPECT_EQ(unpackClipboardTexts(QByteArray("\x01"))->size(), 0);
}

TEST(InputMode, ModeIsKeptAndReadBack)
{
    QLineEdit edit;
    EXPECT_EQ(inputMode(&edit), InputMode::OpenNative);
    setInputMode(&edit, InputMode::None);
    EXPECT_EQ(inputMode(&edit), InputMode::None);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    setInputMode(&edit, InputMode::Closed);
    EXPECT_EQ(inputMode(&edit), InputMode::Closed);
    EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(DialogUnits, ControlIdsAreScopedToOneContainer)
{
    QWidget card;
    auto *outer = new QLineEdit(&card);
    auto *dateControl = new QWidget(&card);
    auto *inner = new QLineEdit(dateControl);
    setControlId(outer, 1001);
    setControlId(dateControl, 1002);
    setControlId(inner, 32700);
    EXPECT_EQ(controlById(&card, 1001), outer);
    EXPECT_EQ(controlById(&card, 32700), nullptr);
    EXPECT_EQ(controlById(dateControl, 32700), inner);
    EXPECT_GT(dialogUnitsToPixelsX(&card, 100), 0);
    EXPECT_EQ(dialogUnitsToPixels(&card, QRect(0, 0, 4, 8)).size(),
              QSize(dialogUnitsToPixelsX(&card, 4), dialogUnitsToPixelsY(&card, 8)));
}
