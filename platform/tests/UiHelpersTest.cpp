#include "platform/msgbox/MessageBox.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/WhenModal.h"
#include "platform/ui/ClipboardFormat.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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
    EXPECT_FALSE(unpackClipboardTexts(QByteArray("abc\x01")).has_value()); // no NUL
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

// The missing-help message broke "でした" across two lines: Qt wraps any text
// wider than 500 pixels, and Japanese between any two characters.
TEST(MessageBox, LongLineShownWholeOnOneLine)
{
    const QString text = QStringLiteral(
        "ヘルプファイル /home/hanako/programs/domiba-2.0/build/bin/Hrb.chm を開けませんでした。");
    int textWidth = 0;
    QRect label;
    int lineSpacing = 0;
    hrb::test::whenModal([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return;
        auto *shown = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const QFontMetrics metrics(shown->font());
        textWidth = metrics.horizontalAdvance(text);
        lineSpacing = metrics.lineSpacing();
        label = shown->geometry();
        hrb::test::saveScreenshot(box, QStringLiteral("message_box_long_line"));
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(hrb::messageBox(nullptr, text, hrb::MsgButtons::Ok, hrb::MsgIcon::Error), hrb::IdOk);
    // Longer than Qt's wrapping width, shorter than the screen.
    ASSERT_GT(textWidth, 500);
    EXPECT_GE(label.width(), textWidth);
    EXPECT_LT(label.height(), 2 * lineSpacing);
}
