#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace hrb::test {

// What the program wrote to its log under a category, while it lives; from
// any thread.
class LogCapture final
{
public:
    explicit LogCapture(const char *category)
        : m_category(category)
    {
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
        LogCapture *capture = s_capture;
        if (capture && context.category && qstrcmp(context.category, capture->m_category) == 0) {
            const QMutexLocker lock(&capture->m_mutex);
            capture->m_lines << message;
        }
    }
    static inline LogCapture *s_capture = nullptr;
    const char *m_category;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace hrb::test
