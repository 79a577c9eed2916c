#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace hrb {

// Every message box of the system goes through here, so that tests can
// record and answer them instead of blocking on a modal loop.
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// Answers keep the numbers callers of the original compare against.
enum MsgAnswer : int { IdOk = 1, IdCancel = 2, IdRetry = 4, IdYes = 6, IdNo = 7 };

struct MessageBoxRequest
{
    QWidget *owner = nullptr;
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // Which button is the default: 0 the first, 1 the second, 2 the third.
    int defaultButton = 0;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;

// The caption of every box unless a Part names another one.
QString appCaption();

int messageBox(const MessageBoxRequest &request);
int messageBox(QWidget *owner, const QString &text, MsgButtons buttons = MsgButtons::Ok,
    MsgIcon icon = MsgIcon::None, const QString &caption = appCaption());

// How wide a box's text may be laid out on a screen of screenWidth pixels,
// with besideText pixels of icon, margins and spacing beside it: the box
// never grows wider than QMessageBox lets it.
int messageTextRoom(int screenWidth, int besideText);

// Replaces the handler (QMessageBox by default); returns the previous one.
// An empty handler puts the default back.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace hrb
