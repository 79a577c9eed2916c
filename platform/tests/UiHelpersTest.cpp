#include "platform/msgbox/MessageBox.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/WhenModal.h"
#include "platform/ui/ClipboardFormat.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/InputMode.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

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

namespace {

// A box of long lines, as the carry-over at exit shows with a deep data
// folder: how its label lies in it, and whether every line is shown whole.
struct BoxLayout
{
    int screenWidth = 0;
    int boxWidth = 0;
    QRect label;
    int textHeight = 0; // of the label's text at the label's width
    int widestLine = 0;
};

BoxLayout showLongLines()
{
    const QString folder = QStringLiteral("/home/hanako/.local/share/domiba/data/");
    const QString text = QStringLiteral(
        "データファイルの一部が読み込めなかったため、読み込めたデータを新しいデータファイルに"
        "移しました。次回からは新しいデータファイルを使います。\n"
        "一部のデータは読み込めなかったため、移せませんでした。"
        "バックアップしたファイルがあれば、ツールバーの「復元」でそのファイルを読み込むと、"
        "バックアップした時点のデータに戻せます。\n壊れたファイルは\n\"%1\"\n"
        "というファイル名で残してあります。")
                             .arg(folder + QStringLiteral("default.hrb.202612150930157"));
    BoxLayout shown;
    hrb::test::whenModal([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return;
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        shown.screenWidth = box->screen()->availableGeometry().width();
        shown.boxWidth = box->width();
        shown.label = label->geometry();
        shown.textHeight = label->heightForWidth(label->width());
        const QFontMetrics metrics(label->font());
        for (const QString &line : text.split(u'\n'))
            shown.widestLine = std::max(shown.widestLine, metrics.horizontalAdvance(line));
        hrb::test::saveScreenshot(box, QStringLiteral("message_box_long_lines"));
        box->button(QMessageBox::Ok)->click();
    });
    hrb::messageBox(nullptr, text, hrb::MsgButtons::Ok, hrb::MsgIcon::Warning);
    return shown;
}

} // namespace

// The box after a carry-over at exit laid its text out wider than the box
// on a screen wider than 1024 pixels (80 % of the screen, where the box
// stops at 800), and the ends of its lines were cut.
TEST(MessageBox, LongLinesStayInsideTheBox)
{
    if (qEnvironmentVariableIsSet("HRB_WIDE_SCREEN_CHILD")) {
        // The child on a wide screen: the parent reads what it prints.
        const BoxLayout shown = showLongLines();
        printf("layout %d %d %d %d %d %d\n", shown.screenWidth, shown.boxWidth, shown.label.right(),
            shown.label.height(), shown.textHeight, shown.widestLine);
        fflush(stdout);
        return;
    }
    const BoxLayout shown = showLongLines();
    EXPECT_EQ(shown.screenWidth, 800);
    EXPECT_LE(shown.label.right(), shown.boxWidth);
    EXPECT_GE(shown.label.height(), shown.textHeight) << "lines wrapped below the label's end";
    EXPECT_GT(shown.widestLine, shown.label.width()) << "the text does not need wrapping";

    // The same box on a screen of 1280 pixels.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1280, "height": 1024,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HRB_WIDE_SCREEN_CHILD"), QStringLiteral("1"));
    env.insert(
        QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=MessageBox.LongLinesStayInsideTheBox")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("layout "));
    ASSERT_GE(at, 0) << out.toStdString();
    const QStringList n = out.mid(at + 7).section(u'\n', 0, 0).split(u' ');
    ASSERT_EQ(n.size(), 6) << out.toStdString();
    EXPECT_EQ(n[0].toInt(), 1280);
    EXPECT_LE(n[2].toInt(), n[1].toInt()) << "the label ends outside the box";
    EXPECT_GE(n[3].toInt(), n[4].toInt()) << "lines wrapped below the label's end";
}

TEST(MessageBox, TextRoomNeverPassesTheBoxLimit)
{
    // Up to 1024 pixels the box may be as wide as the screen.
    EXPECT_EQ(messageTextRoom(800, 100), 640);
    EXPECT_EQ(messageTextRoom(1024, 100), 819);
    // Wider, it stops at 480 pixels less than the screen, and at 1000.
    EXPECT_EQ(messageTextRoom(1280, 100), 700);
    EXPECT_EQ(messageTextRoom(1920, 100), 900);
}
