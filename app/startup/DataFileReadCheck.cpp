#include "app/startup/DataFileReadCheck.h"

#include "platform/dao/Connection.h"

#include <QTimer>

#include <system_error>

#include <sqlite3.h>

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
    stop();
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
    try {
        m_worker = std::thread([this] {
            m_result = m_connection->passesQuickCheck() ? 1 : 0;
            QMetaObject::invokeMethod(
                this, [this] { finish(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error &) {
        // No thread to be had now (the memory is short): a while later.
        m_connection->close();
        m_begun = false;
        QTimer::singleShot(kBeginAfterMs, this, [this] { begin(); });
    }
}

void DataFileReadCheck::finish()
{
    if (m_stopped)
        return;
    if (!m_begun) {
        m_begun = true;
        m_result = openFile() && m_connection->passesQuickCheck() ? 1 : 0;
    }
    if (m_worker.joinable())
        m_worker.join();
    if (m_connection)
        m_connection->close();
    if (m_answered)
        return;
    m_answered = true;
    if (m_answer)
        m_answer(m_result == 1);
}

void DataFileReadCheck::stop()
{
    m_begun = true; // a read not yet begun never begins
    if (!m_answered)
        m_stopped = true;
    if (m_worker.joinable()) {
        // The handle stays open until the worker is joined, so the
        // interruption cannot meet a closed connection.
        if (m_connection && m_connection->handle())
            sqlite3_interrupt(m_connection->handle());
        m_worker.join();
    }
    if (m_connection)
        m_connection->close();
}

} // namespace hrb::app
