#pragma once

#include "platform/msgbox/MessageBox.h"

#include <QList>
#include <QQueue>

namespace hrb::test {

// Installs itself as the message-box handler for its lifetime: records every
// box and answers with the scripted answers in order, then with the default
// (the first button) when the script runs out.
class MessageBoxRecorder final
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    void answer(int id) { m_answers.enqueue(id); }
    const QList<MessageBoxRequest> &boxes() const { return m_boxes; }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }
    // Each box runs the events posted meanwhile before it is answered, as a
    // modal box's own loop does (the program may be entered again there).
    void runEventsWhileShown(bool run) { m_runEvents = run; }

private:
    int handle(const MessageBoxRequest &request);

    QList<MessageBoxRequest> m_boxes;
    QQueue<int> m_answers;
    MessageBoxHandler m_previous;
    bool m_runEvents = false;
};

} // namespace hrb::test
