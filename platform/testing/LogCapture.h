/*
 * Collects the log messages of chosen categories while an instance lives, through a static message
 * handler that appends each match to a mutex-guarded list. One instance is reachable at a time
 * through the static pointer; the constructor displaces the previous handler and the destructor
 * puts it back. Captured or not, no message is passed on to the previous handler.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace hrb::test {

// What the program wrote to its log under the categories, while it lives;
// from any thread.
class LogCapture final
{
public:
    explicit LogCapture(std::initializer_list<const char *> categories)
        : m_categories(categories)
    {
        // The pointer is set before the handler is installed, so a message logged at once already
        // finds this instance.
        s_capture = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_capture = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QString text() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines.join(u'\n');
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Categories are compared by their text, not their pointers; a message without a category
        // is dropped.
        LogCapture *capture = s_capture;
        if (capture && context.category
            && std::any_of(capture->m_categories.begin(), capture->m_categories.end(),
                [&](const char *category) { return qstrcmp(context.category, category) == 0; })) {
            const QMutexLocker lock(&capture->m_mutex);
            capture->m_lines << message;
        }
    }
    static inline LogCapture *s_capture = nullptr;
    std::vector<const char *> m_categories;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace hrb::test
