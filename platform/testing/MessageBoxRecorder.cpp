/*
 * Swaps in a message-box handler that records each request and returns a scripted or default
 * answer; the destructor restores the handler it displaced, so nested recorders unwind in reverse
 * order.
 */
#include "platform/testing/MessageBoxRecorder.h"

#include <QCoreApplication>

namespace hrb::test {

namespace {
// The default is the leftmost button of each set: YesNoCancel answers IdYes, RetryCancel IdRetry.
int firstButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return IdOk;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return IdYes;
    case MsgButtons::RetryCancel:
        return IdRetry;
    }
    return IdOk;
}
} // namespace

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = setMessageBoxHandler([this](const MessageBoxRequest &r) { return handle(r); });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    setMessageBoxHandler(std::move(m_previous));
}

QStringList MessageBoxRecorder::texts() const
{
    QStringList result;
    for (const MessageBoxRequest &box : m_boxes)
        result.append(box.text);
    return result;
}

int MessageBoxRecorder::handle(const MessageBoxRequest &request)
{
    m_boxes.append(request);
    m_boxes.back().owner = nullptr; // the owner may be gone when a test reads it
    if (m_runEvents)
        QCoreApplication::processEvents();
    // Scripted answers go one per box in the order given; once the queue is empty every further
    // box gets the default.
    return m_answers.isEmpty() ? firstButton(request.buttons) : m_answers.dequeue();
}

} // namespace hrb::test
