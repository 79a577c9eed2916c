#include "platform/msgbox/MessageBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace hrb {

namespace {

struct ButtonDef
{
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonDef> buttonsFor(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return {{QMessageBox::Ok, IdOk}};
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, IdOk}, {QMessageBox::Cancel, IdCancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, IdRetry}, {QMessageBox::Cancel, IdCancel}};
    }
    return {{QMessageBox::Ok, IdOk}};
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int messageTextRoom(int screenWidth, int besideText)
{
    // The widest the box makes itself (QMessageBox's own rule); a text laid
    // out wider than what it leaves was cut at the box's right edge.
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    return std::max(0, std::min(screenWidth * 8 / 10, boxLimit - besideText));
}

namespace {

// Qt wraps a text wider than a fixed 500 pixels and breaks Japanese between
// any two characters, so a long line lost the end of a word to the next
// line ("でし" / "た。"). The box takes the width of its longest line instead,
// as far as the box may grow; a longer line wraps.
void fitToText(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString &line : box.text().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line) + 2);
    // The icon, the margins and the spacing beside the text.
    int besideText = 0;
    if (QLayout *layout = box.layout()) {
        label->setWordWrap(false);
        layout->activate();
        besideText = std::max(0, layout->totalMinimumSize().width() - label->minimumSizeHint().width());
    }
    const QScreen *screen = box.screen();
    const int room = messageTextRoom(screen ? screen->availableGeometry().width() : 800, besideText);
    label->setMinimumWidth(std::min(widest, room));
}

int showWithQt(const MessageBoxRequest &request)
{
    QMessageBox box(
        qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, request.owner);
    const QList<ButtonDef> defs = buttonsFor(request.buttons);
    for (const ButtonDef &def : defs)
        box.addButton(def.button);
    const int defaultIndex = qBound(0, request.defaultButton, int(defs.size()) - 1);
    box.setDefaultButton(defs.at(defaultIndex).button);
    fitToText(box);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonDef &def : defs) {
        if (def.button == clicked)
            return def.answer;
    }
    // Closed with Esc or the window button: the original answers Cancel when
    // there is one, else the only button.
    for (const ButtonDef &def : defs) {
        if (def.answer == IdCancel)
            return IdCancel;
    }
    return defs.size() == 1 ? defs.front().answer : IdNo;
}

MessageBoxHandler &currentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

QString appCaption()
{
    return QStringLiteral("ドミバ");
}

int messageBox(const MessageBoxRequest &request)
{
    const MessageBoxHandler handler = currentHandler();
    return handler ? handler(request) : showWithQt(request);
}

int messageBox(QWidget *owner, const QString &text, MsgButtons buttons, MsgIcon icon, const QString &caption)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    return messageBox(request);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace hrb
