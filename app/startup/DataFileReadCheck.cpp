#include "app/startup/DataFileReadCheck.h"

#include "platform/dao/Connection.h"

#include <QTimer>

namespace hrb::app {

DataFileReadCheck::DataFileReadCheck(const QString &dataFile, const QByteArray &password, Answer answer)
    : m_dataFile(dataFile)
    , m_password(password)
    , m_answer(std::move(answer))
{
    // A moment after the window shows rather than when the program first
    // idles: the event loop reports idle before the posted list fill and
    // paint, and a window started minimised never paints.
    QTimer::singleShot(kBeginAfterMs, this, [this] { begin(); });
}

DataFileReadCheck::~DataFileReadCheck()
{
    if (m_worker.joinable())
        m_worker.join();
}

bool DataFileReadCheck::openFile()
{
    m_connection = std::make_unique<dao::Connection>();
    return m_connection->open(m_dataFile, m_password).ok();
}

void DataFileReadCheck::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    if (!openFile()) {
        m_result = 0;
        QMetaObject::invokeMethod(
            this, [this] { finish(); }, Qt::QueuedConnection);
        return;
    }
    m_worker = std::thread([this] {
        m_result = m_connection->passesQuickCheck() ? 1 : 0;
        m_connection->close();
        QMetaObject::invokeMethod(
            this, [this] { finish(); }, Qt::QueuedConnection);
    });
}

void DataFileReadCheck::finish()
{
    if (!m_begun) {
        m_begun = true;
        m_result = openFile() && m_connection->passesQuickCheck() ? 1 : 0;
        m_connection->close();
    }
    if (m_worker.joinable())
        m_worker.join();
    if (m_answered)
        return;
    m_answered = true;
    if (m_answer)
        m_answer(m_result == 1);
}

} // namespace hrb::app
