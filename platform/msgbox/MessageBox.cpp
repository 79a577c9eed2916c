#include "platform/msgbox/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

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

int showWithQt(const MessageBoxRequest &request)
{
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    request.owner);
    const QList<ButtonDef> defs = buttonsFor(request.buttons);
    for (const ButtonDef &def : defs)
        box.addButton(def.button);
    const int defaultIndex = qBound(0, request.defaultButton, int(defs.size()) - 1);
    box.setDefaultButton(defs.at(defaultIndex).button);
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

int messageBox(QWidget *owner, const QString &text, MsgButtons buttons, MsgIcon icon,
               const QString &caption)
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
